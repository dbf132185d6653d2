// Record files: the two-slot file layout and the three records inside.
#include "engine/io/record_file.h"
#include "fuzz_support.h"
#include "game/state/record_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

namespace {

// A record that decodes, in whichever format version it was written, encodes (in the
// newest version) to bytes that decode to the same values. Comparing values rather than
// bytes keeps the check true for records written by an older version of the game.
template <typename Record>
void CheckRoundTrip(std::string_view payload, const Record& expected) {
    auto first = game::DecodeRecord(payload, expected);
    if (!first) return;
    const std::string encoded = game::EncodeRecord(*first);
    auto again = game::DecodeRecord(encoded, expected);
    if (!again || !(*again == *first)) __builtin_trap();
    // The newest format is stable: writing what was read back changes no byte.
    if (game::EncodeRecord(*again) != encoded) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto payload = engine::RecordFromFileBytes(fuzz::Text(data, size), &why);
    if (!payload) return 0;
    CheckRoundTrip(*payload, game::LocalData{});
    CheckRoundTrip(*payload, game::RemoteData{});
    CheckRoundTrip(*payload, game::GameData(game::LevelType::EN));
    return 0;
}
