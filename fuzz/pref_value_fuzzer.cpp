// Preference values as the store hands them back: flags, integers and time texts.
#include "fuzz_support.h"
#include "game/state/native_data.h"
#include "game/state/time_text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = fuzz::Text(data, size);
    game::NativeData::ParseFlag(text);
    if (auto n = game::NativeData::ParseInt(text))
        if (game::NativeData::ParseInt(game::NativeData::IntText(*n)) != n) __builtin_trap();
    if (auto t = game::ParseTimeText(text)) game::ParseTimeText(game::TimeText(*t));
    return 0;
}
