# Tests that run in Node's test runner, browser tests among them. They start
# from the source tree and find build/bin/hmi-invoke and the other built
# tools through HMI_BUILD_DIR. Every registration says how busy its test
# keeps the machine (HmiTestLoad.cmake).
include(HmiTestLoad)

find_program(NODE_EXECUTABLE node REQUIRED)

# hmi_add_node_test(NAME FILE file LOAD load [TIMEOUT seconds])
# Registers `node --test FILE` with CTest as NAME, with the slots of LOAD
# (see hmi_set_test_load); five minutes unless told.
function(hmi_add_node_test name)
  cmake_parse_arguments(ARG "" "FILE;LOAD;TIMEOUT" "" ${ARGN})
  if(NOT ARG_LOAD)
    message(FATAL_ERROR "hmi_add_node_test(${name}): say how busy the test keeps the machine with LOAD")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
    COMMAND ${NODE_EXECUTABLE} --test ${ARG_FILE}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "HMI_BUILD_DIR=${CMAKE_BINARY_DIR}" TIMEOUT ${ARG_TIMEOUT})
  hmi_set_test_load(${ARG_LOAD} ${name})
endfunction()

# hmi_add_node_tests(PREFIX prefix LOAD load [TIMEOUT seconds])
# One test, PREFIX-NAME, for each NAME.test.mjs beside the calling
# CMakeLists.txt, so a new test file needs no entry of its own.
function(hmi_add_node_tests)
  cmake_parse_arguments(ARG "" "PREFIX;LOAD;TIMEOUT" "" ${ARGN})
  file(GLOB test_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test.mjs)
  foreach(test_file IN LISTS test_files)
    get_filename_component(test_name ${test_file} NAME_WE)
    hmi_add_node_test(${ARG_PREFIX}-${test_name} FILE ${test_file} LOAD ${ARG_LOAD} TIMEOUT ${ARG_TIMEOUT})
  endforeach()
endfunction()
