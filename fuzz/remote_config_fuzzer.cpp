// Remote configuration: the fetched document and every value's reading (numbers and
// roll lists).
#include <stdexcept>

#include "fuzz_support.h"
#include "game/services/app_services_manager.h"
#include "game/services/remote_limits.h"
#include "sdk/app_services/desktop_app_services.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietSetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(fuzz::Text(data, size));
    std::string why;
    auto values = sdk::DesktopAppServices::ParseDocument(text, &why);
    // The values of a document, or the input itself as one value.
    std::vector<std::string> each{text};
    if (values)
        for (auto& [key, value] : *values) each.push_back(value);
    for (const std::string& value : each) {
        try {
            game::AppServicesManager::Low32(game::AppServicesManager::ParseLong(value, "fuzzed"));
        } catch (const std::invalid_argument&) {
        }
        try {
            game::RemoteData record;
            const int32_t number =
                game::AppServicesManager::Low32(game::AppServicesManager::ParseLong(value, "fuzzed"));
            record.ExposeALetterCost = record.KeyInterval = record.IdleCoinCap = number;
            record.RollForCoinsAmount = game::AppServicesManager::ParseRollList(value, "fuzzed");
            // Whatever was read, what the game plays with is in range: no price pays out,
            // no roll takes coins, no interval is zero.
            game::KeepRemoteValuesInRange(record, "the fuzzer");
            if (record.ExposeALetterCost < 0 || record.KeyInterval < 1 || record.IdleCoinCap < 0) __builtin_trap();
            for (int32_t amount : record.RollForCoinsAmount)
                if (amount < 0) __builtin_trap();
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
