# Runs Emscripten's file packager on a list of "source@/target" lines (too many files for one
# command line otherwise): cmake -DPACKAGER=.. -DLIST=.. -DOUT_DIR=.. -DNAME=.. -P RunPackager.cmake
# The packager reminds, once per package, that the program must be linked with
# -sFORCE_FILESYSTEM; the web program is (apps/tile-orchard-web/CMakeLists.txt), so that line
# is dropped and anything else it says is passed on.
file(STRINGS ${LIST} entries)
find_program(PYTHON python3 REQUIRED)
execute_process(
    COMMAND ${PYTHON} ${PACKAGER} ${NAME}.data --preload ${entries} --js-output=${NAME}.js --no-node
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE result
    ERROR_VARIABLE said)
string(REGEX REPLACE "Remember to build the main file with [^\n]*FORCE_FILESYSTEM[^\n]*\n?" ""
       said "${said}")
if(NOT said STREQUAL "")
    message("${said}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "file_packager failed for ${NAME} (${result})")
endif()
