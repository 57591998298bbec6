# Runs Emscripten's file packager on a list of "source@/target" lines (too many files for one
# command line otherwise): cmake -DPACKAGER=.. -DLIST=.. -DOUT_DIR=.. -DNAME=.. -P RunPackager.cmake
file(STRINGS ${LIST} entries)
find_program(PYTHON python3 REQUIRED)
execute_process(
    COMMAND ${PYTHON} ${PACKAGER} ${NAME}.data --preload ${entries} --js-output=${NAME}.js --no-node
    WORKING_DIRECTORY ${OUT_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "file_packager failed for ${NAME} (${result})")
endif()
