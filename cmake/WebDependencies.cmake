# The browser build: the libraries tools/web built for WebAssembly (one folder per library and
# version, PEGFALL_WEB_ROOTS) stand in for the host's packages under the same target names, so
# the layers link exactly as they do on the desktop.
set(PEGFALL_WEB_ROOTS "" CACHE STRING "Folders (include/, lib/) of the WebAssembly libraries; tools/web sets them")
if(NOT PEGFALL_WEB_ROOTS)
  message(FATAL_ERROR "The web build needs PEGFALL_WEB_ROOTS: build it with tools/web")
endif()

function(pegfall_web_library target)
  add_library(${target} INTERFACE)
  foreach(name ${ARGN})
    find_library(web_${name} NAMES ${name} PATHS ${PEGFALL_WEB_ROOTS} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    target_link_libraries(${target} INTERFACE ${web_${name}})
  endforeach()
  foreach(root ${PEGFALL_WEB_ROOTS})
    target_include_directories(${target} SYSTEM INTERFACE ${root}/include)
  endforeach()
endfunction()

pegfall_web_library(pegfall_web_sqlite sqlite3)
add_library(SQLite::SQLite3 ALIAS pegfall_web_sqlite)
pegfall_web_library(chipmunk2d chipmunk)
pegfall_web_library(pegfall_web_sdl SDL2_ttf SDL2_mixer freetype SDL2)
foreach(root ${PEGFALL_WEB_ROOTS})
  if(EXISTS ${root}/include/SDL2)
    target_include_directories(pegfall_web_sdl SYSTEM INTERFACE ${root}/include/SDL2)
  endif()
endforeach()
add_library(PkgConfig::SDL2 ALIAS pegfall_web_sdl)
# Bullet's headers include each other from its own folder, as on the desktop.
pegfall_web_library(pegfall_web_bullet BulletDynamics BulletCollision LinearMath)
foreach(root ${PEGFALL_WEB_ROOTS})
  if(EXISTS ${root}/include/bullet)
    target_include_directories(pegfall_web_bullet SYSTEM INTERFACE ${root}/include/bullet)
  endif()
endforeach()
add_library(PkgConfig::BULLET ALIAS pegfall_web_bullet)
pegfall_web_library(pegfall_web_json)
add_library(nlohmann_json::nlohmann_json ALIAS pegfall_web_json)
# No worker threads in the page: the browser's own event loop runs everything.
add_library(pegfall_web_threads INTERFACE)
add_library(Threads::Threads ALIAS pegfall_web_threads)
# HTTP goes through the browser's fetch.
add_library(pegfall_web_fetch INTERFACE)
target_link_options(pegfall_web_fetch INTERFACE -sFETCH=1)
add_library(CURL::libcurl ALIAS pegfall_web_fetch)
# C++20 headers that library lacks, standing in for it.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
set(PEGFALL_BUILD_TESTS OFF)
set(PEGFALL_BUILD_BENCH OFF)
