# The browser build (Emscripten). The libraries come from the prefix scripts/build-web-deps
# makes; the preset "web" points CMake and pkg-config at it.

# Content and preference errors are exceptions caught in our code: Emscripten aborts on a throw
# unless catching is compiled in everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Emscripten's libc++ only has <experimental/coroutine> (engine/Coroutine.h picks it), which
# clang 14 reports as deprecated at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
