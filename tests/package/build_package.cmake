# Builds the Debian package afresh, so no package from an earlier build is tested.
#   cmake -DDEB_DIR=... -DCPACK=... -DCONFIG=.../CPackConfig.cmake -P build_package.cmake
file(REMOVE_RECURSE ${DEB_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONFIG} -B ${DEB_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}")
endif()
