# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DRUN_CLANG_TIDY=... -DCLANG_TIDY=...
#       -DJOBS=N -P run_clang_tidy.cmake
#
# Runs clang-tidy with the source tree's .clang-tidy over the project's own
# .cpp files, each once, in parallel. The build's compilation database also
# holds each file's sanitizer twin, which parses the same code again, and
# the generated sources under the build folder: a database of the plain
# build's entries for files under src, tools, tests and bench is written
# beside it, and run-clang-tidy reads that one.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE_DIR BUILD_DIR RUN_CLANG_TIDY CLANG_TIDY JOBS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_clang_tidy.cmake needs -D${variable}=...")
  endif()
endforeach()

# The source folder's path as a regular expression that matches only itself.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_pattern "${SOURCE_DIR}")

file(READ ${BUILD_DIR}/compile_commands.json database)
string(JSON count LENGTH "${database}")
set(kept "")
set(seen "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON entry GET "${database}" ${index})
  string(JSON file GET "${entry}" file)
  string(JSON command GET "${entry}" command)
  if(NOT file MATCHES "^${source_pattern}/(src|tools|tests|bench)/.*\\.cpp$" OR command MATCHES "-fsanitize=" OR file IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${file}")
  if(kept)
    string(APPEND kept ",\n")
  endif()
  string(APPEND kept "${entry}")
endforeach()

set(lint_database ${BUILD_DIR}/clang-tidy)
file(MAKE_DIRECTORY ${lint_database})
file(WRITE ${lint_database}/compile_commands.json "[\n${kept}\n]\n")
list(LENGTH seen files)
message(STATUS "clang-tidy over ${files} files, ${JOBS} at a time")

execute_process(
  COMMAND ${RUN_CLANG_TIDY} -quiet -j ${JOBS} -p ${lint_database} -clang-tidy-binary ${CLANG_TIDY}
          "-header-filter=^${source_pattern}/(src|tools|tests|bench)/" -warnings-as-errors=*
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-tidy found something (see above)")
endif()
