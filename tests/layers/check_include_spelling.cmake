# cmake -DSOURCE_DIR=. -DFOLDERS=layer_folders.txt -P check_include_spelling.cmake
# FOLDERS holds the layers lowest first, "layer source-folder" a line. Checks
# the includes of the C++ sources for what the include folders cannot stop:
#  - no include anywhere climbs out with ".." or names an absolute path;
#  - every quoted include in src/ starts with a layer's name, so that it is
#    never found beside the including file, and a layer's header is always
#    included in quotes, so that the rule below sees it;
#  - no file of a layer's folder includes a higher layer (src/main.cpp,
#    in no layer's folder, may include any).
file(STRINGS ${FOLDERS} rows)
set(layers "")
set(folders "")
foreach(row IN LISTS rows)
  string(REPLACE " " ";" fields "${row}")
  list(GET fields 0 layer)
  list(GET fields 1 folder)
  list(APPEND layers ${layer})
  list(APPEND folders ${folder})
endforeach()
list(LENGTH layers layer_count)
math(EXPR last_layer "${layer_count} - 1")

# The position of the layer whose name or folder is the longest prefix of
# TEXT, or -1; "shell/gtk/" wins over "shell/".
function(deepest_layer out text candidates)
  set(best -1)
  set(best_length 0)
  foreach(index RANGE ${last_layer})
    list(GET candidates ${index} prefix)
    string(LENGTH "${prefix}/" length)
    string(SUBSTRING "${text}" 0 ${length} head)
    if(head STREQUAL "${prefix}/" AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(problems "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
  ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.c
  ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp
  ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.c)
list(FILTER sources EXCLUDE REGEX "(^|/)node_modules/")
foreach(source IN LISTS sources)
  string(SUBSTRING "${source}" 0 4 top)
  set(source_layer -1)
  if(top STREQUAL "src/")
    deepest_layer(source_layer "${source}" "${folders}")
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"]")
      # A computed include: only the layer probe has one, outside src/.
      if(top STREQUAL "src/")
        list(APPEND problems "${source}: ${line}: names no header")
      endif()
      continue()
    endif()
    set(quoted FALSE)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    set(header "${CMAKE_MATCH_2}")
    if(header MATCHES "^/" OR header MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND problems "${source}: \"${header}\" climbs out of the include folders")
      continue()
    endif()
    if(NOT top STREQUAL "src/")
      continue()
    endif()
    deepest_layer(header_layer "${header}" "${layers}")
    if(NOT quoted)
      if(header_layer GREATER_EQUAL 0)
        list(APPEND problems "${source}: <${header}> is a layer's header: include it in quotes")
      endif()
    elseif(header_layer EQUAL -1)
      list(APPEND problems "${source}: \"${header}\" names no layer")
    elseif(source_layer GREATER_EQUAL 0 AND header_layer GREATER source_layer)
      list(GET layers ${source_layer} below)
      list(GET layers ${header_layer} above)
      list(APPEND problems "${source}: \"${header}\" is of ${above}, above ${below}")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "Includes that get round the layers' include folders:\n${text}")
endif()
list(LENGTH sources source_count)
message(STATUS "${source_count} files, every include within its layers")
