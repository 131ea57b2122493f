# Every library of the back end is built twice when tests are on: once as it
# ships and once with AddressSanitizer and UndefinedBehaviorSanitizer, so the
# unit tests run against both in one CTest run.

set(HMI_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(hmi_apply_sanitizers target)
  target_compile_options(${target} PRIVATE ${HMI_SANITIZER_FLAGS})
  target_link_options(${target} PRIVATE ${HMI_SANITIZER_FLAGS})
endfunction()

function(hmi_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror=return-type -Wno-maybe-uninitialized)
endfunction()

# The layers, lowest first: json, records, export, commands, shell, shell/gtk.
# Code includes a layer's header by the layer's name ("json/value.h",
# "shell/gtk/page_value.h"), and no folder above the layers (src/, src/lib/,
# the whole of generated/) is on any include path. Each layer's target carries
# two folders of its own instead, PUBLIC so that they reach exactly the
# targets that link the layer:
#   layers/NAME/LAYER     a link to the layer's source folder
#   generated/NAME/LAYER  the layer's generated headers
# (NAME is the layer's target, both under the build folder). A header of a
# higher layer, or of a layer the target does not link, is then not found.
#
# hmi_layer_include_folders(OUT NAME LAYER [WITHOUT child ...])
# Makes the layer's link in the build folder and sets OUT to the two include
# folders. A layer whose source folder holds a higher layer (shell holds
# shell/gtk) names that sub-folder under WITHOUT: its link is then a folder of
# links to every other entry, so the higher layer stays out of reach.
function(hmi_layer_include_folders out name layer)
  cmake_parse_arguments(ARG "" "" "WITHOUT" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  # Made anew each time, so a header deleted from the sources leaves no link
  # behind; removing a folder removes the links in it, never what they name.
  file(REMOVE_RECURSE ${root})
  set(link ${root}/${layer})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(ARG_WITHOUT)
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(REMOVE_ITEM entries ${ARG_WITHOUT})
    file(MAKE_DIRECTORY ${link})
    foreach(entry IN LISTS entries)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${entry} ${link}/${entry} SYMBOLIC)
    endforeach()
  else()
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} ${CMAKE_BINARY_DIR}/generated/${name} PARENT_SCOPE)
endfunction()

# hmi_add_library(NAME SOURCES ... [LAYER layer [WITHOUT child ...]] [HMI_LIBS ...] [LIBS ...])
# Makes NAME and, with tests on, NAME-asan whose hmi dependencies are the
# -asan variants too. Dependencies that are not our own libraries are shared.
# LAYER makes NAME the layer of that name, its sources the folder of the
# calling CMakeLists.txt (see hmi_layer_include_folders); a library without
# one reaches only the headers of the layers it links.
function(hmi_add_library name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;HMI_LIBS;LIBS;WITHOUT" ${ARGN})
  set(layer_folders "")
  if(ARG_LAYER)
    hmi_layer_include_folders(layer_folders ${name} ${ARG_LAYER} WITHOUT ${ARG_WITHOUT})
  endif()
  set(variants "")
  list(APPEND variants "${name}|")
  if(HMI_BUILD_TESTS)
    list(APPEND variants "${name}-asan|-asan")
  endif()
  foreach(variant IN LISTS variants)
    string(REPLACE "|" ";" parts "${variant}")
    list(GET parts 0 target)
    list(LENGTH parts count)
    set(suffix "")
    if(count GREATER 1)
      list(GET parts 1 suffix)
    endif()
    add_library(${target} STATIC ${ARG_SOURCES})
    if(layer_folders)
      target_include_directories(${target} PUBLIC ${layer_folders})
    endif()
    hmi_warnings(${target})
    foreach(dep IN LISTS ARG_HMI_LIBS)
      target_link_libraries(${target} PUBLIC ${dep}${suffix})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    if(suffix STREQUAL "-asan")
      hmi_apply_sanitizers(${target})
    endif()
  endforeach()
endfunction()

# hmi_add_unit_test(NAME SOURCES ... HMI_LIBS ... [LIBS ...])
# A GoogleTest executable registered twice with CTest: NAME and NAME-asan.
function(hmi_add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HMI_LIBS;LIBS" ${ARGN})
  foreach(suffix "" "-asan")
    set(target ${name}${suffix})
    add_executable(${target} ${ARG_SOURCES})
    hmi_warnings(${target})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    foreach(dep IN LISTS ARG_HMI_LIBS)
      target_link_libraries(${target} PRIVATE ${dep}${suffix})
    endforeach()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE HMI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    if(suffix STREQUAL "-asan")
      hmi_apply_sanitizers(${target})
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endfunction()

# Adds each listed directory that has a CMakeLists.txt, so a layer can
# appear in the tree without touching this file.
function(hmi_add_optional_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct child of DIR that has a CMakeLists.txt.
function(hmi_add_child_directories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()
