# The interface is built with Vite into the build tree; the generator then
# compresses every built file, together with the shell's page scripts, into
# a C++ source compiled into the program.

set(PAPYRA_UI_DIR ${CMAKE_SOURCE_DIR}/ui)
set(PAPYRA_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist)
set(PAPYRA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

file(GLOB PAPYRA_UI_CHILDREN LIST_DIRECTORIES true ${PAPYRA_UI_DIR}/*)
set(PAPYRA_UI_INPUTS)
foreach(child IN LISTS PAPYRA_UI_CHILDREN)
  get_filename_component(child_name ${child} NAME)
  if(child_name MATCHES "^(node_modules|dist|coverage)$")
    continue()
  endif()
  if(IS_DIRECTORY ${child})
    file(GLOB_RECURSE child_files CONFIGURE_DEPENDS ${child}/*)
    list(APPEND PAPYRA_UI_INPUTS ${child_files})
  else()
    list(APPEND PAPYRA_UI_INPUTS ${child})
  endif()
endforeach()
list(FILTER PAPYRA_UI_INPUTS EXCLUDE REGEX "\\.test\\.tsx?$")

add_custom_command(
  OUTPUT ${PAPYRA_UI_DIST}/index.html
  COMMAND ${CMAKE_COMMAND} -E env PAPYRA_UPDATE_HOST=${PAPYRA_UPDATE_HOST}
          npm run --silent build -- --outDir ${PAPYRA_UI_DIST} --emptyOutDir
  WORKING_DIRECTORY ${PAPYRA_UI_DIR}
  DEPENDS ${PAPYRA_UI_INPUTS}
  COMMENT "Building the interface with Vite"
  VERBATIM)

file(GLOB PAPYRA_GENERATOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/asset_table_generator/*.cpp)
add_executable(asset_table_generator ${PAPYRA_GENERATOR_SOURCES})
target_include_directories(asset_table_generator PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(asset_table_generator PRIVATE PkgConfig::BROTLI OpenSSL::Crypto papyra_warnings)

file(GLOB PAPYRA_PAGE_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/page_scripts/*.js)
list(SORT PAPYRA_PAGE_SCRIPTS)

add_custom_command(
  OUTPUT ${PAPYRA_GENERATED_DIR}/embedded_assets.cpp
  COMMAND asset_table_generator --dist ${PAPYRA_UI_DIST}
          --out ${PAPYRA_GENERATED_DIR}/embedded_assets.cpp ${PAPYRA_PAGE_SCRIPTS}
  DEPENDS asset_table_generator ${PAPYRA_UI_DIST}/index.html ${PAPYRA_PAGE_SCRIPTS}
  COMMENT "Compressing the interface into the asset table"
  VERBATIM)

add_library(papyra_embedded_assets OBJECT ${PAPYRA_GENERATED_DIR}/embedded_assets.cpp)
target_include_directories(papyra_embedded_assets PRIVATE ${CMAKE_SOURCE_DIR})
