// libFuzzer target: level input (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovanest::fuzz::Level(tovanest::fuzz::Bytes(data, size));
    return 0;
}
