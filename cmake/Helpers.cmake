# tile_module(NAME SOURCES... [DEPENDS libs...])
# One static library per engine or game module, include root at the repository top,
# so code includes "engine/core/GameObject.h".
function(tile_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    if(TILE_WERROR AND name MATCHES "^(engine|game)_")
        target_compile_options(${name} PRIVATE -Werror)
    endif()
endfunction()

# tile_test(NAME SOURCES... [DEPENDS libs...] [TIMEOUT seconds])
# A GoogleTest executable whose cases are registered with CTest one by one; each case may take
# TIMEOUT seconds (300 unless given).
function(tile_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        TILE_ASSETS_DIR="${TILE_ASSETS_DIR}"
        TILE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        TILE_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
    # Case names stay as the tests give them (indexes or named cases): printed parameter values
    # may hold addresses that change from run to run.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# tile_bench(NAME SOURCES... [DEPENDS libs...])
function(tile_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
    # `ctest --preset release` runs each benchmark once, briefly: a check that it still works,
    # not a measurement.
    add_test(NAME ${name}_runs COMMAND ${name} --benchmark_min_time=0.001)
endfunction()
