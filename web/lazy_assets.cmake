# Copies the asset files the start package leaves out into lazy/ beside the page and
# writes lazy.json: each one's path in the game's file system and a short hash
# of it (the service worker keeps an unchanged file across versions).
# cmake -DSRC=assets -DDIR=build/web -DLIST=lazy-files.txt -P lazy_assets.cmake
file(STRINGS ${LIST} files)
file(REMOVE_RECURSE ${DIR}/lazy)
set(json "{")
set(sep "")
foreach(f IN LISTS files)
  file(SHA256 "${SRC}/${f}" h)
  string(SUBSTRING "${h}" 0 12 h)
  get_filename_component(dir "${DIR}/lazy/${f}" DIRECTORY)
  file(COPY "${SRC}/${f}" DESTINATION "${dir}")
  string(APPEND json "${sep}\n\"/assets/${f}\":\"${h}\"")
  set(sep ",")
endforeach()
file(WRITE ${DIR}/lazy.json "${json}\n}\n")
