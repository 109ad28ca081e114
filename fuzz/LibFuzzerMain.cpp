// One libFuzzer program per loader: OSTRANE_FUZZ_TARGET names the entry point. A loader that
// takes a broken input silently, or accepts nonsense, stops the run like a crash would.
#include "fuzz/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target* target = [] {
        fuzz::PrepareProcess();
        return fuzz::FindTarget(OSTRANE_FUZZ_TARGET);
    }();
    if (!target) std::abort();
    const std::string fault = target->run({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", target->name, fault.c_str());
        std::abort();
    }
    return 0;
}
