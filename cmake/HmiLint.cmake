# Lint and layout checks, each a CTest suite run from the source tree:
#   lint-eslint          ESLint over every script (eslint.config.js)
#   lint-clang-tidy      clang-tidy over the project's own .cpp files
#   format-clang-format  the C++ files as .clang-format lays them out
#   format-prettier      the TypeScript, CSS and .mjs files as .prettierrc does
# The tools are those scripts/bootstrap installs: clang-format-19 and
# clang-tidy-19 from Debian, ESLint and Prettier from the lock file.

find_program(CLANG_FORMAT_EXECUTABLE clang-format-19 REQUIRED)
find_program(CLANG_TIDY_EXECUTABLE clang-tidy-19 REQUIRED)
find_program(RUN_CLANG_TIDY_EXECUTABLE run-clang-tidy-19 REQUIRED)

add_test(NAME lint-eslint
  COMMAND ${NODE_EXECUTABLE} node_modules/eslint/bin/eslint.js --max-warnings 0 .
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# clang-tidy parses each file as the compiler does, so it takes one core per
# file for a few seconds each; the suite claims the slots of every core it
# uses (HmiTestLoad.cmake).
cmake_host_system_information(RESULT HMI_LINT_CORES QUERY NUMBER_OF_LOGICAL_CORES)
set(HMI_CLANG_TIDY_JOBS ${HMI_LINT_CORES} CACHE STRING "Files clang-tidy checks at once in lint-clang-tidy")
add_test(NAME lint-clang-tidy
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
    -DRUN_CLANG_TIDY=${RUN_CLANG_TIDY_EXECUTABLE} -DCLANG_TIDY=${CLANG_TIDY_EXECUTABLE}
    -DJOBS=${HMI_CLANG_TIDY_JOBS}
    -P ${CMAKE_SOURCE_DIR}/cmake/run_clang_tidy.cmake
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
math(EXPR HMI_CLANG_TIDY_SLOTS "${HMI_CLANG_TIDY_JOBS} * ${HMI_TEST_SLOTS_PER_CORE}")
set_tests_properties(lint-clang-tidy PROPERTIES PROCESSORS ${HMI_CLANG_TIDY_SLOTS} TIMEOUT 3600)

file(GLOB_RECURSE HMI_FORMATTED_CXX CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.c
  ${CMAKE_SOURCE_DIR}/tools/*.cpp ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tools/*.c
  ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.c
  ${CMAKE_SOURCE_DIR}/bench/*.cpp ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.c)
add_test(NAME format-clang-format
  COMMAND ${CLANG_FORMAT_EXECUTABLE} --dry-run -Werror ${HMI_FORMATTED_CXX}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# .prettierignore keeps the check to the TypeScript, CSS and .mjs files.
add_test(NAME format-prettier
  COMMAND ${NODE_EXECUTABLE} node_modules/prettier/bin/prettier.cjs --check .
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

hmi_set_test_load(CORE lint-eslint format-clang-format format-prettier)
