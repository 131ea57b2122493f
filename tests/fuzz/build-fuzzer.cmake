# Script mode, run by the main build: builds the request fuzzer in a build of
# its own and writes what the main build needs to know when to run it again.
#   SOURCE_DIR, BUILD_DIR  the source tree and the fuzz build's folder
#   C_COMPILER, CXX_COMPILER, NINJA  clang-19, clang++-19 and Ninja
#   STAMP, DEPFILE  touched after each build; every file the fuzz build read
#
# The fuzz build is configured when it is new or its settings here change;
# otherwise its own Ninja runs CMake again when one of its build files
# changes, as any CMake build does. The warning options are GCC's, and
# clang need not say of each file that it does not know one of them.
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_MAKE_PROGRAM=${NINJA}
    -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option
    -DHMI_FUZZ=ON -DHMI_BUILD_TESTS=OFF -DHMI_BUILD_WEB=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo)
set(configured ${BUILD_DIR}/hmi-fuzz-configure.txt)
if(EXISTS ${configured})
  file(READ ${configured} configured_with)
endif()
if(NOT EXISTS ${BUILD_DIR}/build.ninja OR NOT configured_with STREQUAL "${configure}")
  execute_process(COMMAND ${configure} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${configured} "${configure}")
endif()
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} request-fuzzer COMMAND_ERROR_IS_FATAL ANY)

# The files the fuzz build's manifest names for the fuzzer (sources,
# embedded scripts) and for itself (the build files its CMake read), and the
# headers its compiler read, as the deps log keeps them; the fuzz build's
# own products are left out.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs request-fuzzer build.ninja
  OUTPUT_VARIABLE inputs COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t deps
  OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${inputs}\n${headers}")
set(read "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" path)
  if(IS_ABSOLUTE "${path}" AND NOT path MATCHES "^${BUILD_DIR}/" AND NOT path MATCHES ": #deps ")
    list(APPEND read "${path}")
  endif()
endforeach()
list(REMOVE_DUPLICATES read)
list(SORT read)

file(TOUCH ${STAMP})
set(depfile "${STAMP}:")
foreach(path IN LISTS read)
  string(REPLACE " " "\\ " path "${path}")
  string(APPEND depfile " \\\n  ${path}")
endforeach()
file(WRITE ${DEPFILE} "${depfile}\n")
