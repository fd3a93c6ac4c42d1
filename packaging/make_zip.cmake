# cmake -DSTAGING=<folder> -DZIP=<file> -P make_zip.cmake
# Zips every file of the staging folder at the top level of the archive, in a fixed order.
file(GLOB_RECURSE files RELATIVE ${STAGING} ${STAGING}/*)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "nothing to zip in ${STAGING}")
endif()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip -- ${files}
                WORKING_DIRECTORY ${STAGING} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zipping ${STAGING} into ${ZIP} failed: ${result}")
endif()
