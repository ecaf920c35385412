# The browser build's settings, included from CMakeLists.txt under EMSCRIPTEN.
# g++ only.
list(REMOVE_ITEM GEOQUIZ_WARNINGS -Wno-restrict)
set(GEOQUIZ_TESTS OFF)
set(GEOQUIZ_BENCH OFF)
# The engine catches exceptions (a bad file fails its load, not the game).
add_compile_options(-fexceptions -pthread -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -pthread)
# emscripten 3.1.6's libc++ has <coroutine> only as <experimental/coroutine>.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)
# CMake knows no whole-archive linking for this platform; wasm-ld takes the GNU flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
set(GEOQUIZ_WEB_HEADERS "" CACHE PATH "folder holding the nlohmann/ and stb/ headers")
include_directories(SYSTEM ${GEOQUIZ_WEB_HEADERS})

macro(geoquiz_web_libraries)
  add_library(stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_impl.c)
  add_library(nlohmann_json INTERFACE)
  add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
  # The static SDL builds name their targets *-static.
  foreach(t SDL2 SDL2_image SDL2_ttf SDL2_mixer)
    if(NOT TARGET ${t}::${t} AND TARGET ${t}::${t}-static)
      add_library(${t}::${t} ALIAS ${t}::${t}-static)
    endif()
  endforeach()
endmacro()

# Asset files left out of the start package (relative to assets/): the country
# flags and every language but the one a first start shows. The page fetches one
# when the game first reads it; the service worker keeps it for offline play.
set(GEOQUIZ_WEB_START_LANGUAGE english)
set(GEOQUIZ_WEB_LAZY_GLOBS flags/*.png flags/*/*.png details/localizations/*.json i18n/*.json)

# The page around the program: the start package geoquiz.data, the lazy files
# and their list (lazy.json), the page, the service worker, the manifest and the
# icons next to it.
function(geoquiz_web_page target)
  set(lazy "")
  set(excluded "*/assets/flags/*")
  foreach(glob IN LISTS GEOQUIZ_WEB_LAZY_GLOBS)
    file(GLOB found RELATIVE ${GEOQUIZ_ASSET_DIR} CONFIGURE_DEPENDS ${GEOQUIZ_ASSET_DIR}/${glob})
    foreach(f IN LISTS found)
      get_filename_component(stem ${f} NAME_WE)
      string(TOLOWER "${stem}" stem)
      if(stem STREQUAL GEOQUIZ_WEB_START_LANGUAGE)
        continue()
      endif()
      list(APPEND lazy ${f})
      if(NOT f MATCHES "^flags/")
        list(APPEND excluded "*/assets/${f}")
      endif()
    endforeach()
  endforeach()
  set(exclude_flags "")
  foreach(p IN LISTS excluded)
    list(APPEND exclude_flags "SHELL:--exclude-file ${p}")
  endforeach()
  target_link_options(${target} PRIVATE
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sPTHREAD_POOL_SIZE=10
    "@${CMAKE_SOURCE_DIR}/web/link.rsp"  # a response file keeps the $ of SDL's audio helpers from the shell
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
    ${exclude_flags}
    "SHELL:--preload-file ${GEOQUIZ_ASSET_DIR}@/assets"
    "SHELL:--preload-file ${GEOQUIZ_GENERATED_ASSET_DIR}@/assets-gen")
  foreach(f index.html fetch-worker.js manifest.webmanifest icon-192.png icon-512.png)
    configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
  endforeach()

  # The lazy files are copied beside the page and listed with a hash of each.
  string(REPLACE ";" "\n" lazy_lines "${lazy}")
  file(WRITE ${CMAKE_BINARY_DIR}/lazy-files.txt.new "${lazy_lines}\n")
  configure_file(${CMAKE_BINARY_DIR}/lazy-files.txt.new ${CMAKE_BINARY_DIR}/lazy-files.txt COPYONLY)
  list(TRANSFORM lazy PREPEND ${GEOQUIZ_ASSET_DIR}/ OUTPUT_VARIABLE lazy_sources)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/lazy.json
    COMMAND ${CMAKE_COMMAND} -DSRC=${GEOQUIZ_ASSET_DIR} -DDIR=${CMAKE_BINARY_DIR}
      -DLIST=${CMAKE_BINARY_DIR}/lazy-files.txt -P ${CMAKE_SOURCE_DIR}/web/lazy_assets.cmake
    DEPENDS ${lazy_sources} ${CMAKE_SOURCE_DIR}/web/lazy_assets.cmake ${CMAKE_BINARY_DIR}/lazy-files.txt
    VERBATIM)
  # The service worker's version is a hash of everything it serves.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/web/sw.js -DDIR=${CMAKE_BINARY_DIR}
      -P ${CMAKE_SOURCE_DIR}/web/stamp_sw.cmake
    DEPENDS ${target} ${CMAKE_BINARY_DIR}/lazy.json ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/stamp_sw.cmake
      ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/fetch-worker.js
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js ${CMAKE_BINARY_DIR}/lazy.json)
endfunction()
