// The coin counter and the top bar, the flying coins and the marker flight, on the real
// game's puzzle screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/flying_to.h"
#include "game/rewards/rewards_layout.h"
#include "game/rewards/store_panel.h"
#include "game/rewards/top_panel.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"
#include "game/ui/slide_panel.h"
#include "game_fixture.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

// The length of a simulated frame in seconds. Many tests look one frame before and one frame after
// a moment, so a longer step would blur those checks.
constexpr float kFrame = 0.01f;

// Runs on the fully started game and takes its panels from GameScene::Instance. Counter is the
// number shown on the bar and Balance the amount in LocalData; they are read separately because
// they may differ while coins are in the air.
class CoinTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A failed ASSERT leaves SetUp at once, and gtest then does not run the test body, so no
        // test works with unset pointers.
        ASSERT_TRUE(StartGame());
        game = GameScene::Instance;
        ASSERT_NE(game, nullptr);
        screen = game->GetNode();
        top = game->TopPanel;
        store = game->StorePanel;
        coins = game->EarnCoinAnimPanel;
        flyKey = game->FlyKey;
        slide = game->SlidePanel;
        ASSERT_TRUE(top && store && coins && flyKey && slide);
        top->UpdateCoinValue();
        ASSERT_NE(coins->TopPanelCoinTransform, nullptr);
    }

    // Scene frames of kFrame covering `seconds`.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }

    // Parses the text on the bar, so it sees what a player sees. std::stoi throws if the text does
    // not start with a number.
    int Counter() const { return std::stoi(top->CoinText->GetText()); }
    int Balance() const { return Config::Instance().LocalData->CoinCount; }
    // Worked out on each call instead of being stored, so it stays right if the target node moves.
    Vector2 Landing() const { return coins->TopPanelCoinTransform->WorldPosition(); }
    bool PanelShown() const { return coins->GetNode()->ActiveInHierarchy(); }

    // Brings the puzzle screen into view, as the play button does.
    void OpenPuzzleScreen() {
        // Leaves 0.4 s for the slide to end. The screen is in view at x = 0, which tests that tap
        // or hit-test by position depend on.
        WelcomeScene::Instance->PlayNow();
        Seconds(0.4f);
        ASSERT_FLOAT_EQ(screen->AnchoredPosition().x, 0);
    }
    // Taps a position, not the node itself, so whatever lies on top at that point gets the touch.
    // The tests of covering layers rely on this.
    void TapNode(engine::Node* node) { engine::Input::Tap(*scene, node->WorldRect().Center()); }

    GameScene* game = nullptr;
    engine::Node* screen = nullptr;
    TopPanel* top = nullptr;
    StorePanel* store = nullptr;
    EarnCoinAnimPanel* coins = nullptr;
    FlyingTo* flyKey = nullptr;
    SlidePanel* slide = nullptr;
    const Vector3 from{300, 500, 0};
};

// ---- flying coins ----------------------------------------------------------------------

TEST_F(CoinTest, EachCoinPopsUpOnItsOwnBeatAndTheLastOfFortyStartsAfter470) {
    struct Case {
        int count;
        float lastStart;  // 0.02 + 0.12 * (coins - 1)
    };
    // The fortieth coin waits for 39 beats: 0.02 + 0.12 * 39 = 4.70 s.
    for (const Case c : {Case{1, 0.02f}, Case{40, 4.70f}}) {
        SCOPED_TRACE(c.count);
        Seconds(1);  // earlier clinks over: the pool hands out its coins in order
        const int start = Counter();
        coins->Show(c.count, from);
        ASSERT_EQ(coins->CoinPool.size(), static_cast<size_t>(c.count));
        // The pool holds exactly as many coins as this case needs, the single coin of the first
        // case being reused in the second, so the back of the pool is the last coin to start.
        engine::Node* last = coins->CoinPool.back();
        EXPECT_EQ(last->WorldPosition(), from.XY());
        EXPECT_EQ(last->LocalScale(), Vector3(0, 0, 0));

        // Stops one frame before the start, and the two frames further down lead to one frame
        // after it. Rounding in the summed frame times therefore cannot decide the result.
        Seconds(c.lastStart - kFrame);
        EXPECT_EQ(last->LocalScale(), Vector3(0, 0, 0));
        EXPECT_EQ(last->WorldPosition(), from.XY());
        // The coin before the last started 0.12 s earlier, so it is already growing while the last
        // one still has scale zero.
        if (c.count > 1) {
            EXPECT_GT(coins->CoinPool[c.count - 2]->LocalScale().x, 0);
        }
        Seconds(2 * kFrame);
        EXPECT_GT(last->LocalScale().x, 0);
        EXPECT_EQ(last->WorldPosition(), from.XY());  // the pop comes first, then the flight

        // The clock is already one frame past the start, so after the pop and the flight it is one
        // frame past the landing.
        Seconds(EarnCoinAnimPanel::kPopSeconds + EarnCoinAnimPanel::kFlySeconds);
        EXPECT_EQ(last->WorldPosition(), Landing());
        EXPECT_EQ(last->LocalScale(), Vector3(1, 1, 1));
        EXPECT_EQ(Counter(), start + c.count);
        EXPECT_FALSE(PanelShown());
    }
}

// At most 40 coins fly. Of 120, 40 are counted one by one as they land, and the other 80 are added
// at the end.
TEST_F(CoinTest, LargeAmountFliesFortyAndAddsTheRestInTheEndStep) {
    const int start = Counter();
    std::vector<int> atSteps;
    std::vector<int> atEnd;
    // Both callbacks note the counter at the moment they run, which fixes the order: the counter
    // moves first, then the callback is called.
    coins->Show(
        120, from, [&] { atSteps.push_back(Counter()); }, [&] { atEnd.push_back(Counter()); });
    EXPECT_EQ(coins->CoinPool.size(), 40u);
    // The last landing comes at 0.02 + 4.68 + 0.35 = 5.05 s, and 0.1 s is added as a margin.
    Seconds(0.02f + 0.12f * 39 + 0.35f + 0.1f);

    ASSERT_EQ(atSteps.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(atSteps[i], start + i + 1) << i;
    ASSERT_EQ(atEnd.size(), 1u);
    EXPECT_EQ(atEnd[0], start + 120);
    EXPECT_EQ(Counter(), start + 120);
    EXPECT_FALSE(PanelShown());
}

TEST_F(CoinTest, NoCoinsStillEndsOnTheNextTweenUpdateWithBurstAndSound) {
    engine::AudioSource* whoosh = nullptr;
    for (const Sound& s : AudioManager::Instance->Sounds)
        if (s.Name == AudioManager::Names::CoinFly) whoosh = s.Source;
    ASSERT_NE(whoosh, nullptr);

    for (int count : {0, -5}) {
        SCOPED_TRACE(count);
        // The sound may still be playing from the previous count. Once it is stopped, IsPlaying
        // can only be true because of this Show.
        whoosh->Stop();
        const int start = Counter();
        int steps = 0, ends = 0;
        coins->Show(
            count, from, [&] { ++steps; },
            [&] {
                ++ends;
                EXPECT_TRUE(PanelShown());  // the layer goes after the end step
            });
        EXPECT_TRUE(PanelShown());
        // The end step must not run inside Show, so a caller can finish its own work before the
        // callback comes.
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(whoosh->IsPlaying());
        EXPECT_GT(coins->CoinRewardParticle->AliveCount(), 0);
        EXPECT_EQ(coins->CoinRewardParticle->GetNode()->WorldPosition(), from.XY());

        // Updates only the tweens, not the whole scene, so exactly one tween update lies between
        // Show and the end step.
        engine::TweenManager::Main().Update(kFrame, kFrame);
        EXPECT_EQ(ends, 1);
        // A negative count is treated like zero: no coin steps, no pooled coins and an unchanged
        // counter.
        EXPECT_EQ(steps, 0);
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(coins->CoinPool.empty());
        EXPECT_EQ(Counter(), start);
    }
}

TEST_F(CoinTest, CounterFollowsTheCoinsNotTheBalance) {
    // A reward is credited in its end step; a purchase is credited before its coins fly,
    // so its counter starts below the balance.
    for (bool creditedFirst : {false, true}) {
        SCOPED_TRACE(creditedFirst);
        Seconds(1);
        // Sets the counter to the balance, so both passes start with the two equal and any later
        // difference comes from this flight.
        top->UpdateCoinValue();
        const int shownAtStart = Counter();
        const int value = 5;
        // Puts the balance 5 ahead of the counter, which has to catch up coin by coin and not jump
        // to it.
        if (creditedFirst) Config::Instance().LocalData->CoinCount += value;
        const int balanceDuringFlight = Balance();

        int landed = 0;
        bool ended = false;
        coins->Show(
            value, from, [&] { ++landed; },
            [&] {
                ended = true;
                if (!creditedFirst) Config::Instance().LocalData->CoinCount += value;
            });
        // Five coins need 0.02 + 0.12 * 4 + 0.35 = 0.85 s. The limit of 200 frames is 2 s, so a
        // flight that never ends fails the test instead of hanging it.
        for (int frame = 0; frame < 200 && !ended; ++frame) {
            Frames(1, kFrame);
            // The end step may have credited the balance in this very frame, so the checks for the
            // time in flight no longer apply.
            if (ended) break;
            EXPECT_EQ(Counter(), shownAtStart + landed);
            EXPECT_EQ(Balance(), balanceDuringFlight);
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(landed, value);
        EXPECT_EQ(Counter(), shownAtStart + value);
        EXPECT_EQ(Counter(), Balance());
    }
}

TEST_F(CoinTest, OverlappingRewardsShareTheLayerAndThePool) {
    const int start = Counter();
    int stepsA = 0, stepsB = 0, endsA = 0, endsB = 0;
    // Ten coins take 0.02 + 0.12 * 9 + 0.35 = 1.45 s. The second reward starts at 0.6 s and so
    // ends at 2.05 s, which leaves a stretch where only its coins fly.
    coins->Show(
        10, from, [&] { ++stepsA; }, [&] { ++endsA; });
    Seconds(0.6f);
    // Each reward keeps its own callbacks: the steps and ends of one must not be counted for the
    // other.
    coins->Show(
        10, Vector3(100, 200, 0), [&] { ++stepsB; }, [&] { ++endsB; });
    EXPECT_EQ(coins->CoinPool.size(), 20u);  // the first reward's coins are all still out

    Seconds(0.9f);  // 1.5 s: the first reward has ended (at 1.45 s)
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(stepsA, 10);
    EXPECT_TRUE(PanelShown()) << "the second reward's coins still fly, in sight";
    EXPECT_EQ(endsB, 0);

    Seconds(0.6f);  // the second one ends at 2.05 s and takes the layer down
    EXPECT_EQ(stepsB, 10);
    EXPECT_EQ(endsB, 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(Counter(), start + 20);
    EXPECT_LE(coins->CoinPool.size(), 20u);
}

// The chest room's coins let taps through to the next chest; any other reward's coins
// take every touch, also while the chest room's fly.
TEST_F(CoinTest, TheLayerTakesTouchesWhileAFlightThatTakesThemRuns) {
    using Touches = EarnCoinAnimPanel::Touches;
    OpenPuzzleScreen();
    // True when the layer itself is the node hit at its centre. The layer can be shown without
    // this, and touches then reach what lies below it.
    const auto catches = [this] {
        return engine::Input::HitTest(*scene, coins->GetNode()->WorldRect().Center()) == coins->GetNode();
    };
    coins->Show(10, from, nullptr, nullptr, Touches::LET_THROUGH);
    Seconds(0.1f);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(catches());
    // Five coins take 0.85 s, so this flight ends before the ten that began 0.1 s earlier. The
    // layer has to stop taking touches at that point although it stays up.
    coins->Show(5, from);
    EXPECT_TRUE(catches());
    Seconds(1.0f);  // the five have landed (0.95 s), the ten fly on
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(catches());
    Seconds(1.0f);
    EXPECT_FALSE(PanelShown());
    // The setting belongs to a flight, not to the layer: after a flight that let touches through,
    // a plain Show takes them again.
    coins->Show(3, from);
    EXPECT_TRUE(catches());
}

TEST_F(CoinTest, LaterRewardsReuseThePoolAndItsCoinsStayVisible) {
    // Right after an end step the last coins' clinks are cut short by the closing layer;
    // a second later every clink is over. Either way the next reward makes no new coins.
    for (float gap : {0.0f, 1.0f}) {
        SCOPED_TRACE(gap);
        coins->Show(8, from);
        // Eight coins are done after 0.02 + 0.84 + 0.35 = 1.21 s, and one more frame makes sure
        // the end step has run.
        Seconds(0.02f + 0.12f * 7 + 0.35f + kFrame);
        ASSERT_FALSE(PanelShown());
        Seconds(gap);
        const size_t pool = coins->CoinPool.size();
        // Holds in both passes: the first Show makes the eight coins, and each later one finds
        // them free again.
        EXPECT_EQ(pool, 8u);

        int landed = 0;
        bool ended = false;
        coins->Show(
            8, from, [&] { ++landed; }, [&] { ended = true; });
        EXPECT_EQ(coins->CoinPool.size(), pool);
        for (int frame = 0; frame < 200 && !ended; ++frame) {
            Frames(1, kFrame);
            // The layer is hidden with the end step, so from then on its coins need not be
            // visible.
            if (ended) break;
            // A coin that has popped up and not landed yet is on screen.
            for (engine::Node* coin : coins->CoinPool)
                if (coin->LocalScale().x > 0 && coin->WorldPosition() != Landing()) {
                    EXPECT_TRUE(coin->ActiveInHierarchy()) << coin->WorldPosition().x;
                }
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(landed, 8);
        Seconds(1);
    }
}

TEST_F(CoinTest, LayerTakesEveryTouchWhileCoinsFly) {
    OpenPuzzleScreen();
    engine::Node* back = top->GetNode()->FindChild("BackButton");
    coins->Show(3, from);
    EXPECT_EQ(engine::Input::HitTest(*scene, screen->WorldRect().Center()), coins->GetNode());
    // The back button lies under the layer, so this tap must not start the slide to the welcome
    // screen.
    TapNode(back);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(screen->AnchoredPosition().x, 0);  // still on the puzzle screen

    // Waits for the length of a whole flight, 0.61 s, on top of the 0.3 s already gone, so the
    // layer is certain to be down.
    Seconds(0.02f + 0.12f * 2 + 0.35f);
    ASSERT_FALSE(PanelShown());
    EXPECT_NE(engine::Input::HitTest(*scene, back->WorldRect().Center()), coins->GetNode());
}

// ---- top bar -------------------------------------------------------------------------

TEST_F(CoinTest, LoadShowsTheBalanceTheLevelAndTheProgress) {
    struct Case {
        int solved;
        const char* level;
        float fill;
    };
    // Ten solved puzzles make a level: 25 solved means two full levels, so level 3 is shown with 5
    // of 10, a fill of 0.5. At exactly 10 the bar starts empty on level 2, and a negative number
    // is shown like 0.
    const Case cases[] = {{0, "1", 0}, {9, "1", 0.9f}, {10, "2", 0}, {25, "3", 0.5f}, {-3, "1", 0}};
    Config::Instance().GameData = std::make_unique<GameData>(LevelType::EN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        Config::Instance().GameData->GameIndex = c.solved;
        // The balance differs from case to case, so a text left over from the previous one cannot
        // pass.
        Config::Instance().LocalData->CoinCount = 1000 + c.solved;
        top->Load();
        EXPECT_EQ(top->CoinText->GetText(), std::to_string(1000 + c.solved));
        EXPECT_EQ(top->LevelText->GetText(), c.level);
        EXPECT_FLOAT_EQ(top->ProgressBar->GetFillAmount(), c.fill);
    }
    // This line comes from the case with -3, which is reported as well as shown as 0.
    EXPECT_TRUE(LogContains("negative"));
}

TEST_F(CoinTest, CounterAddsToWhatItShowsAndRecoversFromGarbage) {
    // The shown number and the balance differ on purpose, so the result tells which of them was
    // added to: 40 + 7 = 47, not 257.
    Config::Instance().LocalData->CoinCount = 250;
    top->CoinText->SetText("40");
    top->IncreaseCoinValue(7);
    EXPECT_EQ(top->CoinText->GetText(), "47");
    EXPECT_EQ(Balance(), 250);

    // Text that only starts with a number is not read as 12. The counter falls back to the
    // balance, 250 + 3 = 253, and logs the text it found.
    top->CoinText->SetText("12abc");
    top->IncreaseCoinValue(3);
    EXPECT_EQ(top->CoinText->GetText(), "253");
    EXPECT_TRUE(LogContains("12abc"));
}

TEST_F(CoinTest, BarButtonsDependOnTheStoreAndTheOverlay) {
    struct Case {
        const char* button;
        bool storeShowing;
        bool interactive;
        bool storeAfter;
        bool welcomeBack;
        bool menuOpened;
    };
    // The first two flags set the scene for the tap, and the last three say what must hold after
    // it. Where interactive is false, the tap must change nothing.
    const Case cases[] = {
        {"BackButton", true, true, false, false, false},  // closes only the store
        {"BackButton", false, true, false, true, false},  // back to the welcome screen
        {"CoinButton", true, true, true, false, false},   // the store is already there
        {"CoinButton", false, true, true, false, false},  // opens the store
        {"MenuButton", false, true, false, false, true},
        {"BackButton", false, false, false, false, false},  // the overlay takes the tap
        {"CoinButton", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.storeShowing ? " store" : "") + (c.interactive ? "" : " overlay"));
        // Every case starts from the welcome screen, so the end of the loop has to bring the game
        // back there.
        OpenPuzzleScreen();
        log.clear();
        if (c.storeShowing)
            store->Show();
        else
            store->Hide();
        // With false an overlay covers the bar's buttons, and it is this overlay that the tap
        // below then reaches.
        top->SetInteractive(c.interactive);

        TapNode(top->GetNode()->FindChild(c.button));
        Seconds(0.4f);
        EXPECT_EQ(store->IsShowing(), c.storeAfter);
        SlidePanel* menu = GameScene::Instance->SlidePanel;
        EXPECT_EQ(menu->IsOpen(), c.menuOpened);
        menu->Hide();
        engine::Node* welcome = WelcomeScene::Instance->GetNode();
        if (c.welcomeBack) {
            EXPECT_FLOAT_EQ(welcome->AnchoredPosition().x, 0);
            // A screen that has been slid away rests at x = 800.
            EXPECT_FLOAT_EQ(screen->AnchoredPosition().x, 800);
        } else {
            EXPECT_FLOAT_EQ(screen->AnchoredPosition().x, 0);
            EXPECT_NE(welcome->AnchoredPosition().x, 0);
        }
        store->Hide();
        top->SetInteractive(true);
        // Only needed when the tap left the puzzle screen in view; otherwise the welcome screen is
        // already back.
        if (!c.welcomeBack) game->ShowWelcomeScene(false);
        Seconds(0.4f);
        // The way back to the welcome screen brings an interstitial: closed, as a player does.
        if (engine::Node* close = scene->Find("HouseAds/Interstitial/Card/CloseButton");
            close && close->ActiveInHierarchy())
            TapNode(close);
        Seconds(0.4f);
    }
}

// ---- marker flight ---------------------------------------------------------------------

TEST_F(CoinTest, MarkerFliesOnTopArrivesAfterHalfASecondThenHidesAndCallsBack) {
    engine::Node* key = flyKey->GetNode();
    // A sibling added after the marker would be drawn over it, so the marker has to move itself to
    // the last place when it takes off.
    screen->AddChild("DrawnLater");
    const Vector3 to{600, 900, 0};
    int calls = 0;
    // The callback comes last: by then the marker has reached its target and is already hidden.
    flyKey->Animate(from, to, [&] {
        ++calls;
        EXPECT_FALSE(key->ActiveSelf());
        EXPECT_EQ(key->WorldPosition(), to.XY());
    });
    EXPECT_TRUE(key->ActiveInHierarchy());
    EXPECT_EQ(key->SiblingIndex(), static_cast<int>(screen->ChildCount()) - 1);
    EXPECT_EQ(key->WorldPosition(), from.XY());

    // Stops one frame short of the landing, and the two frames that follow carry the flight just
    // past it.
    Seconds(FlyingTo::kFlySeconds - kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_NE(key->WorldPosition(), to.XY());
    Seconds(2 * kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(key->ActiveSelf());
}

TEST_F(CoinTest, SecondMarkerFlightLandsTheFirstAtOnce) {
    engine::Node* key = flyKey->GetNode();
    std::vector<std::string> calls;
    flyKey->Animate(from, {600, 900, 0}, [&] { calls.push_back("first"); });
    Seconds(0.2f);
    // There is only one marker, so a new flight ends the running one first. The first callback
    // runs inside this call, before it returns, and so is not lost.
    flyKey->Animate({100, 100, 0}, {50, 50, 0}, [&] { calls.push_back("second"); });
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(key->ActiveSelf());
    EXPECT_EQ(key->WorldPosition(), Vector2(100, 100));
    Seconds(FlyingTo::kFlySeconds + kFrame);
    // By now the first flight's own time has passed too, so this also shows that its callback does
    // not run a second time.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(key->WorldPosition(), Vector2(50, 50));
    EXPECT_FALSE(key->ActiveSelf());
}

}  // namespace
