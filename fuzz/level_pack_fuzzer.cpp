// Level packs: a JSON array of puzzles from the assets.
#include "fuzz_support.h"
#include "game/state/json_manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    auto levels = game::JsonManager::ParsePack(fuzz::Text(data, size), "fuzzed pack", &problem);
    // A pack that loads has only puzzles with something to place.
    for (const auto& level : levels)
        if (level.answer.empty()) __builtin_trap();
    return 0;
}
