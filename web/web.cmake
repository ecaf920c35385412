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

# The page around the program: assets packed into geoquiz.data, the page, the
# service worker, the manifest and the icons next to it.
function(geoquiz_web_page target)
  target_link_options(${target} PRIVATE
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sPTHREAD_POOL_SIZE=10
    "@${CMAKE_SOURCE_DIR}/web/link.rsp"  # a response file keeps the $ of SDL's audio helpers from the shell
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
    "SHELL:--preload-file ${GEOQUIZ_ASSET_DIR}@/assets"
    "SHELL:--preload-file ${GEOQUIZ_GENERATED_ASSET_DIR}@/assets-gen")
  foreach(f index.html manifest.webmanifest icon-192.png icon-512.png)
    configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/web/sw.js -DDIR=${CMAKE_BINARY_DIR}
      -P ${CMAKE_SOURCE_DIR}/web/stamp_sw.cmake
    VERBATIM)
endfunction()
