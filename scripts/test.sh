#!/usr/bin/env bash
# Sets up, builds and runs every test: the house rules (formatting, clang-tidy), the debug
# build's suite (engine, game, assets, the 1000 levels, the desktop program offscreen), the
# sanitizer build's suite, the three fuzz targets for 30 s each (scripts/fuzz.sh), then the
# browser build in headless Chromium.
# Usage: scripts/test.sh [--quick] [--tidy-all]
#   --quick     the house rules and the debug build's suite only (no sanitizers, fuzzers, browser)
#   --tidy-all  clang-tidy on every source file instead of the changed ones
# The engine_* and game_* libraries build with -Werror (CMake option TILE_WERROR).
# clang-tidy runs on the C++ sources changed since TILE_TIDY_BASE (default: the commit before
# HEAD, so CI checks what the last commit brought): a full run costs about 13 minutes of CPU,
# some 7 minutes on a 2-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
tidy_all=0
for arg in "$@"; do
    case "$arg" in
        --quick) quick=1 ;;
        --tidy-all) tidy_all=1 ;;
        *) echo "usage: scripts/test.sh [--quick] [--tidy-all]" >&2; exit 2 ;;
    esac
done

scripts/setup.sh build

# TILE_JOBS caps the parallel jobs (builds, tests, clang-tidy) on a shared machine.
jobs="${TILE_JOBS:-$(nproc)}"

# Formatting: every C++ file as the committed .clang-format has it.
echo "test: formatting (clang-format)"
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror

run_preset() {
    local preset="$1"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
}

# clang-tidy with the committed .clang-tidy, on the compile commands of the debug build.
run_tidy() {
    local files=()
    if ((tidy_all)); then
        mapfile -t files < <(git ls-files 'engine/*.cpp' 'game/*.cpp' 'apps/*.cpp' 'tools/*.cpp')
    else
        local base="${TILE_TIDY_BASE:-HEAD~1}"
        if git rev-parse -q --verify "$base^{commit}" >/dev/null; then
            mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- \
                'engine/*.cpp' 'game/*.cpp' 'apps/*.cpp' 'tools/*.cpp')
        fi
    fi
    # Only files the debug build compiles (the browser's and the fuzzers' are not in it).
    local listed=()
    for f in "${files[@]}"; do
        if grep -q "\"file\": \"$PWD/$f\"" build/dev/compile_commands.json; then listed+=("$f"); fi
    done
    echo "test: clang-tidy on ${#listed[@]} file(s)"
    if ((${#listed[@]})); then
        run-clang-tidy -p build/dev -j "$jobs" -quiet "${listed[@]/#/$PWD/}"
    fi
}

cmake --preset dev >/dev/null
run_tidy
run_preset dev
if ((!quick)); then
    run_preset asan
    scripts/fuzz.sh 30
    scripts/test-web.sh
fi
