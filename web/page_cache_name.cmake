# cmake -DFOLDER=... -DVERSION=... -DSOURCE=service_worker.js -DLIST=page_files.js -P page_cache_name.cmake
# Writes the page's service worker into FOLDER with its cache's name: the
# project's version and a digest of the page's files, so that every build
# that changes a file of the page replaces what visitors keep offline.
file(STRINGS ${LIST} entries REGEX "^  '[^']+',$")
set(digests "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^  '([^']+)',$" "\\1" name "${entry}")
  if(NOT name STREQUAL "service_worker.js")
    file(SHA256 ${FOLDER}/${name} digest)
    string(APPEND digests "${name} ${digest}\n")
  endif()
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 12 digest)
set(PAGE_CACHE "tavo-${VERSION}-${digest}")
configure_file(${SOURCE} ${FOLDER}/service_worker.js @ONLY)
