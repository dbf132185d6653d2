// --config files: a JSON object of deployment settings, read back as each kind.
#include "engine/platform/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Settings settings;
    if (!settings.LoadText(fuzz::Text(data, size), "fuzzed config")) return 0;
    for (const char* key : {"ads_fill", "ads_load_seconds", "consent_query_timeout", "cloud_url"}) {
        settings.GetBool(key, false);
        settings.GetInt(key, 0);
        settings.GetNumber(key, 0);
        settings.GetString(key);
    }
    return 0;
}
