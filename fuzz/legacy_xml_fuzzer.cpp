// The earlier app's XML preference file.
#include "fuzz_support.h"
#include "game/state/legacy_prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto prefs = game::LegacyPrefsReader::Parse(fuzz::Text(data, size));
    if (!prefs.error.empty() && !prefs.entries.empty()) __builtin_trap();  // refused whole
    return 0;
}
