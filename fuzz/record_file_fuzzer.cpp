// Record files: the two-slot file layout and the three records inside.
#include "engine/io/record_file.h"
#include "fuzz_support.h"
#include "game/state/record_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto payload = engine::RecordFromFileBytes(fuzz::Text(data, size), &why);
    if (!payload) return 0;
    // A record that decodes encodes to the same bytes.
    if (auto local = game::DecodeRecord(*payload, game::LocalData{}))
        if (game::EncodeRecord(*local) != *payload) __builtin_trap();
    if (auto remote = game::DecodeRecord(*payload, game::RemoteData{}))
        if (game::EncodeRecord(*remote) != *payload) __builtin_trap();
    if (auto progress = game::DecodeRecord(*payload, game::GameData(game::LevelType::EN)))
        if (game::EncodeRecord(*progress) != *payload) __builtin_trap();
    return 0;
}
