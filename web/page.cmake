# Finishes the page in its folder once the game is linked: the home-screen icons and the manifest
# beside the game's files, index.html with the files' sizes for its loading bar, the offline copy's
# service worker naming this build's files with their sizes and digests, and a gzipped copy of each
# file that compresses, which the page's server sends to browsers that take gzip.
#   cmake -DWEB=web-folder -DPAGE=page-folder -DICONS=icons-folder -DSHARE_PICTURE=png -P page.cmake

file(GLOB icons "${ICONS}/*.png")
if(NOT icons)
  message(FATAL_ERROR "${ICONS} holds no icons; the desktop build's tundrel_web_icon_files makes them")
endif()
file(COPY ${icons} "${WEB}/manifest.webmanifest" "${SHARE_PICTURE}" DESTINATION "${PAGE}")

# Gzips a file of the page beside it (reproducibly: no name or time inside) and sets
# `<name>_gzip` to the compressed size in the caller.
function(gzip_beside name)
  execute_process(COMMAND gzip -9 -n -k -f "${PAGE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${PAGE}/${name}")
  endif()
  file(SIZE "${PAGE}/${name}.gz" size)
  set(${name}_gzip ${size} PARENT_SCOPE)
endfunction()

# The loading bar counts what the first visit downloads.
set(loaded index.js index.wasm index.data)
set(files_json "")
foreach(name ${loaded})
  file(SIZE "${PAGE}/${name}" bytes)
  gzip_beside(${name})
  string(APPEND files_json "\"${name}\": {\"bytes\": ${bytes}, \"gzip\": ${${name}_gzip}}, ")
endforeach()
file(READ "${WEB}/index.html" html)
file(SIZE "${WEB}/index.html" html_bytes)
string(APPEND files_json "\"index.html\": {\"bytes\": ${html_bytes}, \"gzip\": ${html_bytes}}")
string(REPLACE "@PAGE_FILES@" "{${files_json}}" html "${html}")
file(WRITE "${PAGE}/index.html" "${html}")
gzip_beside(index.html)

# The offline copy keeps every file the page uses, checked by size and digest.
set(kept index.html index.js index.wasm index.data manifest.webmanifest)
foreach(icon ${icons})
  get_filename_component(icon_name "${icon}" NAME)
  list(APPEND kept ${icon_name})
endforeach()
set(kept_json "")
set(digests "")
foreach(name ${kept})
  file(SIZE "${PAGE}/${name}" bytes)
  file(SHA256 "${PAGE}/${name}" digest)
  if(kept_json)
    string(APPEND kept_json ",\n  ")
  endif()
  string(APPEND kept_json "{\"name\": \"${name}\", \"bytes\": ${bytes}, \"sha256\": \"${digest}\"}")
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${WEB}/sw.js" worker)
string(REPLACE "@VERSION@" "${version}" worker "${worker}")
string(REPLACE "@FILES@" "[\n  ${kept_json}\n]" worker "${worker}")
# The share picture is kept once the rest is, outside the first visit's download.
get_filename_component(picture_name "${SHARE_PICTURE}" NAME)
file(SIZE "${PAGE}/${picture_name}" bytes)
file(SHA256 "${PAGE}/${picture_name}" digest)
string(REPLACE "@LATER@" "[{\"name\": \"${picture_name}\", \"bytes\": ${bytes}, \"sha256\": \"${digest}\"}]"
       worker "${worker}")
file(WRITE "${PAGE}/sw.js" "${worker}")
gzip_beside(sw.js)
gzip_beside(manifest.webmanifest)
