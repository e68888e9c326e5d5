// libFuzzer target: json input (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovanest::fuzz::Json(tovanest::fuzz::Bytes(data, size));
    return 0;
}
