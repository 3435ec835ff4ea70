// One libFuzzer program per target (FUZZ_TARGET names it); built only with -DBUILD_FUZZERS=ON.
#include "fuzz/FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target target = [] {
        fuzz::setUp();
        return fuzz::find(FUZZ_TARGET);
    }();
    if (target == nullptr) {
        std::abort();
    }
    target(data, size);
    return 0;
}
