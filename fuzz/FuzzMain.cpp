// One libFuzzer executable per loader: HEXWAY_FUZZ_TARGET names the entry of fuzz/FuzzTargets.h.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::HEXWAY_FUZZ_TARGET(data, size);
    return 0;
}
