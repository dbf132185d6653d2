// The interface texts: the language files against the key list and the labels that
// show them, the fall-backs for broken files and unknown keys, and the labels' refresh.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/io/assets_dir.h"
#include "engine/io/atomic_file.h"
#include "game/state/config.h"
#include "game/state/storage_manager.h"
#include "game/ui/lang_word.h"
#include "game/ui/language.h"
#include "game/ui/localization_manager.h"
#include "game/ui/save_notice.h"
#include "game_fixture.h"

using namespace game;

namespace {

// The fit test walks through this list, so a language that is not in it is not measured.
constexpr LangType kLanguages[] = {LangType::EN, LangType::DE, LangType::ES, LangType::FR, LangType::IT};

// Gives each test the game's real language files in place of made-up ones.
class LocalizationTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Set after the base SetUp, so this is the folder in force when the test body begins.
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    }
};

// Every label under `node` that shows an interface key, active or not.
void CollectLabels(engine::Node* node, std::vector<LanguageLabel*>& out) {
    // Goes depth first and adds a parent before its children. The pointers belong to the scene and
    // are good only as long as it lives.
    if (auto* label = node->GetComponent<LanguageLabel>()) out.push_back(label);
    for (size_t i = 0; i < node->ChildCount(); ++i) CollectLabels(node->Child(i), out);
}

// Builds the path from the node upwards and stops below the root, whose name is left out. The
// result has the same form as the paths in CodeSetTexts, so a failure message can be matched with
// them.
std::string PathOf(const engine::Node* node) {
    std::string path = node->Name();
    for (const engine::Node* p = node->Parent(); p && p->Parent(); p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// The labels that show a text chosen by the code, with all the texts they may show in
// the current language.
std::vector<std::pair<std::string, std::vector<std::string>>> CodeSetTexts() {
    // Looks the keys up at the moment of the call. CodeSetTexts must therefore be called again
    // after each language switch, or it would measure the previous language's words.
    auto texts = [](std::initializer_list<const char*> keys) {
        std::vector<std::string> out;
        for (const char* key : keys) out.push_back(Localized(key));
        return out;
    };
    // The banner shows headline and line as one string, so the joined text is what has to fit, not
    // the two parts.
    std::vector<std::string> banner;
    for (auto [headline, line] : {std::pair{"ad_best_of", "ad_best_of_line"},
                                  {"ad_languages", "ad_languages_line"},
                                  {"ad_daily", "ad_daily_line"},
                                  {"ad_keys", "ad_keys_line"}})
        banner.push_back(Localized(headline) + " · " + Localized(line));
    // Kept by hand: when the code learns to show another text in one of these labels, it has to be
    // added here to be measured. Texts with a number are filled in first, because the placeholder
    // may differ in width from the number.
    return {
        {"GameScene/PlayPanel/SolvedLabel",
         texts({"nice", "good_job", "excellent", "wonderful", "nice_job", "great", "fantastic"})},
        {"GameScene/PlayPanel/SolvedInfo", {FormatText(Localized("watch_ad_10_text"), "10")}},
        {"GameScene/HintDialog/Body/Title", texts({"exposealetter", "removeletters", "quick_solve"})},
        {"GameScene/HintDialog/Body/Note", texts({"no_letters_to_remove"})},
        {"GameScene/RollCoinPanel/TitleBgImage/TitleText", texts({"daily_rewards", "roll_title"})},
        {"HouseAds/Banner/Text", banner},
        {"HouseAds/Banner/AdTagText", texts({"ad_tag"})},
        {"HouseAds/RewardedVideo/Card/AdTagText", texts({"ad_video_tag"})},
        {"HouseAds/RewardedVideo/Card/Headline", texts({"ad_best_of", "ad_languages", "ad_daily", "ad_keys"})},
        {"HouseAds/RewardedVideo/Card/Line",
         texts({"ad_best_of_line", "ad_languages_line", "ad_daily_line", "ad_keys_line"})},
        {"HouseAds/RewardedVideo/Card/Countdown", {FormatText(Localized("ad_reward_in"), "5")}},
        {"HouseAds/Interstitial/Card/PlayButton/Label", texts({"play_now"})},
        {"SaveNotice/Strip/Label",
         {SaveNotice::TextFor("disk full"), SaveNotice::TextFor("the data folder is read-only"),
          SaveNotice::TextFor("the data folder can't be written"),
          SaveNotice::TextFor(StorageManager::kUnreadableReason)}},
    };
}

}  // namespace

TEST(LanguageFiles, EveryFileGivesEveryKeyAText) {
    // An ASSERT, because the index kListedKeyCount - 1 below would run past the end of a shorter
    // list.
    ASSERT_EQ(LangWord::Keys().size() >= LangWord::kListedKeyCount, true);
    EXPECT_EQ(LangWord::Keys().front(), "about");
    EXPECT_EQ(LangWord::Keys()[LangWord::kListedKeyCount - 1], "cancel");
    engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    for (const engine::TextAsset& file : LocalizationManager::GameLanguageFiles()) {
        SCOPED_TRACE(file.path);
        auto text = file.Text();
        ASSERT_TRUE(text);
        // The last argument turns exceptions off, so broken JSON comes back as a discarded value
        // and fails the is_object check instead of throwing.
        nlohmann::json object = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(object.is_object());
        LangWord words;
        std::vector<std::string> missing;
        FromJson(object, words, &missing);
        // The message is built only when the check fails, which means missing has at least one
        // element and front() is valid.
        EXPECT_TRUE(missing.empty()) << missing.size() << " keys without a text, the first " << missing.front();
        // The opposite direction: a key in the file that LangWord doesn't know, such as a misspelt
        // one, is reported as well.
        for (const auto& item : object.items()) EXPECT_TRUE(words.Find(item.key())) << "unknown key " << item.key();
    }
}

// Each label of every screen, in every language, fits its box at its smallest size.
TEST_F(LocalizationTest, EveryLabelFitsInEveryLanguage) {
    engine::SdlBackend backend;
    std::string why;
    // The backend is up before the game starts, so the labels below can be laid out and measured;
    // headless means that no window is needed.
    ASSERT_TRUE(backend.Init({.headless = true, .assetsDir = QUIBBO_ASSETS_DIR}, &why)) << why;
    ASSERT_TRUE(StartGame());
    std::vector<LanguageLabel*> labels;
    CollectLabels(scene->Root(), labels);
    // Guards against an empty pass: if the walk found no labels, the loops below would check
    // nothing and still succeed.
    ASSERT_GT(labels.size(), 20u);
    for (LangType lang : kLanguages) {
        SCOPED_TRACE(LangTypeName(lang));
        SwitchLanguage(lang);
        // Uses EXPECT and not ASSERT, so one run reports every text that is too large. The box
        // gets 1 unit of slack in each direction, which absorbs rounding in the measured size.
        auto expectFits = [](engine::Text* text) {
            const engine::TextLayout& layout = text->Layout();
            const engine::Vector2 box = text->GetNode()->LocalRect().Size();
            EXPECT_TRUE(layout.size.x <= box.x + 1 && layout.size.y <= box.y + 1)
                << PathOf(text->GetNode()) << ": \"" << text->GetText() << "\" needs " << layout.size.x << " x "
                << layout.size.y << " at size " << layout.fontSize << ", the box is " << box.x << " x " << box.y;
        };
        for (LanguageLabel* label : labels) {
            auto* text = label->GetNode()->GetComponent<engine::Text>();
            ASSERT_TRUE(text);
            // An unknown key is shown as itself, so a label that reads like its key has no text in
            // this language.
            EXPECT_NE(text->GetText(), label->Key) << PathOf(label->GetNode()) << " shows its key";
            expectFits(text);
        }
        // Labels whose text the code sets, with every text they can show.
        for (const auto& [path, texts] : CodeSetTexts()) {
            engine::Node* node = scene->Find(path);
            ASSERT_TRUE(node) << path;
            auto* text = node->GetComponent<engine::Text>();
            // The label's own text is put back after the trials, so the game's state is as before
            // when the next language is switched to.
            const std::string kept = text->GetText();
            for (const std::string& shown : texts) {
                text->SetText(shown);
                expectFits(text);
            }
            text->SetText(kept);
        }
    }
    // The backend is a local and is destroyed when this body ends, before the fixture's TearDown.
    // The game has to stop first, and the static current canvas must not keep pointing at
    // something that is gone.
    StopGame();
    engine::Canvas::SetCurrent(nullptr);
}

TEST_F(LocalizationTest, ALabelRefreshesOnAChangeAndOneWithoutKeyKeepsItsText) {
    ASSERT_TRUE(StartGame());
    engine::Node* holder = scene->Root()->AddChild("Labels");
    // The labels are built under an inactive holder, so Key is already set when they first become
    // active.
    holder->SetActive(false);
    auto* keyed = holder->AddChild("Keyed")->AddComponent<engine::Text>("", 20);
    keyed->GetNode()->AddComponent<LanguageText>()->Key = "play";
    auto* fixed = holder->AddChild("Fixed")->AddComponent<engine::Text>("quibbo", 20);
    fixed->GetNode()->AddComponent<Language>();  // no key

    holder->SetActive(true);
    EXPECT_EQ(keyed->GetText(), "PLAY");  // shown when it became active
    SwitchLanguage(LangType::DE);
    EXPECT_EQ(keyed->GetText(), "SPIELEN");
    EXPECT_EQ(fixed->GetText(), "quibbo");
    // An inactive label follows too.
    keyed->GetNode()->SetActive(false);
    // The label is not activated again before the check, so the new text must have come from the
    // switch itself.
    SwitchLanguage(LangType::IT);
    EXPECT_EQ(keyed->GetText(), "GIOCA");
}

TEST_F(LocalizationTest, BrokenOrIncompleteFilesFallBackToEnglishAndUnknownKeysShowThemselves) {
    struct Case {
        const char* name;
        std::string content;      // of the German file
        const char* continuetxt;  // what a text the file does give reads
        const char* logged;
    };
    // Starts from the real German file and spoils three members in three ways: one is absent, one
    // is empty and one is a number. These are the 3 keys the log has to name, while the rest of
    // the file still counts.
    nlohmann::json withoutPlay =
        nlohmann::json::parse(*engine::TextAsset{std::string(QUIBBO_ASSETS_DIR) + "/lang/DE.json"}.Text());
    withoutPlay.erase("play");
    withoutPlay["best_of"] = "";
    withoutPlay["level"] = 7;
    // The first case lacks only its closing brace. The German word in it is readable, but a file
    // that doesn't parse is given up as a whole and English is shown.
    const Case cases[] = {
        {"not JSON", "{\"continuetxt\": \"WEITER\"", "CONTINUE", "is not a JSON object; English is shown"},
        {"an array", "[\"WEITER\"]", "CONTINUE", "is not a JSON object; English is shown"},
        {"missing and bad members", withoutPlay.dump(), "WEITER", "has no text for 3 keys"},
        {"missing file", "", "CONTINUE", "cannot be read; English is shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game_test::TempDataDir files;
        std::vector<engine::TextAsset> list = LocalizationManager::GameLanguageFiles();
        // Index 1 is the German file, the one read once the language is set to DE below; the other
        // entries keep their real paths.
        list[1].path = files.File("DE.json");
        // Empty content means that no file is written, so the path leads nowhere.
        if (!c.content.empty()) {
            ASSERT_TRUE(engine::WriteFileAtomic(list[1].path, c.content));
        }
        // Load comes before the language is set, so that what it reads cannot replace the choice.
        // The manager takes the language from Config when it loads.
        Config::Instance().Load();
        Config::Instance().LocalData->Language = LangType::DE;
        LocalizationManager texts;
        texts.JsonFileList = list;
        // Cleared just before the load, so the counts below belong to this case alone.
        log.clear();
        texts.Load();
        EXPECT_EQ(texts.GetString("continuetxt"), c.continuetxt);
        // What the file lacks, leaves empty or gives as no text reads in English.
        EXPECT_EQ(texts.GetString("play"), "PLAY");
        EXPECT_EQ(texts.GetString("best_of"), "BEST OF");
        EXPECT_EQ(texts.GetString("level"), "Level");
        EXPECT_EQ(LogCount(c.logged), 1);
        // Unknown keys show as themselves, logged once.
        EXPECT_EQ(texts.GetString("no_such_key"), "no_such_key");
        EXPECT_EQ(texts.GetString("no_such_key"), "no_such_key");
        EXPECT_EQ(LogCount("no interface text for \"no_such_key\""), 1);
        // Config is a singleton; dropping it here gives the next case a new one.
        Config::ResetInstance();
    }
}

// The start-up loads the language it already has more than once; the file is looked at
// each time, so a changed file gives its new texts and a broken one is told again.
TEST_F(LocalizationTest, LoadingTheSameLanguageAgainFollowsItsFile) {
    game_test::TempDataDir files;
    std::vector<engine::TextAsset> list = LocalizationManager::GameLanguageFiles();
    list[1].path = files.File("DE.json");
    nlohmann::json german =
        nlohmann::json::parse(*engine::TextAsset{std::string(QUIBBO_ASSETS_DIR) + "/lang/DE.json"}.Text());
    Config::Instance().Load();
    Config::Instance().LocalData->Language = LangType::DE;
    LocalizationManager texts;
    texts.JsonFileList = list;
    // The second round changes the text and the third repeats it, so the file must be read again
    // even when nothing in it is different.
    for (const char* continuetxt : {"WEITER", "NOCH MAL", "NOCH MAL"}) {
        german["continuetxt"] = continuetxt;
        ASSERT_TRUE(engine::WriteFileAtomic(list[1].path, german.dump()));
        texts.Load();
        EXPECT_EQ(texts.GetString("continuetxt"), continuetxt);
    }
    // One line for each round, including the one with an unchanged file.
    EXPECT_EQ(LogCount("interface texts: DE"), 3);
    ASSERT_TRUE(engine::WriteFileAtomic(list[1].path, "[]"));
    // The English text shows that "NOCH MAL" from the last good load is not kept, and the second
    // pass shows that the complaint is repeated and not logged once only.
    for (int i = 0; i < 2; ++i) {
        texts.Load();
        EXPECT_EQ(texts.GetString("continuetxt"), "CONTINUE");
    }
    EXPECT_EQ(LogCount("is not a JSON object; English is shown"), 2);
    Config::ResetInstance();
}
