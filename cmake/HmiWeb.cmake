# Builds the designer page with Vite into web/dist. The shell's asset table is
# made from that folder, so targets that embed it depend on `designer-web`.
find_program(NPM npm REQUIRED)
file(GLOB_RECURSE HMI_WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/src/*
  ${CMAKE_SOURCE_DIR}/web/index.html)
set(HMI_WEB_STAMP ${CMAKE_BINARY_DIR}/web-dist.stamp)
add_custom_command(
  OUTPUT ${HMI_WEB_STAMP}
  COMMAND ${NPM} run --silent build
  COMMAND ${CMAKE_COMMAND} -E touch ${HMI_WEB_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  DEPENDS ${HMI_WEB_SOURCES} ${CMAKE_SOURCE_DIR}/web/package.json
          ${CMAKE_SOURCE_DIR}/web/vite.config.ts ${CMAKE_SOURCE_DIR}/web/tsconfig.json
  COMMENT "Building the designer page"
  VERBATIM)
add_custom_target(designer-web ALL DEPENDS ${HMI_WEB_STAMP})
set(HMI_WEB_DIST ${CMAKE_SOURCE_DIR}/web/dist)
