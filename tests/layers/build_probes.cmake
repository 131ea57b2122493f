# cmake -DBUILD_DIR=build -DPROBES=layer_probes.txt -P build_probes.cmake
# Builds each probe of PROBES ("probe found|not-found header through-target"
# a line) and checks that it compiles, or fails on that very header not being
# found: any other failure says nothing about the layers and is reported.
file(STRINGS ${PROBES} probes)
set(failures 0)
foreach(probe_line IN LISTS probes)
  string(REPLACE " " ";" fields "${probe_line}")
  list(GET fields 0 probe)
  list(GET fields 1 expectation)
  list(GET fields 2 header)
  list(GET fields 3 through)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # GCC's words, then clang's.
  string(FIND "${output}" "${header}: No such file or directory" gcc_not_found)
  string(FIND "${output}" "'${header}' file not found" clang_not_found)
  if(gcc_not_found GREATER_EQUAL 0 OR clang_not_found GREATER_EQUAL 0)
    set(outcome "not-found")
  elseif(result EQUAL 0)
    set(outcome "found")
  else()
    set(outcome "a build failure of another kind")
  endif()
  if(outcome STREQUAL expectation)
    message(STATUS "${header} through ${through}: ${outcome}")
  else()
    message("${header} through ${through}: ${outcome}, expected ${expectation} (${probe})\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) did not end as expected")
endif()
