# Finishes the staged site: writes build.json (the build's version, each file's size for the
# loader's progress bar, what the first screen downloads with its limit in bytes gzip, and the
# program's files with their limit in bytes brotli)
# and sw.js with that version and the list of files to keep offline. The version is a digest
# of every staged file, so a new build gets a new cache and the old one is deleted when the
# new worker takes over. The later levels' single files (assets/) are left out of the
# offline list: the late package holds them too.
# cmake -DSITE=.. -DTEMPLATE=web/sw.js -DFIRST_SCREEN_LIMIT=bytes -DCODE_LIMIT=bytes
#       -P StampServiceWorker.cmake
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js build.json)
list(FILTER files EXCLUDE REGEX "(^|/)\\.|\\.(gz|br)$")
list(SORT files)
set(digests "")
set(sizes "")
set(names "")
foreach(file IN LISTS files)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${digest}")
    file(SIZE ${SITE}/${file} size)
    if(file MATCHES "^assets/")
        continue()
    endif()
    list(APPEND sizes "\"${file}\": ${size}")
    list(APPEND names "\"${file}\"")
endforeach()
# Everything the page fetches before the first frame that shows the board.
set(first_screen index.html style.css loader.js build.json manifest.webmanifest
    Icons/icon-192.png Icons/favicon-32.png tile-orchard.js tile-orchard.wasm start-data.js
    start-data.data)
list(TRANSFORM first_screen PREPEND "\"")
list(TRANSFORM first_screen APPEND "\"")
list(JOIN first_screen ", " first_text)
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
list(JOIN sizes ",\n    " sizes_text)
list(JOIN names ",\n  " names_text)
file(WRITE ${SITE}/build.json.new "{\n  \"version\": \"${version}\",\n  \"firstScreen\": {\n    \"limit\": ${FIRST_SCREEN_LIMIT},\n    \"files\": [${first_text}]\n  },\n  \"code\": {\n    \"limit\": ${CODE_LIMIT},\n    \"files\": [\"tile-orchard.wasm\", \"tile-orchard.js\"]\n  },\n  \"sizes\": {\n    ${sizes_text}\n  }\n}\n")
file(COPY_FILE ${SITE}/build.json.new ${SITE}/build.json ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/build.json.new)
file(READ ${TEMPLATE} text)
string(REPLACE "@BUILD_VERSION@" "${version}" text "${text}")
string(REPLACE "@BUILD_FILES@" "[\n  ${names_text},\n  \"build.json\"\n]" text "${text}")
file(WRITE ${SITE}/sw.js.new "${text}")
file(COPY_FILE ${SITE}/sw.js.new ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.new)
message(STATUS "Site ${SITE}: build ${version}")
