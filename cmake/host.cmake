# Everything but the window shell is plain C++ in papyra_core, so that the
# host tests and the headless test host link the same code as the program.

file(GLOB_RECURSE PAPYRA_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/core/*.cpp
  ${CMAKE_SOURCE_DIR}/src/ipc/*.cpp
  ${CMAKE_SOURCE_DIR}/src/permissions/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp
  ${CMAKE_SOURCE_DIR}/src/services/*.cpp
  ${CMAKE_SOURCE_DIR}/src/assets/*.cpp
  ${CMAKE_SOURCE_DIR}/src/lib/*.cpp
  ${CMAKE_SOURCE_DIR}/context/*.cpp)

add_library(papyra_core STATIC ${PAPYRA_CORE_SOURCES})
target_include_directories(papyra_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_compile_definitions(papyra_core PUBLIC
  PAPYRA_UPDATE_HOST="${PAPYRA_UPDATE_HOST}"
  PAPYRA_AUTHOR_CREDIT="${PAPYRA_AUTHOR_CREDIT}")
target_link_libraries(papyra_core
  PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE SQLite::SQLite3 OpenSSL::Crypto PkgConfig::BROTLI PkgConfig::GLIB PkgConfig::PIXBUF papyra_warnings)

# The window shell: the only code that includes GTK or WebKit. It is compiled
# twice: once for the program, once with the automation switch that
# WebKitWebDriver needs, which the shipped program never has.
file(GLOB_RECURSE PAPYRA_SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/*.cpp)

function(papyra_add_program name automation)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/main.cpp ${PAPYRA_SHELL_SOURCES}
                 $<TARGET_OBJECTS:papyra_embedded_assets>)
  target_compile_definitions(${name} PRIVATE PAPYRA_AUTOMATION=${automation})
  target_link_libraries(${name} PRIVATE papyra_core PkgConfig::GTK PkgConfig::WEBKIT papyra_warnings)
endfunction()

papyra_add_program(papyra 0)
if(PAPYRA_BUILD_TESTS)
  papyra_add_program(papyra-automation 1)
endif()
