// libFuzzer target: bundle input (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovanest::fuzz::Bundle(tovanest::fuzz::Bytes(data, size));
    return 0;
}
