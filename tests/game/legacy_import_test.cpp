/*
 * Writes small preference documents, runs Config's import calls on them and checks what reaches
 * the local data, the native preferences, the stored game records and the log. The general import
 * and the coin import are separate calls over the same source, and several tests show that neither
 * does the other's work. The file is found through the setting "legacy_prefs_file", which must be
 * set before the import runs. Later tests start the whole game, often twice over one data folder,
 * to see what a first launch takes over and what a second one leaves alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/data_dir.h"
#include "engine/io/pref_store.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/state/config.h"
#include "game/state/legacy_prefs.h"
#include "game/state/storage_manager.h"
#include "game/ui/localization_manager.h"
#include "game_fixture.h"

using namespace game;

namespace {

// The entries go in as they are, with no escaping or check, so a test can pass broken ones on
// purpose.
std::string Document(const std::string& entries) {
    return "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n" + entries + "</map>\n";
}

// Takes an int, so it can only build well-formed numbers; tests of bad values spell out the entry
// by hand.
std::string Int(const std::string& name, int value) {
    return "    <int name=\"" + name + "\" value=\"" + std::to_string(value) + "\" />\n";
}

// Runs the imports on Config and the storage alone, without starting the game. The file lies in
// the test's own data folder.
class LegacyImportTest : public game_test::StorageFixture {
protected:
    // The earlier app's file with these entries, named by the configuration.
    void WriteLegacy(const std::string& text) {
        const std::string path = dataDir->File("earlier_prefs.xml");
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before an import opens it. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        engine::Settings::Main().Set("legacy_prefs_file", path);
    }
    // The import's failure line names this reason.
    bool Failed(const std::string& reason) const {
        // Both parts must stand in the same line. The log keeps growing during a test, so a caller
        // that repeats a reason has to clear it first.
        for (const std::string& line : log)
            if (line.find("error retrieving legacy data: ") != std::string::npos &&
                line.find(reason) != std::string::npos)
                return true;
        return false;
    }
    // Both helpers ask Config again at each call, so they keep no pointer that a reload could
    // leave behind.
    LocalData& local() { return *Config::Instance().LocalData; }
    NativeData& prefs() { return *Config::Instance().NativeData; }
};

}  // namespace

TEST_F(LegacyImportTest, CoinRuleKeepsTheLargerBalanceLessTheEarlierStart) {
    struct Case {
        int earlier, current, expected;
    };
    // An earlier balance above the current one gives earlier + current - 100: 350 over 250 makes
    // 500, and 60 over 50 makes 10. Otherwise the current balance stays, so 200 over 250 gives 250
    // and the equal pair stays at 250 instead of becoming 400.
    const Case cases[] = {{350, 100, 350}, {350, 250, 500}, {200, 250, 250},
                          {60, 50, 10},    {100, 0, 0},     {250, 250, 250}};
    const std::string file = dataDir->File(LocalData::kFileName);
    for (const Case& c : cases) {
        // Removed before each case, so that a file found after the import could only come from
        // that import.
        std::filesystem::remove(file);
        WriteLegacy(Document(Int("coins", c.earlier)));
        local().CoinCount = c.current;
        Config::Instance().RetrieveCoinForAndroid();
        EXPECT_EQ(local().CoinCount, c.expected) << c.earlier << " over " << c.current;
        // The first launch saves the merged coins together with the import's mark.
        EXPECT_FALSE(std::filesystem::exists(file)) << c.earlier << " over " << c.current;
    }
}

TEST_F(LegacyImportTest, EachCoinsEntryMergesInTurn) {
    // The two amounts tell merging in turn from taking the last entry alone, which would end at
    // 500 + 100 - 100 = 500.
    WriteLegacy(Document(Int("coins", 300) + Int("keys", 2) + Int("coins", 500)));
    local().CoinCount = 100;
    Config::Instance().RetrieveCoinForAndroid();
    EXPECT_EQ(local().CoinCount, 700);                            // 300 after the first, then 500 + 300 - 100
    EXPECT_FALSE(prefs().HasKey(PrefKeys::KEY_CONSUME_COUNTER));  // the coin import takes coins only
}

TEST_F(LegacyImportTest, GeneralImportCopiesEveryEntryOfTheTable) {
    // A German record with progress and a changed tile is stored first, so the import has
    // something to replace.
    GameData german(LevelType::DE);
    german.GameIndex = 7;
    german.TileList[0] = {"X", true, true, 3};
    german.Updated = true;
    storage->WriteGameData(german);
    // Besides one entry of each kind, the document holds an upper-case TRUE, an unknown name and
    // an element without a name. None of these may stop the import.
    WriteLegacy(Document(Int("keys", 2) + "<string name=\"user_account\" value=\"g-123\" />" +
                         "<boolean name=\"tut_shown\" value=\"TRUE\" />" +
                         "<boolean name=\"sound\" value=\"false\" />" + "<string name=\"language\" value=\"fr\" />" +
                         Int("pos", 12) + Int("pos_de", 42) + Int("pos_best_of_2019", 5) + Int("coins", 900) +
                         Int("unknown", 1) + "<note>text only</note>"));
    Config::Instance().RetriveForAndroid();

    // Each default passed to GetKey differs from the expected value, so a key that was never
    // written fails the check.
    EXPECT_EQ(prefs().GetKey(PrefKeys::KEY_CONSUME_COUNTER, 0), 2);
    EXPECT_EQ(local().UserId, "g-123");
    EXPECT_TRUE(prefs().GetKey(PrefKeys::TUTORIAL_SHOWN, false));
    EXPECT_FALSE(prefs().GetKey(PrefKeys::PLAY_SOUND, true));
    EXPECT_EQ(local().Language, LangType::FR);
    EXPECT_EQ(local().CoinCount, 100);  // coins belong to the coin import
    EXPECT_EQ(storage->ReadGameData(LevelType::EN).GameIndex, 12);
    GameData expected(LevelType::DE);
    expected.GameIndex = 42;  // a fresh record: no tile state
    // Compares the whole record, so a tile left over from the stored one would fail here even with
    // the right index.
    EXPECT_EQ(storage->ReadGameData(LevelType::DE), expected);
    EXPECT_EQ(storage->ReadGameData(LevelType::BEST_OF_2019).GameIndex, 5);
}

TEST_F(LegacyImportTest, ValuesAreReadFromAttributesOnly) {
    struct Case {
        const char* entry;
        LangType language;
        const char* user;
    };
    // An unusable language leaves the old one in place, whereas an account without a value
    // attribute overwrites the old one with an empty string.
    const Case cases[] = {
        {"<string name=\"language\" value=\"es\" />", LangType::ES, "before"},
        {"<string name=\"language\" value=\"pt\" />", LangType::DE, "before"},  // not a language of the game
        {"<string name=\"language\">fr</string>", LangType::DE, "before"},      // element text is not read
        {"<string name=\"user_account\">abc</string>", LangType::DE, ""},       // so the value is empty
    };
    for (const Case& c : cases) {
        // Both fields are set again for each case, because the spanish case would otherwise leave
        // ES behind and hide whether the next one changed anything.
        local().Language = LangType::DE;
        local().UserId = "before";
        WriteLegacy(Document(c.entry));
        Config::Instance().RetriveForAndroid();
        EXPECT_EQ(local().Language, c.language) << c.entry;
        EXPECT_EQ(local().UserId, c.user) << c.entry;
    }
}

TEST_F(LegacyImportTest, ABadFileOrValueIsLoggedAndChangesNothing) {
    // The padding alone reaches the limit, so the text around it takes the document over.
    const std::string big = Document(std::string(LegacyPrefsReader::kMaxBytes, ' '));
    struct Case {
        std::string text;
        const char* logged;
    };
    // Where a document has a bad value, a good "pos" of 9 stands beside it, mostly in front. An
    // import that stored entries as it read them would leave index 9 in the English record, so the
    // zeros checked below show that nothing is applied until every value has been accepted.
    // 99999999999 has only digits but doesn't fit a 32-bit int. The last case is a file that
    // exists and is empty, which counts as a bad document and not as a missing one.
    const Case cases[] = {
        {Document(Int("pos", 9) + "<int name=\"keys\" />" + Int("pos_de", 3)), "\"keys\" has the value \"\""},
        {Document(Int("pos", 9) + "<boolean name=\"sound\" value=\"yes\" />"), "not true or false"},
        {Document(Int("pos", 9) + "<int name=\"pos_it\" value=\"99999999999\" />"), "not a whole number"},
        {"<?xml version=\"1.0\"?><!DOCTYPE map [<!ENTITY who SYSTEM \"file:///etc/passwd\">]>"
         "<map><string name=\"user_account\" value=\"&who;\" />" +
             Int("pos", 9) + "</map>",
         "declares a document type"},
        {big, "larger than 1048576 bytes"},
        {"<map><int name=\"pos\" value=\"9\" />", "not an XML document"},
        {"", "not an XML document"},
    };
    for (const Case& c : cases) {
        // Two cases expect the same reason, so without this the second could pass on the first
        // one's line.
        log.clear();
        WriteLegacy(c.text);
        Config::Instance().RetriveForAndroid();
        EXPECT_TRUE(Failed(c.logged)) << c.logged;
        EXPECT_EQ(storage->ReadGameData(LevelType::EN).GameIndex, 0) << c.logged;
        EXPECT_EQ(storage->ReadGameData(LevelType::DE).GameIndex, 0) << c.logged;
        EXPECT_EQ(local().UserId, "") << c.logged;
        EXPECT_FALSE(prefs().HasKey(PrefKeys::PLAY_SOUND)) << c.logged;
    }
    // The coin import refuses a bad coins value the same way.
    log.clear();
    // The first entry is good and would give 300 + 100 - 100 = 300 if it were merged before the
    // second was read; the balance has to stay at 100.
    WriteLegacy(Document(Int("coins", 300) + "<int name=\"coins\" value=\"lots\" />"));
    Config::Instance().RetrieveCoinForAndroid();
    EXPECT_EQ(local().CoinCount, 100);
    EXPECT_TRUE(Failed("\"coins\" has the value \"lots\""));
}

TEST_F(LegacyImportTest, NoFileIsLoggedAndChangesNothing) {
    // An empty setting and a path that leads nowhere are treated alike.
    for (const char* configured : {"", "no/such/file.xml"}) {
        log.clear();
        engine::Settings::Main().Set("legacy_prefs_file", configured);
        Config::Instance().RetriveForAndroid();
        Config::Instance().RetrieveCoinForAndroid();
        // Two lines, one from each of the two imports.
        EXPECT_EQ(LogCount("File does not exists"), 2) << configured;
        EXPECT_EQ(local(), LocalData{});
    }
}

TEST_F(LegacyImportTest, PreferenceStoreImportReadsTheSameNames) {
    engine::PrefStore& store = engine::PrefStore::Main();
    // Naming std::pair in the first element gives the braced list its element type; the others can
    // then be plain braces. All values are stored as strings, numbers and flags included, and "3"
    // counts as true.
    for (auto [key, value] : {std::pair{"keys", "1"},
                              {"user_account", "apple-7"},
                              {"tut_shown", "3"},
                              {"language", "it"},
                              {"pos_es", "21"},
                              {"pos_best_of_2016", "4"},
                              {"coins", "350"},
                              {"sound", "false"}})
        store.SetString(key, value);
    local().CoinCount = 250;
    Config::Instance().RetriveForIOS();
    Config::Instance().RetrieveCoinForIOS();
    EXPECT_EQ(prefs().GetKey(PrefKeys::KEY_CONSUME_COUNTER, 0), 1);
    EXPECT_EQ(local().UserId, "apple-7");
    EXPECT_TRUE(prefs().GetKey(PrefKeys::TUTORIAL_SHOWN, false));
    EXPECT_FALSE(prefs().HasKey(PrefKeys::PLAY_SOUND));  // not read from the store
    EXPECT_EQ(local().Language, LangType::IT);
    EXPECT_EQ(storage->ReadGameData(LevelType::ES).GameIndex, 21);
    EXPECT_EQ(storage->ReadGameData(LevelType::BEST_OF_2016).GameIndex, 4);
    // 350 is above 250, so the same coin rule gives 350 + 250 - 100 = 500.
    EXPECT_EQ(local().CoinCount, 500);

    store.SetString("pos", "x");  // a value that is no number: nothing of this import happens
    // A valid new account stands next to the bad number. That "apple-7" survives shows that the
    // good values of a refused import are dropped too.
    store.SetString("user_account", "other");
    Config::Instance().RetriveForIOS();
    EXPECT_EQ(local().UserId, "apple-7");
    EXPECT_TRUE(Failed("\"pos\" has the value \"x\""));
}

namespace {
// Starts and stops the whole game, so the imports run as part of a launch and not by a direct
// call.
class LegacyFirstLaunchTest : public game_test::GameFixture {};
}  // namespace

TEST_F(LegacyFirstLaunchTest, ImportedLanguageTakesEffectAtTheNextStart) {
    const std::string path = dataDir->File("earlier_prefs.xml");
    std::ofstream(path) << Document("<string name=\"language\" value=\"fr\" />" + Int("coins", 350) + Int("pos_fr", 8));
    engine::Settings::Main().Set("legacy_prefs_file", path);

    // The first launch runs both imports by itself: with the starting balance of 100, the coins
    // come to 350 + 100 - 100 = 350.
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 350);
    EXPECT_EQ(Config::Instance().LocalData->Language, LangType::FR);
    // This run's texts stay in the language loaded before the import.
    EXPECT_EQ(LocalizationManager::Instance->LoadedLanguage(), LangType::EN);
    // Although the texts are still English, play already follows the imported language and resumes
    // at the imported French position.
    WelcomeScene::Instance->PlayNow();
    EXPECT_EQ(Config::Instance().CurrentLevelType, LevelType::FR);
    EXPECT_EQ(Config::Instance().GameData->GameIndex, 8);
    StopGame();

    // The next start imports nothing again and speaks French.
    std::ofstream(path) << Document(Int("coins", 5000));
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(LocalizationManager::Instance->LoadedLanguage(), LangType::FR);
    EXPECT_EQ(Config::Instance().LocalData->CoinCount, 350);
}

TEST_F(LegacyFirstLaunchTest, AFirstStartSpeaksEnglishUnlessTheEarlierAppOrTheSettingSaysOtherwise) {
    struct Case {
        const char* earlier;  // the earlier app's language, or none
        bool fromSystem;      // the setting "language_from_system"
        LangType expected;
    };
    const Case cases[] = {
        {nullptr, false, LangType::EN},  // a German desktop, as the setting is by default
        {nullptr, true, LangType::DE},
        {"it", false, LangType::IT},
        {"it", true, LangType::IT},  // what the earlier app kept wins over the system
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.earlier ? c.earlier : "no earlier app") + (c.fromSystem ? ", from the system" : ""));
        // The game of the case before is stopped while its data folder still exists, since the
        // next statement deletes that folder. The new, empty one makes the coming start a first
        // launch again.
        StopGame();
        dataDir = std::make_unique<game_test::TempDataDir>();
        engine::SetDataDir(dataDir->Path());
        engine::System::SetPreferredLanguages({"de", "en"});
        if (c.earlier) {
            const std::string path = dataDir->File("earlier_prefs.xml");
            std::ofstream(path) << Document("<string name=\"language\" value=\"" + std::string(c.earlier) + "\" />");
            engine::Settings::Main().Set("legacy_prefs_file", path);
        } else {
            // Settings outlive a case, so the path has to be emptied explicitly or an earlier
            // case's file would still be named.
            engine::Settings::Main().Set("legacy_prefs_file", "");
        }
        engine::Settings::Main().Set("language_from_system", c.fromSystem ? "true" : "false");
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(Config::Instance().LocalData->Language, c.expected);
        // A later start keeps the player's language whatever the system speaks.
        StopGame();
        // The second start offers Spanish and lets the system decide, in the same data folder.
        // Even the case that began with the setting off must keep its English.
        engine::System::SetPreferredLanguages({"es"});
        engine::Settings::Main().Set("language_from_system", "true");
        ASSERT_TRUE(StartGame());
        EXPECT_EQ(LocalizationManager::Instance->LoadedLanguage(), c.expected);
    }
    // The preferred languages are static state too; left alone, Spanish would carry over into
    // later tests.
    engine::System::Reset();
}

// The platform is an argument, so the Android path can be checked on any machine and no file has
// to exist.
TEST(LegacyFilePath, AndroidLooksInTheGamesOwnFolderAndOtherPlatformsWhereConfigured) {
    struct Case {
        const char* platform;
        const char* setting;  // "key=value", or none
        const char* path;
    };
    const Case cases[] = {
        {"Android", nullptr, "/data/data/com.vyk.quibbo/shared_prefs/Cocos2dxPrefsFile.xml"},
        {"Android", "android_package=org.example.other",
         "/data/data/org.example.other/shared_prefs/Cocos2dxPrefsFile.xml"},
        {"Linux", nullptr, ""},
        {"Linux", "legacy_prefs_file=earlier.xml", "earlier.xml"},
    };
    for (const Case& c : cases) {
        // Without this, the package or path set by one case would still count in the next.
        engine::Settings::Main().Clear();
        if (c.setting) {
            const std::string s = c.setting;
            // Splits at the first equals sign: in "legacy_prefs_file=earlier.xml" it is at index
            // 17, so the key is the first 17 characters and the value starts at 18.
            engine::Settings::Main().Set(s.substr(0, s.find('=')), s.substr(s.find('=') + 1));
        }
        EXPECT_EQ(Config::LegacyFilePath(c.platform), c.path) << c.platform << " " << (c.setting ? c.setting : "");
    }
    engine::Settings::Main().Clear();
}
