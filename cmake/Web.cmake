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

# The page's files next to the executable in <build>/out: index.html, hexway.js, hexway.wasm and
# hexway.data (the content, preloaded into /content before main).
function(hexway_web_executable target)
    set(web ${PROJECT_SOURCE_DIR}/web)
    set(out ${CMAKE_BINARY_DIR}/out)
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
        --preload-file ${PROJECT_SOURCE_DIR}/content@/content
        --exclude-file "*.md"
    )
    # The data package is made at link time: any content change links again.
    file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${web}/library_hexway.js ${web}/pre.js ${content})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${out}/index.html
        VERBATIM)
endfunction()
