// Defaults of the sanitizer runtime for the executables of a sanitizer build; a run's
// ASAN_OPTIONS add to them and win.
//
// intercept_tls_get_addr=0: up to GCC 13 and LLVM 16, the runtime's __tls_get_addr hook takes a
// dynamic TLS block that starts 16 bytes into a page for an old glibc block with a header, and
// records the two words before it as the block's range. The software GL driver (loaded with
// dlopen) gets its dynamic TLS block from the heap, where those two words are the allocator's own
// chunk header: about one run in 256 (more under load, when the driver's threads allocate in
// another order) the block lands on that offset, and the leak checker's scan at exit dies on the
// bogus range ("Tracer caught signal 11") after the test has passed. Without the hook only such
// dlopen'ed libraries' thread-locals go unscanned; the game's own, and those of the libraries it
// links, live in the static TLS, which is still scanned.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
