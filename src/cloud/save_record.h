#pragma once
// What the service stores for one player, and how a request body becomes one.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cloud {

// Position members in the order the game sends them (one per level pack).
inline constexpr std::array<std::string_view, 9> POSITION_MEMBERS = {"pos",
                                                                     "pos_de",
                                                                     "pos_es",
                                                                     "pos_fr",
                                                                     "pos_it",
                                                                     "pos_best_of_2016",
                                                                     "pos_best_of_2017",
                                                                     "pos_best_of_2018",
                                                                     "pos_best_of_2019"};

inline constexpr int64_t MAX_POSITION = 100000;
inline constexpr int64_t MAX_COINS = 2147483647;  // the game keeps its balance in a 32-bit int
inline constexpr size_t MAX_KEY_LENGTH = 256;

// appID, authP and usrID together name one player's save.
struct PlayerKey {
    std::string appId;
    std::string authP;
    std::string usrId;
};

struct SaveValues {
    std::optional<int64_t> coins;  // absent from a save: the stored balance stays
    int no_ad = 0;
    std::array<int64_t, POSITION_MEMBERS.size()> positions{};

    bool operator==(const SaveValues&) const = default;
};

// The merge of a save into what is stored: no position goes down, ad removal once
// bought stays, and the balance is the one written last (coins are spent, so keeping
// the highest would hand out coins the player already used).
SaveValues Merge(const SaveValues& stored, const SaveValues& incoming);

// A request body checked member by member. On refusal `error` holds a one-line reason
// and nothing else is set.
struct SaveRequest {
    PlayerKey key;
    SaveValues values;
    std::string error;
};
struct KeyRequest {
    PlayerKey key;
    std::string error;
};

SaveRequest ParseSave(std::string_view body);
KeyRequest ParseKey(std::string_view body);  // get and delete bodies

// The reply to a get: every stored member as a number, in the order the game sends them.
nlohmann::ordered_json ToJson(const SaveValues& values);

}  // namespace cloud
