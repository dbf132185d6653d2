#pragma once
// The game state: the saved records, the preference entries and the pack being played.
// Other code reaches the records through Config::Instance() at the moment of use and
// keeps no reference to them: loading replaces a record object by another.
#include <memory>

#include "game/state/level.h"
#include "game/state/level_type.h"
#include "game/state/native_data.h"
#include "game/state/records.h"

namespace game {

class Config {
public:
    // Created on first access, never replaced while the game runs.
    static Config& Instance();
    // Drops the state object so that the next Instance() makes a new one (tests).
    static void ResetInstance();

    // Fresh LocalData, NativeData and RemoteData with their defaults; GameData stays.
    void Load();

    // Whether GameData's position still lies inside its pack (false once the pack is
    // played to its end, and before any GameData is loaded).
    bool IsCurrentLevelValid() const;
    // The catalogue's puzzle at GameData's pack and position (the placeholder past the
    // end). Both use the pack recorded in GameData, not CurrentLevelType.
    Level CurrentLevel() const;

    // Import of the earlier app's data, Android variants.
    void RetriveForAndroid();
    void RetrieveCoinForAndroid();

    std::unique_ptr<game::LocalData> LocalData;    // none until Load
    std::unique_ptr<game::NativeData> NativeData;  // none until Load
    std::unique_ptr<game::RemoteData> RemoteData;  // none until Load
    std::unique_ptr<game::GameData> GameData;      // none until LoadGameData
    LevelType CurrentLevelType = LevelType::EN;
};

}  // namespace game
