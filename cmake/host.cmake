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
  ${CMAKE_SOURCE_DIR}/src/update/*.cpp
  ${CMAKE_SOURCE_DIR}/context/*.cpp)
# Each program compiles its own update settings (its key, its test hooks).
set(PAPYRA_UPDATE_SETTINGS_SOURCE ${CMAKE_SOURCE_DIR}/src/update/settings_of_this_build.cpp)
list(REMOVE_ITEM PAPYRA_CORE_SOURCES ${PAPYRA_UPDATE_SETTINGS_SOURCE})

add_library(papyra_core STATIC ${PAPYRA_CORE_SOURCES})
target_include_directories(papyra_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_compile_definitions(papyra_core PUBLIC
  PAPYRA_UPDATE_HOST="${PAPYRA_UPDATE_HOST}"
  PAPYRA_AUTHOR_CREDIT="${PAPYRA_AUTHOR_CREDIT}")
target_link_libraries(papyra_core
  PUBLIC nlohmann_json::nlohmann_json Threads::Threads
  PRIVATE SQLite::SQLite3 OpenSSL::Crypto PkgConfig::BROTLI PkgConfig::GLIB PkgConfig::PIXBUF PkgConfig::CURL
          PkgConfig::LIBZIP
          papyra_warnings)

# The update client trusts the root certificates of the build machine's
# ca-certificates bundle, compiled in.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/update/ca_bundle.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS PAPYRA_CA_BUNDLE_FILE="${PAPYRA_CA_BUNDLE}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/update/ca_bundle.cpp APPEND PROPERTY OBJECT_DEPENDS ${PAPYRA_CA_BUNDLE})

# The publisher key a program verifies installers with: the release key for
# the shipped program, the key pair kept with the tests for test builds.
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/signing/test-publisher-key.pub PAPYRA_TEST_PUBLISHER_KEY LIMIT_COUNT 1)
# A mistyped key would leave a release that silently starts no installer.
if(NOT PAPYRA_UPDATE_PUBLIC_KEY STREQUAL "" AND NOT PAPYRA_UPDATE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "PAPYRA_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
string(LENGTH "${PAPYRA_UPDATE_PUBLIC_KEY}" PAPYRA_UPDATE_PUBLIC_KEY_LENGTH)
if(NOT PAPYRA_UPDATE_PUBLIC_KEY_LENGTH EQUAL 0 AND NOT PAPYRA_UPDATE_PUBLIC_KEY_LENGTH EQUAL 64)
  message(FATAL_ERROR "PAPYRA_UPDATE_PUBLIC_KEY must be 64 hexadecimal digits")
endif()
function(papyra_add_update_settings target key automation)
  target_sources(${target} PRIVATE ${PAPYRA_UPDATE_SETTINGS_SOURCE})
  set_property(TARGET ${target} APPEND PROPERTY COMPILE_DEFINITIONS PAPYRA_PUBLISHER_KEY="${key}")
  target_compile_definitions(${target} PRIVATE PAPYRA_AUTOMATION=${automation})
endfunction()

# The window shell: the only code that includes GTK or WebKit. It is compiled
# twice: once for the program, once with the automation switch that
# WebKitWebDriver needs, which the shipped program never has.
file(GLOB_RECURSE PAPYRA_SHELL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/*.cpp)

function(papyra_add_program name automation key)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/main.cpp ${PAPYRA_SHELL_SOURCES}
                 $<TARGET_OBJECTS:papyra_embedded_assets>)
  papyra_add_update_settings(${name} "${key}" ${automation})
  target_link_libraries(${name} PRIVATE papyra_core PkgConfig::GTK PkgConfig::WEBKIT papyra_warnings)
endfunction()

papyra_add_program(papyra 0 "${PAPYRA_UPDATE_PUBLIC_KEY}")
if(PAPYRA_BUILD_TESTS)
  papyra_add_program(papyra-automation 1 "${PAPYRA_TEST_PUBLISHER_KEY}")
endif()

# Signs a release's installer (see the README).
add_executable(papyra-sign-installer ${CMAKE_SOURCE_DIR}/tools/sign_installer/main.cpp)
target_link_libraries(papyra-sign-installer PRIVATE papyra_core OpenSSL::Crypto papyra_warnings)
