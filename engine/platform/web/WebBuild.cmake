# Settings for every file of the browser build, read at the first project() call through the
# `web` preset's CMAKE_PROJECT_TOP_LEVEL_INCLUDES.
#
# Header-only Debian packages for the browser build. Emscripten's toolchain searches only its
# own sysroot, and adding the whole of /usr/include would put glibc's headers in front of
# Emscripten's libc. So this makes a folder holding only the packages' own headers, and a
# package config that points at it.
set(_shims ${CMAKE_BINARY_DIR}/emscripten-packages)
file(MAKE_DIRECTORY ${_shims}/include ${_shims}/nlohmann_json)
if(NOT EXISTS ${_shims}/include/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${_shims}/include/nlohmann SYMBOLIC)
endif()
file(WRITE ${_shims}/nlohmann_json/nlohmann_jsonConfig.cmake
"if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES \"${_shims}/include\")
endif()
")
file(COPY /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
     DESTINATION ${_shims}/nlohmann_json)
set(nlohmann_json_DIR ${_shims}/nlohmann_json CACHE PATH "nlohmann_json for the browser build" FORCE)

# Keeps libc's PAGE_SIZE macro out of the engine's names (see internal/LibcMacros.h).
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/internal/LibcMacros.h")

# Size first: a phone downloads all of it. -Oz everywhere, link-time optimisation across
# the engine's libraries, and no exception catching (the engine reports failures by value; a
# throw aborts). Emscripten's default for that (DISABLE_EXCEPTION_CATCHING) compiles try/catch
# blocks as plain blocks, so code that guards a call with one for the desktop builds here too,
# at no size cost next to -fno-exceptions. RTTI stays: the engine uses dynamic_cast.
option(TILE_WEB_LTO "Link-time optimisation for the browser build" ON)
set(TILE_WEB_OPT -Oz)
if(TILE_WEB_LTO)
    list(APPEND TILE_WEB_OPT -flto)
endif()
add_compile_options(${TILE_WEB_OPT})
add_link_options(${TILE_WEB_OPT})

# Emscripten's JavaScript optimiser runs at link time and needs acorn from .tooling/ (npm);
# the launcher hands it over, so a plain `cmake --build build/web` works too.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/.tooling/node_modules/acorn)
    message(FATAL_ERROR "The browser build needs the npm tooling in .tooling/node_modules: run "
                        "scripts/web.sh once, or `npm ci` in .tooling/.")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
    "NODE_PATH=${CMAKE_SOURCE_DIR}/.tooling/node_modules")
