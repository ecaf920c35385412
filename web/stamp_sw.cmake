# Writes the service worker with a hash of the built files as its version, so
# every new build is a new version to the browsers that cached the last one.
# cmake -DIN=web/sw.js -DDIR=build/web -P stamp_sw.cmake
set(all "")
foreach(f geoquiz.js geoquiz.wasm geoquiz.worker.js geoquiz.data lazy.json index.html fetch-worker.js manifest.webmanifest)
  if(EXISTS ${DIR}/${f})
    file(SHA256 ${DIR}/${f} h)
    string(APPEND all "${h}")
  endif()
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 GEOQUIZ_WEB_VERSION)
configure_file(${IN} ${DIR}/sw.js @ONLY)
