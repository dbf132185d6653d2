// The play screen of the real game: the clue pictures, the solved view and its coin
// reward, with a stand-in advertising service where a rewarded video is needed.
#include "game/puzzle/play_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "engine/io/record_file.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/emoji_load.h"
#include "game/puzzle/emoji_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game_fixture.h"

using namespace game;

namespace {

// Rewarded videos that are always ready; a shown one succeeds when `succeed` says so.
class VideoAds : public AdvertManager {
public:
    // When false, a shown video simply raises nothing; there is no separate failure event here.
    bool succeed = true;
    int shown = 0;
    bool HasRewardedVideo(const std::string&) override { return true; }
    // Success is raised inside the call, so whatever the play screen does on a reward has happened
    // by the time its click handler returns.
    void ShowRewardedVideo(const std::string&) override {
        ++shown;
        if (succeed) OnRewardedVideoSuccess.Raise();
    }
};

class PlayPanelTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartGame());
        OpenPuzzle();
        play = GameScene::Instance->PlayPanel;
        ASSERT_NE(play, nullptr);
    }

    int Balance() const { return Config::Instance().LocalData->CoinCount; }
    int GameIndex() const { return Config::Instance().GameData->GameIndex; }
    // Decodes the record from disk instead of asking the running game, which proves that a balance
    // was saved and not just changed in memory. A missing or undecodable file gives -1, which no
    // expected balance equals.
    int StoredBalance() const {
        auto bytes = engine::ReadRecordFile(dataDir->File(LocalData::kFileName));
        auto stored = bytes ? DecodeRecord(*bytes, LocalData{}) : std::nullopt;
        return stored ? stored->CoinCount : -1;
    }

    // Taps the answer's tiles in order, as a player would, and lets them land.
    void Solve() {
        // For each slot, takes the first tile with its letter that hasn't moved yet. A tapped tile
        // counts as moved, so an answer with a repeated letter uses a different tile each time.
        for (HolderTile* slot : play->AnswerPanel->HolderList())
            for (LetterTile* tile : play->TrayPanel->Tiles())
                if (!tile->Moved() && tile->Letter() == slot->Letter()) {
                    tile->OnButtonClick();
                    break;
                }
        Frames(40);
        ASSERT_TRUE(play->InSolvedView());
    }

    // A video-ready advertising service in place of the game's.
    VideoAds* GetAdsStandIn() {
        // The new component takes over the static instance, which the next line confirms. Tests
        // call this before solving, because the solved view decides then whether to offer a video.
        auto* ads = scene->Root()->AddChild("VideoAds")->AddComponent<VideoAds>();
        EXPECT_EQ(AdvertManager::Instance, ads);
        return ads;
    }

    // Until the coins have landed (they fly one every 0.12 s) and the next level is in.
    void LetCoinsLand() { Frames(240); }

    PlayPanel* play = nullptr;
};

TEST(EmojiPanelCells, PicturesShareTheWidthWithTenUnitGapsAndStayAtMost160) {
    struct Case {
        int count;
        // The side is the width less the gaps, divided by the count: (600 - 4 * 10) / 5 = 112 and
        // (600 - 3 * 10) / 4 = 142.5. Three pictures would get about 193 and are held at 160, and
        // a count of zero gives 160 as well.
        float width, side;
    } cases[] = {{3, 600, 160}, {5, 600, 112}, {4, 600, 142.5f}, {1, 100, 100}, {0, 600, 160}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(EmojiPanel::CellSide(c.count, c.width), c.side) << c.count;
}

TEST_F(PlayPanelTest, LoadShowsTheLevelsPicturesAndCategory) {
    const Level level = Config::Instance().CurrentLevel();
    int shown = 0;
    // A place that is switched on adds 1, so the sum is the number of visible pictures; places the
    // level doesn't need must be off.
    for (engine::Node* place : play->EmojiPanel->Emojis) shown += place->ActiveSelf();
    EXPECT_EQ(shown, static_cast<int>(level.images.size()));
    EXPECT_EQ(play->EmojiPanel->Emojis[0]->GetComponent<engine::Image>()->GetSprite(),
              "Emojis/" + level.images[0] + ".webp");
    EXPECT_EQ(play->CategoryLabel->GetText(), level.category);
    // Calculated from the layout's real width, so the check holds whatever size the panel has on
    // screen.
    const float side =
        EmojiPanel::CellSide(static_cast<int>(level.images.size()), play->EmojiPanel->Layout->GetNode()->Size().x);
    EXPECT_FLOAT_EQ(play->EmojiPanel->Layout->cellSize.x, side);
}

TEST_F(PlayPanelTest, AMissingPictureShowsAPlaceholderAndIsLoggedOnce) {
    engine::Node* place = play->EmojiPanel->Emojis[0];
    auto* loader = place->GetComponent<EmojiLoad>();
    // The repeated name must give one log line, not two. The last name points out of the picture
    // folder at another game file and must be refused and logged like a missing picture.
    for (const char* name : {"fffff-not-there", "fffff-not-there", "../levels/EN"}) loader->Load(name);
    auto* image = place->GetComponent<engine::Image>();
    EXPECT_EQ(image->GetSprite(), "");
    EXPECT_EQ(LogCount("fffff-not-there"), 1);
    EXPECT_TRUE(LogContains("../levels/EN"));
}

TEST_F(PlayPanelTest, TheSolvePaysThreeAtOnceAndContinueFliesThemThenTheNextLevelLoads) {
    const int before = Balance();
    const std::string firstAnswer = Config::Instance().CurrentLevel().answer;
    Solve();
    EXPECT_FALSE(play->CategoryLabel->GetNode()->ActiveSelf());
    EXPECT_TRUE(play->ContinueButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(play->WatchVideoButton->GetNode()->ActiveSelf());
    EXPECT_EQ(play->ContinueButton->GetNode()->AnchoredPosition(), engine::Vector2(0, 140));
    EXPECT_NE(play->SolvedLabel->GetText(), "");

    // Credited and saved with the solve; the counter still shows the old balance.
    EXPECT_EQ(Balance(), before + 3);
    // Saved before Continue is pressed, so a player who leaves on the solved view keeps the three
    // coins.
    EXPECT_EQ(StoredBalance(), before + 3);
    engine::Text* counter = GameScene::Instance->TopPanel->CoinText;
    EXPECT_EQ(counter->GetText(), std::to_string(before));

    play->OnContinueClick();
    // A second press in the same solved view must neither pay again nor skip a level; the balance
    // and the level index of 1 below would show either.
    play->OnContinueClick();
    EXPECT_FALSE(play->ContinueButton->GetNode()->ActiveSelf());
    LetCoinsLand();
    EXPECT_EQ(Balance(), before + 3);
    // The counter catches up only once the coins have landed, though the balance itself hasn't
    // changed since the solve.
    EXPECT_EQ(counter->GetText(), std::to_string(before + 3));
    EXPECT_EQ(GameIndex(), 1);
    EXPECT_NE(Config::Instance().CurrentLevel().answer, firstAnswer);
    EXPECT_FALSE(play->InSolvedView());
    EXPECT_TRUE(play->CategoryLabel->GetNode()->ActiveSelf());
    EXPECT_EQ(play->ExposeButton->GetNode()->LocalScale(), engine::Vector3(1, 1, 1));
}

// A 10 counts only when no digit touches it. Letters may, so "x10x" changes, while 100, 2010 and
// 1010 stay as they are. Each match becomes the icon tag followed by the bonus, and a text without
// a match is returned unchanged.
TEST(PlayPanelOffer, EveryTenBecomesTheCoinIconAndTheBonus) {
    EXPECT_EQ(PlayPanel::OfferText("Watch a video for 10 more, 10 times", 17),
              "Watch a video for <sprite=0>17 more, <sprite=0>17 times");
    EXPECT_EQ(PlayPanel::OfferText("no number", 12), "no number");
    EXPECT_EQ(PlayPanel::OfferText("10 of 100 since 2010, 10", 15), "<sprite=0>15 of 100 since 2010, <sprite=0>15");
    EXPECT_EQ(PlayPanel::OfferText("x10x 1010", 11), "x<sprite=0>11x 1010");
}

TEST_F(PlayPanelTest, AWatchedVideoPaysTheBonusPlusThree) {
    auto* ads = GetAdsStandIn();
    const int before = Balance();
    Solve();
    const int bonus = play->RewardValue();
    // The bonus varies, so the test checks its range of 10 to 24 here and uses the actual value
    // from then on.
    EXPECT_GE(bonus, 10);
    EXPECT_LE(bonus, 24);
    EXPECT_TRUE(play->WatchVideoButton->GetNode()->ActiveSelf());
    EXPECT_TRUE(play->SolvedInfo->GetNode()->ActiveSelf());
    EXPECT_NE(play->SolvedInfo->GetText().find("<sprite=0>" + std::to_string(bonus)), std::string::npos);
    // With a video on offer Continue moves down from height 140 to 0 and takes its other colour.
    EXPECT_EQ(play->ContinueButton->GetNode()->AnchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(play->ContinueButton->GetNode()->GetComponent<engine::Image>()->GetColor(), PlayPanel::kContinueOnVideo);

    EXPECT_EQ(StoredBalance(), before + 3);
    play->OnWatchVideoClick();
    EXPECT_EQ(ads->shown, 1);
    // The bonus comes on top of the three coins already saved with the solve: a bonus of 17 makes
    // 20 in total.
    EXPECT_EQ(StoredBalance(), before + bonus + 3) << "the bonus is saved when the video pays";
    play->OnContinueClick();  // gone with the video's flight; pays nothing more
    // A second success after the reward was paid must not pay the bonus again.
    ads->OnRewardedVideoSuccess.Raise();
    LetCoinsLand();
    EXPECT_EQ(Balance(), before + bonus + 3);
}

TEST_F(PlayPanelTest, AFailedVideoThenContinuePaysThreeOnceAndALaterVideoPaysNothing) {
    auto* ads = GetAdsStandIn();
    ads->succeed = false;
    const int before = Balance();
    Solve();
    play->OnWatchVideoClick();
    // A failed video leaves the offer in place, so another press shows another video, and neither
    // of them pays.
    play->OnWatchVideoClick();
    EXPECT_EQ(ads->shown, 2);
    play->OnContinueClick();
    play->OnContinueClick();  // the button is gone; a second call pays nothing
    LetCoinsLand();
    EXPECT_EQ(Balance(), before + 3);

    // The play screen must have stopped waiting for a reward once Continue was pressed, or a video
    // watched for something else would pay this bonus too.
    ads->OnRewardedVideoSuccess.Raise();  // a video elsewhere in the game
    LetCoinsLand();
    EXPECT_EQ(Balance(), before + 3);
}

}  // namespace

namespace {

// Names of the last `n` children of a node, in drawing order.
std::vector<std::string> LastChildren(const engine::Node* node, size_t n) {
    // Later children are drawn over earlier ones, so the end of the list is what lies on top. `n`
    // must not exceed the number of children, because the unsigned subtraction would wrap around.
    std::vector<std::string> names;
    for (size_t i = node->ChildCount() - n; i < node->ChildCount(); ++i) names.push_back(node->Child(i)->Name());
    return names;
}

TEST_F(PlayPanelTest, HighlightsRaiseTheAreaBetweenTheDimmerAndTheTouchBlocker) {
    engine::Node* panel = play->GetNode();
    // The complete order is taken before any highlight, for comparison at the end.
    std::vector<std::string> layout = LastChildren(panel, panel->ChildCount());
    play->HighlightTrayPanel();
    EXPECT_EQ(LastChildren(panel, 3), (std::vector<std::string>{"Overlay", "TrayPanel", "TouchOverlay"}));
    EXPECT_TRUE(play->Overlay->ActiveSelf());
    // A tile of the highlighted tray is seen but cannot be tapped.
    engine::Node* tile = play->TrayPanel->Tiles()[0]->GetNode();
    // The touch blocker lies above the raised tray, so it receives the tap in place of the tile.
    EXPECT_EQ(engine::Input::HitTest(*scene, tile->WorldRect().Center()), play->TouchOverlay);

    // Called while the tray is still highlighted. The tray is missing from the last five names, so
    // switching highlights puts the earlier area back below the dimmer.
    play->HighlightHintPanel();
    EXPECT_EQ(LastChildren(panel, 5), (std::vector<std::string>{"Overlay", "ExposeButton", "RemoveButton",
                                                                "QuickSolveButton", "TouchOverlay"}));

    play->HighlightDisable();
    EXPECT_FALSE(play->Overlay->ActiveSelf());
    EXPECT_FALSE(play->TouchOverlay->ActiveSelf());
    // Every part is back where the layout put it (the clue card's buttons above the card).
    EXPECT_EQ(LastChildren(panel, panel->ChildCount()), layout);
    // With the blocker off, the same point reaches the tile again.
    EXPECT_EQ(engine::Input::HitTest(*scene, tile->WorldRect().Center()), tile);
}

}  // namespace
