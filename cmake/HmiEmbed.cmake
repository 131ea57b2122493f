# hmi_embed_text(OUTPUT_HEADER header NAMESPACE ns FILES name=path ...)
# Turns text files (the runtime page's fixed scripts) into string_view
# constants in a generated header, so they stay real files that can be read
# and linted as what they are.
function(hmi_embed_text)
  cmake_parse_arguments(ARG "" "OUTPUT_HEADER;NAMESPACE" "FILES" ${ARGN})
  set(header ${CMAKE_BINARY_DIR}/generated/${ARG_OUTPUT_HEADER})
  get_filename_component(header_directory ${header} DIRECTORY)
  file(MAKE_DIRECTORY ${header_directory})
  set(inputs "")
  set(pairs "")
  foreach(entry IN LISTS ARG_FILES)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 constant)
    list(GET parts 1 path)
    get_filename_component(path ${path} ABSOLUTE)
    list(APPEND inputs ${path})
    list(APPEND pairs "${constant}=${path}")
  endforeach()
  string(REPLACE ";" "|" pairs_arg "${pairs}")
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DNAMESPACE=${ARG_NAMESPACE} "-DPAIRS=${pairs_arg}"
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${ARG_OUTPUT_HEADER}"
    VERBATIM)
  set_source_files_properties(${header} PROPERTIES GENERATED TRUE)
endfunction()
