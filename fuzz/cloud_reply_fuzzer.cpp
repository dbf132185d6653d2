// The cloud save's "/getData" reply, merged into the records of a player.
#include "engine/scene/node.h"
#include "fuzz_support.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game/state/sync_manager.h"

namespace {
// Never freed: its two components serve every input of the process.
engine::Node* holder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    holder = new engine::Node("Fuzz");
    holder->AddComponent<game::StorageManager>();
    holder->AddComponent<game::SyncManager>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Config::ResetInstance();
    game::Config::Instance().Load();
    game::SyncManager::Instance->Merge(std::string(fuzz::Text(data, size)));
    const auto& local = *game::Config::Instance().LocalData;
    // Whatever the reply says, the merged coin count has to stay between 0 and kCoinLimit, both
    // ends allowed. A count of -1 or kCoinLimit + 1 traps, which the fuzzer reports as a crash.
    if (local.CoinCount < 0 || local.CoinCount > game::SyncManager::kCoinLimit) __builtin_trap();
    return 0;
}
