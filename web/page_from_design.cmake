# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the page and its style sheet with the window's design in them: the controls' markup
# into index.html where the template says @CONTROLS@, their places after the rest of style.css.
# Run with cmake -P; GENERATOR is page_controls, RUNNER what runs it (node for a WebAssembly
# build, nothing for a native one), SOURCE_DIR the web folder and OUTPUT_DIR where both go.
set(command ${RUNNER} ${GENERATOR})
foreach(what html css)
    execute_process(COMMAND ${command} ${what} OUTPUT_VARIABLE ${what} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "page_controls ${what} failed: ${failed}")
    endif()
endforeach()
set(CONTROLS "${html}")
configure_file(${SOURCE_DIR}/index.html.in ${OUTPUT_DIR}/index.html @ONLY)
file(READ ${SOURCE_DIR}/style.css style)
file(WRITE ${OUTPUT_DIR}/style.css "${style}\n${css}")
