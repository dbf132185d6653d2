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

    // Import of the earlier app's data (legacy_import.cpp). The general import copies
    // keys, sign-in identity, tutorial and sound settings, language and pack positions
    // (positions and preferences are written at once, LocalData is left for the caller
    // to save); the coin import merges the earlier coins and saves them. Either one
    // reads and checks everything first: a failure is logged and changes nothing.
    // Android variants: the earlier app's XML preference file (on the desktop the
    // configuration value "legacy_prefs_file" names it; none by default).
    void RetriveForAndroid();
    // Where the earlier app's file lies on a platform of this name: on Android in the
    // preference folder of the application identifier (the setting "android_package",
    // the game's own identifier by default), elsewhere where "legacy_prefs_file" says.
    static std::string LegacyFilePath(const std::string& platform);
    void RetrieveCoinForAndroid();
    // iOS variants: the same values under their own names in the preference store.
    void RetriveForIOS();
    void RetrieveCoinForIOS();
    // The pair of this platform: iOS reads the preference store, every other platform
    // the file.
    static bool ImportsFromPreferenceStore();
    void RetrieveLegacyData();
    void RetrieveLegacyCoins();

    std::unique_ptr<game::LocalData> LocalData;    // none until Load
    std::unique_ptr<game::NativeData> NativeData;  // none until Load
    std::unique_ptr<game::RemoteData> RemoteData;  // none until Load
    std::unique_ptr<game::GameData> GameData;      // none until LoadGameData
    LevelType CurrentLevelType = LevelType::EN;
};

}  // namespace game
