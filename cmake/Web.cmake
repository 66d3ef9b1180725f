# The browser build (Emscripten). The libraries come from the prefix scripts/build-web-deps
# makes; the preset "web" points CMake and pkg-config at it.

# The prefix holds static libraries only. SDL2's config names them SDL2::SDL2 itself; SDL2_mixer's
# does not, nor does it bring the Ogg Vorbis decoder it was built with.
find_package(SDL2_mixer CONFIG REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
    find_library(HEXWAY_VORBISFILE vorbisfile REQUIRED)
    find_library(HEXWAY_VORBIS vorbis REQUIRED)
    find_library(HEXWAY_OGG ogg REQUIRED)
    add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
    target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE
        SDL2_mixer::SDL2_mixer-static ${HEXWAY_VORBISFILE} ${HEXWAY_VORBIS} ${HEXWAY_OGG})
endif()

# Content and preference errors are exceptions caught in our code: Emscripten aborts on a throw
# unless catching is compiled in everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Emscripten's libc++ only has <experimental/coroutine> (engine/Coroutine.h picks it), which
# clang 14 reports as deprecated at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The font faces the content's fonts name are Debian font files at absolute paths: web/pack_fonts.py
# stages them in <build>/fonts (the CJK fallback cut to the characters the game writes) and the page
# preloads them at the paths the content gives.
set(HEXWAY_WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB_RECURSE HEXWAY_WEB_FONT_INPUTS CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/content/*.json ${PROJECT_SOURCE_DIR}/content/*.txt
    ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
    ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
    ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h)
add_custom_command(
    OUTPUT ${HEXWAY_WEB_FONTS}/faces.txt
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/web/pack_fonts.py ${PROJECT_SOURCE_DIR}
        ${HEXWAY_WEB_FONTS}/root ${HEXWAY_WEB_FONTS}/faces.txt
    DEPENDS ${PROJECT_SOURCE_DIR}/web/pack_fonts.py ${HEXWAY_WEB_FONT_INPUTS}
    COMMENT "Staging the font faces for the page"
    VERBATIM)
add_custom_target(hexway_web_fonts DEPENDS ${HEXWAY_WEB_FONTS}/faces.txt)

# The page's files next to the executable in <build>/out: index.html, hexway.js, hexway.wasm and
# hexway.data (the content, preloaded into /content before main, and the font faces).
function(hexway_web_executable target)
    set(web ${PROJECT_SOURCE_DIR}/web)
    set(out ${CMAKE_BINARY_DIR}/out)
    add_dependencies(${target} hexway_web_fonts)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out} SUFFIX ".js")
    target_link_options(${target} PRIVATE
        # WebGL2 is OpenGL ES 3.0, the window's context in the browser.
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=64MB
        "-sEXPORTED_FUNCTIONS=[\"_main\",\"_hexway_debug_state\",\"_hexway_debug_frames\",\"_hexway_debug_store_level\"]"
        "-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"UTF8ToString\"]"
        -lidbfs.js
        --js-library ${web}/library_hexway.js
        --pre-js ${web}/pre.js
        # SHELL: keeps each flag with its value (CMake drops a repeated option otherwise).
        "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
        "SHELL:--preload-file ${HEXWAY_WEB_FONTS}/root/usr/share/fonts@/usr/share/fonts"
        "SHELL:--exclude-file '*.md'"
    )
    # The data package is made at link time: any content change links again.
    file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${web}/library_hexway.js ${web}/pre.js ${content} ${HEXWAY_WEB_FONTS}/faces.txt)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${out}/index.html
        VERBATIM)
endfunction()
