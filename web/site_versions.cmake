# SPDX-License-Identifier: GPL-3.0-or-later
# Lays the site out in SITE_DIR with every script, the style sheet and the WebAssembly module
# under a name that carries a hash of what it holds (app.0123456789abcdef.js), so that a browser
# or a host that caches can never give one version's page with another's scripts: a new version
# is a new set of names. Each file is named after the files it names are renamed, so a change
# anywhere renames every file that leads to it. The page names every file it loads at once, for
# the browser to fetch them side by side; the service worker gets the list with each file's
# SHA-256 and the site's version, so that it takes a new version only once every file is whole.
# Run with cmake -P; SOURCE_DIR is the web folder, BUILD_DIR holds the page and the style sheet
# written from the design, CORE_DIR the built vridomat.js and vridomat.wasm, ICON the SVG icon.
file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR})

set(renames "")      # pairs of a file's own name and its hashed one
set(worker_files "") # the service worker's list: each file and its SHA-256
set(preloads "")     # what the page names for the browser to fetch at once

# The quoted names in `text` of every file renamed so far, as the new names.
macro(rename_references text)
    foreach(pair IN LISTS renames)
        string(REPLACE "|" ";" pair ${pair})
        list(GET pair 0 from)
        list(GET pair 1 to)
        string(REPLACE "\"./${from}\"" "\"./${to}\"" ${text} "${${text}}")
        string(REPLACE "\"${from}\"" "\"${to}\"" ${text} "${${text}}")
    endforeach()
endmacro()

macro(listed name hash)
    string(APPEND worker_files "  [\"${name}\", \"${hash}\"],\n")
endmacro()

# The page's own scripts without the comments that stand on lines of their own, which the page
# does not need and a slow network would carry (a third of them): the licence line that opens
# the file stays, as do comments after code on a line (the types the scripts are checked by).
macro(without_comment_lines text)
    string(REGEX REPLACE "\n[ ]*//[^\n]*" "" ${text} "${${text}}")
    string(REGEX REPLACE "\n[ ]*/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" ${text} "${${text}}")
endmacro()

# Writes `path` into the site under its hashed name, the names in it renamed first when it is
# text.
function(place path text)
    get_filename_component(name ${path} NAME)
    get_filename_component(stem ${path} NAME_WE)
    get_filename_component(extension ${path} LAST_EXT)
    if(text)
        file(READ ${path} content)
        rename_references(content)
        string(SHA256 hash "${content}")
    else()
        file(SHA256 ${path} hash)
    endif()
    string(SUBSTRING ${hash} 0 16 short)
    set(hashed ${stem}.${short}${extension})
    if(text)
        file(WRITE ${SITE_DIR}/${hashed} "${content}")
    else()
        file(COPY_FILE ${path} ${SITE_DIR}/${hashed})
    endif()
    listed(${hashed} ${hash})
    set(renames ${renames} "${name}|${hashed}" PARENT_SCOPE)
    set(worker_files "${worker_files}" PARENT_SCOPE)
    if(extension STREQUAL ".js" AND NOT name STREQUAL "app.js") # app.js is the page's script
        set(preloads "${preloads}  <link rel=\"modulepreload\" href=\"${hashed}\">\n" PARENT_SCOPE)
    elseif(extension STREQUAL ".wasm")
        # Fetched by the module as a same-origin fetch, which this preload matches.
        set(preloads "${preloads}  <link rel=\"preload\" href=\"${hashed}\" as=\"fetch\" type=\"application/wasm\" crossorigin>\n"
            PARENT_SCOPE)
    endif()
endfunction()

# The window's modules as one, window.js last: a browser fetches at most six files of a host at
# once over HTTP/1.1, and the page's files then come in one round trip. Their imports of each
# other go, and only window.js exports; their top-level names must differ, or the page does not
# start (which the page's tests see).
set(joined "")
foreach(module core.js TMemo.js TSpinEdit.js window.js)
    file(READ ${SOURCE_DIR}/${module} content)
    string(REGEX REPLACE "(^|\n)import [^\n]* from \"\\./[^\"]*\";" "\\1" content "${content}")
    if(NOT module STREQUAL "window.js")
        string(REGEX REPLACE "(^|\n)export " "\\1" content "${content}")
    endif()
    string(APPEND joined "${content}")
endforeach()

# Each file after the files it names.
place(${CORE_DIR}/vridomat.wasm FALSE)
place(${BUILD_DIR}/style.css TRUE)
place(${CORE_DIR}/vridomat.js TRUE)
without_comment_lines(joined)
file(WRITE ${BUILD_DIR}/joined/window.js "${joined}")
file(READ ${SOURCE_DIR}/app.js app)
without_comment_lines(app)
file(WRITE ${BUILD_DIR}/joined/app.js "${app}")
place(${BUILD_DIR}/joined/window.js TRUE)
place(${BUILD_DIR}/joined/app.js TRUE)

# The files whose names others outside the site know keep them.
foreach(path ${SOURCE_DIR}/manifest.webmanifest ${SOURCE_DIR}/vridomat-192.png ${ICON})
    get_filename_component(name ${path} NAME)
    file(COPY_FILE ${path} ${SITE_DIR}/${name})
    file(SHA256 ${path} hash)
    listed(${name} ${hash})
endforeach()

file(READ ${BUILD_DIR}/index.html page)
rename_references(page)
string(REPLACE "  <!-- files -->\n" "${preloads}" page "${page}")
file(WRITE ${SITE_DIR}/index.html "${page}")
string(SHA256 hash "${page}")
listed(index.html ${hash})
# The address of the folder is the page too.
listed(./ ${hash})

string(SHA256 VRIDOMAT_WEB_VERSION "${worker_files}")
string(SUBSTRING ${VRIDOMAT_WEB_VERSION} 0 16 VRIDOMAT_WEB_VERSION)
set(VRIDOMAT_WEB_FILES "${worker_files}")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
