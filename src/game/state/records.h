#pragma once
// The saved records of the game state. Each is stored whole as one file in the data
// directory, named by its FileName (see storage_manager.h and record_codec.h).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/state/level_type.h"

namespace game {

// Every record that is stored as a file.
class IDataReadWrite {
public:
    virtual ~IDataReadWrite() = default;
    // The file's name inside the data directory.
    virtual std::string FileName() const = 0;
    // The interface holds no state; records compare by their own fields.
    bool operator==(const IDataReadWrite&) const = default;

protected:
    IDataReadWrite() = default;
    IDataReadWrite(const IDataReadWrite&) = default;
    IDataReadWrite& operator=(const IDataReadWrite&) = default;
};

// One tray tile. The zero value (no letter, false, false, 0) is what a fresh tray holds.
struct LetterNode {
    std::string Letter;
    bool Visible = false;
    bool Original = false;
    int32_t HolderIndex = 0;  // answer slot holding the tile, -1 in the tray
    bool operator==(const LetterNode&) const = default;
};

inline constexpr int kTileCount = 20;
using TileArray = std::array<LetterNode, kTileCount>;

// Progress in one pack.
class GameData : public IDataReadWrite {
public:
    explicit GameData(game::LevelType levelType) : LevelType(levelType) {}
    // "vyk_x3_data_" + the pack's member name, no extension.
    std::string FileName() const override { return "vyk_x3_data_" + LevelTypeName(LevelType); }
    bool operator==(const GameData&) const = default;

    int32_t GameIndex = 0;  // current puzzle, = puzzles solved in the pack
    TileArray TileList{};   // the tray's tiles while a puzzle is in progress
    game::LevelType LevelType;
    bool Updated = false;  // TileList holds a saved in-progress state
};

// The player's own record.
class LocalData : public IDataReadWrite {
public:
    static constexpr const char* kFileName = "vyk_local_data_5.dat";
    std::string FileName() const override { return kFileName; }
    bool operator==(const LocalData&) const = default;

    std::string UserId;        // account at the sign-in provider; empty when signed out
    std::string AuthPlatform;  // name of the sign-in provider
    int32_t CoinCount = 100;
    LangType Language = LangType::EN;
    int32_t StopAd = 0;  // 1 once ad removal is owned
    // A solve whose reward is saved while its progress save has not landed yet: pack ->
    // the position after that solve. Set in the same write as the reward, cleared once
    // the progress record is saved; a progress record found behind it lost its save,
    // and the solve is recovered instead of being played and paid again.
    std::map<game::LevelType, int32_t> PaidAhead;
    // The latest store purchases whose coins are in CoinCount, by transaction id: written
    // in the same write as the coins, so a purchase delivered again after a stop between
    // crediting and completing it is known as paid.
    std::vector<std::string> AppliedPurchases;
    // The claims of the rewards whose coins are in CoinCount (the daily stamp, the idle
    // clock, keys, the hidden chest, a level-up due, ...; see reward_ledger.h), by name.
    // A reward's coins and its claim are one write of this record, so no stop can pay
    // it twice or lose it; the preference entries that the screens read follow these.
    std::map<std::string, int64_t> Claims;
};

// Tuning values that remote configuration can change.
class RemoteData : public IDataReadWrite {
public:
    static constexpr const char* kFileName = "vyk_fire_remote_data_3.dat";
    std::string FileName() const override { return kFileName; }
    bool operator==(const RemoteData&) const = default;

    int32_t StartingCoinAmount = 100;
    int32_t ExposeALetterCost = 25;
    int32_t RemoveLettersCost = 35;
    int32_t QuickSolveCost = 45;
    int32_t HiddenCoinsInterval = 10;
    std::vector<int32_t> RollForCoinsAmount{5, 10, 15, 20};
    int32_t CriticalUpdate = 0;
    int32_t KeyInterval = 5;
    int32_t ChestInterval = 10;
    int32_t IdleCoinCap = 50;
    int64_t SaleScreen = 0;  // end of the store's sale, Unix seconds
};

}  // namespace game
