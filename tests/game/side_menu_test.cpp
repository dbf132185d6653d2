// The side menu and its pop-ups in the running game: the switches, the language choice,
// the support mail, and the video channel's invitation and reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/io/assets_dir.h"
#include "engine/io/record_file.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/store_panel.h"
#include "game/services/analytics_manager.h"
#include "game/services/signout_dialog.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/reward_ledger.h"
#include "game/state/storage_manager.h"
#include "game/ui/dialog_manager.h"
#include "game/ui/language_dialog.h"
#include "game/ui/slide_panel.h"
#include "game/ui/support_dialog.h"
#include "game/ui/youtube_dialog.h"
#include "game_fixture.h"

using namespace game;

namespace {

class SideMenuTest : public game_test::GameFixture {
public:
    // The assets folder must be set before StartGame. If the start fails, the ASSERT leaves SetUp
    // at once and the test body doesn't run, so no test touches a menu that was never built.
    void SetUp() override {
        GameFixture::SetUp();
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
    }
    SlidePanel& menu() { return *GameScene::Instance->SlidePanel; }
    // Passes on to Frames, so that code holding only a SideMenuTest&, such as the reward cases
    // below, can let the game run.
    void Step(int frames) { Frames(frames); }
    LocalData& local() { return *Config::Instance().LocalData; }
    // Reads the record back from its file and not from memory, which tells a saved change from one
    // that was only made. A missing file and an undecodable one both fail the EXPECT and then
    // yield a default record, so the caller can go on without reading an empty optional.
    LocalData StoredLocal() {
        auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        auto stored = bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
        EXPECT_TRUE(stored);
        return stored.value_or(LocalData{});
    }
    int EventCount(const std::string& name) {
        const auto& events = AnalyticsManager::LoggedEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

}  // namespace

// Runs all four combinations, so a handler that changed the other switch or the wrong icon pair
// would show. Entry 0 of each pair is the "on" icon and entry 1 the "off" icon: with sound on and
// vibration off, SoundIcon[0] and VibrateIcon[1] are lit, and after both clicks SoundIcon[1] and
// VibrateIcon[0].
TEST_F(SideMenuTest, SoundAndVibrationIconsFollowTheirStoredSwitches) {
    struct Case {
        bool soundBefore;
        bool vibrateBefore;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundBefore << " vibrate " << c.vibrateBefore);
        Prefs().SetKey(PrefKeys::PLAY_SOUND, c.soundBefore);
        Prefs().SetKey(PrefKeys::VIBRATE, c.vibrateBefore);
        menu().Show();
        Frames(20);
        EXPECT_EQ(menu().SoundIcon[0]->ActiveSelf(), c.soundBefore);
        EXPECT_EQ(menu().SoundIcon[1]->ActiveSelf(), !c.soundBefore);
        EXPECT_EQ(menu().VibrateIcon[0]->ActiveSelf(), c.vibrateBefore);

        menu().OnToggleSoundClick();
        menu().OnToggleVibrateClick();
        // The old value is passed as the fallback, so a key that was never written fails the check
        // instead of passing by luck.
        EXPECT_EQ(Prefs().GetKey(PrefKeys::PLAY_SOUND, c.soundBefore), !c.soundBefore);
        EXPECT_EQ(Prefs().GetKey(PrefKeys::VIBRATE, c.vibrateBefore), !c.vibrateBefore);
        EXPECT_EQ(menu().SoundIcon[0]->ActiveSelf(), !c.soundBefore);
        EXPECT_EQ(menu().SoundIcon[1]->ActiveSelf(), c.soundBefore);
        EXPECT_EQ(menu().VibrateIcon[0]->ActiveSelf(), !c.vibrateBefore);
        EXPECT_EQ(menu().VibrateIcon[1]->ActiveSelf(), c.vibrateBefore);
        EXPECT_TRUE(menu().IsOpen());  // the switches leave the menu open
        menu().Hide();
        // Hiding takes some frames; only after them is the node inactive and the next case free to
        // start from a closed menu.
        Frames(20);
        EXPECT_FALSE(menu().GetNode()->ActiveSelf());
    }
    // The switch outlives the run.
    menu().OnToggleSoundClick();  // the last case left it on
    StopGame();
    // The fallback is true, so only a stored false can pass.
    EXPECT_FALSE(Prefs().GetKey(PrefKeys::PLAY_SOUND, true));
}

// Each case forces a starting language and pack, picks a language in the dialog and then checks
// the saved record, the pack, the loaded level and a label outside the menu. Choosing the language
// already in use must go the same way as a real change.
TEST_F(SideMenuTest, ChoosingALanguageSavesItMovesToItsPackAndRefreshesEveryLabel) {
    struct Case {
        const char* name;
        LevelType playing;  // the pack in play when the dialog opens
        LangType before, chosen;
        const char* playLabel;  // the welcome screen's play button afterwards
    };
    const Case cases[] = {
        {"the language in use", LevelType::EN, LangType::EN, LangType::EN, "PLAY"},
        {"another language", LevelType::EN, LangType::EN, LangType::FR, "JOUER"},
        {"from a best-of pack", LevelType::BEST_OF_2017, LangType::FR, LangType::IT, "GIOCA"},
    };
    engine::Node* playLabel = scene->Find("WelcomeScene/PlayButton/Label");
    ASSERT_TRUE(playLabel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        local().Language = c.before;
        Config::Instance().CurrentLevelType = c.playing;
        // Loading here brings the level in play in line with the pack just set; otherwise the
        // check on GameData further down could pass or fail on leftovers from the case before.
        GameScene::Instance->LoadLevel();
        // A planted text that no language uses: even in the EN to EN case "PLAY" can only come
        // back through a refresh.
        playLabel->GetComponent<engine::Text>()->SetText("stale");
        menu().Show();
        menu().OnLanguageClick();
        Frames(30);
        auto* dialog = DialogManager::Instance->LanguageDialog;
        ASSERT_TRUE(dialog->IsOpen());
        // The boxes are indexed by the numeric value of LangType. The tick follows the stored
        // language and not the pack, so the best-of case shows French ticked.
        EXPECT_TRUE(dialog->CheckBoxFilled[static_cast<int>(c.before)]->ActiveSelf());
        log.clear();

        dialog->Select(static_cast<int>(c.chosen));
        Frames(30);
        EXPECT_EQ(StoredLocal().Language, c.chosen);
        EXPECT_EQ(Config::Instance().CurrentLevelType, LevelTypeOf(c.chosen));
        EXPECT_EQ(Config::Instance().GameData->LevelType, LevelTypeOf(c.chosen));  // the level was loaded again
        EXPECT_EQ(playLabel->GetComponent<engine::Text>()->GetText(), c.playLabel);
        // One choice closes both the dialog and the menu beneath it.
        EXPECT_FALSE(dialog->GetNode()->ActiveSelf());
        EXPECT_FALSE(menu().GetNode()->ActiveSelf());
    }
}

// Opens each dialog over the menu, sends one Escape and expects the dialog's node to be inactive.
// Language and support open through the menu's own handlers, the other two directly.
TEST_F(SideMenuTest, EscapeClosesEachDialogOfTheMenu) {
    DialogManager& dialogs = *DialogManager::Instance;
    struct Case {
        const char* name;
        Dialog* dialog;
        std::function<void()> open;
    };
    // The dialog pointers are taken once for all cases, which holds because the game isn't
    // restarted inside this loop.
    const Case cases[] = {
        {"language", dialogs.LanguageDialog, [this] { menu().OnLanguageClick(); }},
        {"support", dialogs.SupportDialog, [this] { menu().OnSupportClick(); }},
        {"channel", dialogs.YoutubeDialog, [&dialogs] { dialogs.YoutubeDialog->Show(); }},
        {"account", dialogs.SignoutDialog, [&dialogs] { dialogs.SignoutDialog->Show(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu().Show();
        Frames(30);
        c.open();
        Frames(30);
        ASSERT_TRUE(c.dialog->IsOpen());
        engine::Input::KeyDown("Escape");
        // The key press takes effect while frames run, and the closing needs some of them too.
        Frames(30);
        EXPECT_FALSE(c.dialog->GetNode()->ActiveSelf());
        // The language dialog lies over the open menu: the same Escape leaves the menu open.
        if (c.dialog == dialogs.LanguageDialog) {
            EXPECT_TRUE(menu().IsOpen());
        }
        // Needed at least after the language case, which leaves the menu open.
        menu().Hide();
        Frames(30);
    }
}

TEST_F(SideMenuTest, TheSupportMailNamesThePlayerAndEscapesSpacesAsPercentTwenty) {
    struct Case {
        const char* userId;
        const char* platform;
        const char* line;
    };
    // The id decides: without one the line says "none" even when a platform is set. The platform
    // and its dash appear only when both are there, so "4711" alone stays bare.
    const Case cases[] = {
        {"", "", "\nGAME ID: none"},
        {"", "fb", "\nGAME ID: none"},
        {"4711", "fb", "\nGAME ID: fb-4711"},
        {"4711", "", "\nGAME ID: 4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        local().UserId = c.userId;
        local().AuthPlatform = c.platform;
        const std::string body = SupportDialog::MailBody();
        // rfind with position 0 can match only at the start, so this is a "starts with" check; the
        // version that follows is left open.
        EXPECT_EQ(body.rfind("APP: Quibbo\nAPPVER: ", 0), 0u);
        EXPECT_TRUE(body.ends_with(c.line)) << body;
        // The check stops at the T, leaving the time of day open.
        EXPECT_NE(body.find("\nTime UTC: 2026-06-15T"), std::string::npos) << body;
    }

    // The é becomes two escapes because its two UTF-8 bytes are escaped one by one. A real plus
    // turns into %2B, so it can't be confused with a space.
    EXPECT_EQ(SupportDialog::EscapeURL("a b+c\nd&é"), "a%20b%2Bc%0Ad%26%C3%A9");
    engine::Settings::Main().Set("support_mail", "help@example.org");
    local().UserId = "";
    auto* support = DialogManager::Instance->SupportDialog;
    menu().Show();
    menu().OnSupportClick();
    Frames(30);
    ASSERT_TRUE(support->IsOpen());
    support->SendEmail();
    // An ASSERT, because back() on an empty list would be undefined.
    ASSERT_EQ(engine::System::OpenedURLs().size(), 1u);
    const std::string& mail = engine::System::OpenedURLs().back();
    EXPECT_EQ(mail.rfind("mailto:help@example.org?subject=QBO%20Feedback&body=APP%3A%20Quibbo%0AAPPVER%3A%20", 0), 0u)
        << mail;
    EXPECT_NE(mail.find("GAME%20ID%3A%20none"), std::string::npos);
    // Mail programs show a plus in a mailto link as it stands, so not one may be left in the whole
    // link.
    EXPECT_EQ(mail.find('+'), std::string::npos);
    Frames(30);
    EXPECT_FALSE(support->GetNode()->ActiveSelf());
}

// Thirty solves take the count past 28, the next multiple of seven, where no invitation may come
// any more. Once the reward is collected, none of the thirty may bring one.
TEST_F(SideMenuTest, TheChannelInvitationComesAfterTheSeventhFourteenthAndTwentyFirstSolve) {
    auto* invitation = DialogManager::Instance->YoutubeDialog;
    for (bool collected : {false, true}) {
        Prefs().SetKey(PrefKeys::YOUTUBE_SUBSCRIBED, collected);
        for (int solved = 1; solved <= 30; ++solved) {
            SCOPED_TRACE(testing::Message() << "collected " << collected << ", solved " << solved);
            Config::Instance().GameData->GameIndex = solved;
            invitation->ShowIfConditionMeets();
            const bool due = !collected && (solved == 7 || solved == 14 || solved == 21);
            EXPECT_EQ(invitation->IsOpen(), due);
            // Closed again at once, so that an invitation from solve 7 isn't still open and
            // counted at solve 8.
            if (invitation->IsOpen()) invitation->Hide();
            Frames(20);
        }
    }
}

TEST_F(SideMenuTest, TheChannelRewardPaysOnceWhicheverWayItIsTakenAndHoweverOftenItIsTapped) {
    engine::Settings::Main().Set("youtube_url", "https://video.example.org/quibbo");
    struct Case {
        const char* name;
        std::function<void(SideMenuTest&)> take;
    };
    // The first case taps three times with two frames between, while the coins still fly; the
    // second takes the reward through the invitation and then tries the menu. Both must pay 100
    // coins in total, not 100 for each tap.
    const Case cases[] = {
        {"menu entry tapped three times during the flight",
         [](SideMenuTest& t) {
             for (int i = 0; i < 3; ++i) {
                 t.menu().Show();
                 t.menu().OnYoutubeClick();
                 t.Step(2);
             }
         }},
        {"invitation, then the menu entry",
         [](SideMenuTest& t) {
             // Seven is one of the counts at which the invitation opens, so its button can be
             // used.
             Config::Instance().GameData->GameIndex = 7;
             DialogManager::Instance->YoutubeDialog->ShowIfConditionMeets();
             DialogManager::Instance->YoutubeDialog->OnSubsClicked();
             t.menu().Show();
             t.menu().OnYoutubeClick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both marks of a collected reward are cleared, or the second case would start out as
        // already paid.
        Prefs().SetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false);
        local().Claims.erase(ledger::kChannel);  // the record's mark of the reward, too
        // Taken afresh for each case, since the balance and the list of opened pages carry over
        // from the first.
        const int before = local().CoinCount;
        const size_t opened = engine::System::OpenedURLs().size();
        c.take(*this);
        EXPECT_TRUE(GameScene::Instance->EarnCoinAnimPanel->TakesTouches());  // its coins fly
        // Credited and saved before the coins have flown.
        EXPECT_EQ(local().CoinCount, before + 100);
        EXPECT_EQ(StoredLocal().CoinCount, before + 100);
        EXPECT_TRUE(Prefs().GetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false));
        // The first case taps three times and the second twice, so two is the bound that fits
        // both.
        EXPECT_GE(engine::System::OpenedURLs().size(), opened + 2);  // the page opens at every tap
        EXPECT_EQ(engine::System::OpenedURLs().back(), "https://video.example.org/quibbo");
        // Long enough for the coins to land; the unchanged balance shows that their arrival
        // doesn't credit a second time.
        Frames(600);
        EXPECT_EQ(local().CoinCount, before + 100);
    }
    // One for each case, although the taps add up to five: the event goes with the payment and not
    // with the tap.
    EXPECT_EQ(EventCount("youtube_subscribe_click"), 2);
}

// Each case holds a menu handler as a member pointer and a check of what it should reach. The
// check must be false before the click and true after it, so the click alone can account for the
// change.
TEST_F(SideMenuTest, HomeStoreAndRestoreReachWhatTheyNameAndCloseTheMenu) {
    struct Case {
        const char* name;
        void (SlidePanel::*click)();
        std::function<bool()> reached;
    };
    // The checks look up GameScene::Instance when they run and keep no pointer, because every case
    // restarts the game and gets a new scene. Home is read from the puzzle scene's position: more
    // than half a unit off centre means it has moved away.
    const Case cases[] = {
        {"home", &SlidePanel::OnHomeClick,
         [] { return std::abs(GameScene::Instance->GetNode()->AnchoredPosition().x) > 0.5f; }},
        {"store", &SlidePanel::OnBuyCoinClick, [] { return GameScene::Instance->StorePanel->IsShowing(); }},
        {"restore", &SlidePanel::OnRestorePurchaseClick, [this] { return LogContains("RestorePurchases"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts over so that a moved scene or an open store from the case before can't satisfy or
        // disturb the next one.
        StopGame();
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        // Empties the log after the start, so a RestorePurchases line must come from the click.
        log.clear();
        menu().Show();
        Step(30);
        ASSERT_FALSE(c.reached());
        (menu().*c.click)();
        Step(60);
        EXPECT_TRUE(c.reached());
        EXPECT_FALSE(menu().IsOpen());
    }
}
