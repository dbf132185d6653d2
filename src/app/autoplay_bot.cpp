/*
 * Plays the game one frame at a time, keeping no plan: each tap is worked out afresh from what the
 * scene shows. Frame first updates the counters, then tests whether the run is over, then waits
 * out the pause after the last tap, and only then picks a single target by a fixed order of
 * screens. Taps go through TapNode, whose result flows back up to Frame and resets the idle clock;
 * when that clock passes its limit, the run ends as stuck. Finish turns the counters and the
 * game's saved state into the outcome.
 */
#include "app/autoplay_bot.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/input.h"
#include "game/boot/welcome_scene.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/puzzle/tutorial_panel.h"
#include "game/rewards/chest.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/rewards/single_chest_panel.h"
#include "game/services/advert_manager.h"
#include "game/state/config.h"

namespace app {

namespace {

// Climbs from the node through its parents, so a node counts as within itself. A null node gives
// false, which makes a hit test that found nothing count as a miss.
bool Within(const engine::Node* node, const engine::Node* ancestor) {
    for (; node; node = node->Parent())
        if (node == ancestor) return true;
    return false;
}

// A screen has finished sliding in and is the one in view.
bool Settled(const engine::Component* screen) {
    // Half a unit of slack lets a slide that stops at, say, 0.2 pass, while a screen still at 300
    // does not. A null screen is never settled, so callers may pass an instance that does not
    // exist yet.
    return screen && screen->GetNode()->ActiveInHierarchy() &&
           std::fabs(screen->GetNode()->AnchoredPosition().x) < 0.5f;
}

bool Shows(const engine::Node* node) { return node && node->ActiveInHierarchy(); }

// stoi reads the leading number and ignores what follows, so "50 coins" gives 50. It throws when
// the text does not start with a number or the number is too large, and both then count as 0.
int Number(const engine::Text* text) {
    if (!text) return 0;
    try {
        return std::stoi(text->GetText());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// True only when a tap was really sent. A null, inactive or covered node is refused without a
// pause, so the caller may pass the result of a lookup directly and simply tries again next frame.
bool AutoplayBot::TapNode(engine::Scene& scene, engine::Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    // The centre is the only point tried: a node whose middle is covered is refused even if its
    // edges are free. A hit on a child, such as a button's label, still counts as the node.
    const engine::Vector2 at = node->WorldRect().Center();
    // Only what the player could touch: the topmost thing under the point is the target.
    if (!Within(engine::Input::HitTest(scene, at), node)) return false;
    engine::Input::Tap(scene, at);
    _pause = kTapPause;
    return true;
}

// Makes at most one tap towards the answer and tells whether it did. Frame has already checked
// that the play, answer and tray panels exist, so they are used here without a test.
bool AutoplayBot::PlayPuzzle(engine::Scene& scene) {
    game::GameScene* puzzle = game::GameScene::Instance;
    game::PlayPanel* play = puzzle->PlayPanel;
    if (play->InSolvedView()) {
        // Wait until the continue button has popped up fully, as a player would.
        engine::Node* next = play->ContinueButton ? play->ContinueButton->GetNode() : nullptr;
        if (next && next->ActiveInHierarchy() && next->LocalScale().x > 0.99f) return TapNode(scene, next);
        return false;
    }
    // The puzzle is solved but its solved view is not up yet, so there is nothing to tap for now.
    if (puzzle->IsPuzzleSolved()) return false;

    // The leftmost slot that is empty or holds a wrong tile decides the next tap.
    const auto& slots = play->AnswerPanel->HolderList();
    // For the answer CAT with C placed and the second slot empty, the first slot is passed over
    // and the second asks for an A. The scan starts over on every call, so nothing has to be
    // remembered between taps.
    for (game::HolderTile* slot : slots) {
        game::LetterTile* sitting = slot->GetLetterTile();
        if (sitting && sitting->Letter() == slot->Letter()) continue;
        if (sitting) return TapNode(scene, sitting->GetNode());  // take the wrong one out
        // Tiles are matched by letter alone, so with two equal letters the first free one in the
        // tray is taken. Moved or hidden tiles are passed over.
        for (game::LetterTile* tile : play->TrayPanel->Tiles())
            if (!tile->Moved() && tile->Visible() && tile->Letter() == slot->Letter())
                return TapNode(scene, tile->GetNode());
        // No free tile carries this letter at the moment. Later slots are not tried; the idle
        // clock goes on running.
        return false;
    }
    return false;
}

// Works on changes, not states: a screen is counted in the frame it appears and not again until it
// has been seen gone. It has to run every frame, or a screen that closes and reopens between two
// looks would count once.
void AutoplayBot::Observe() {
    game::GameScene* puzzle = game::GameScene::Instance;
    if (!puzzle) return;
    // Seen over four frames as hidden, shown, shown, hidden, a screen adds 1 to its count.
    auto seen = [](bool now, bool& was, int& count) {
        if (now && !was) ++count;
        was = now;
    };
    seen(puzzle->LevelUpPanel && puzzle->LevelUpPanel->IsShowing(), _inLevelUp, _levelUps);
    seen(puzzle->ChestRoomPanel && puzzle->ChestRoomPanel->IsShowing(), _inChestRoom, _chestRooms);
    seen(Shows(puzzle->GetNode()->FindChild("SingleChestPanel")), _inHiddenChest, _hiddenChests);

    game::RollCoinPanel* roll = puzzle->RollCoinPanel;
    // The roll pays while its panel and the flying coins are both on show; the coin animation
    // alone also serves other rewards.
    const bool paying =
        roll && Shows(roll->GetNode()) && puzzle->EarnCoinAnimPanel && Shows(puzzle->EarnCoinAnimPanel->GetNode());
    if (paying && !_rollPaying) {
        // The lit gift is the one that won.
        for (game::GiftPanel* gift : roll->GiftPanels)
            if (gift->SelectionAlpha() > 0.99f) _rewardCoins += Number(gift->CoinValueText);
    }
    // Cleared once the coins are gone, so the next roll is added up again.
    _rollPaying = paying;
}

// The order of the tests decides which screen is dealt with when several are up. True means a
// screen holds the game, even if nothing could be tapped yet, and keeps Frame from playing tiles
// beneath it. acted is written only where a tap is tried.
bool AutoplayBot::BetweenPuzzles(engine::Scene& scene, bool& acted) {
    game::GameScene* puzzle = game::GameScene::Instance;
    // Nothing can be tapped while coins fly.
    if (puzzle->EarnCoinAnimPanel && Shows(puzzle->EarnCoinAnimPanel->GetNode())) return true;

    // The video channel's invitation is declined.
    if (engine::Node* invitation = scene.Find("Dialogs/YoutubeDialog"); Shows(invitation)) {
        acted = TapNode(scene, invitation->Find("Body/CloseButton"));
        return true;
    }
    if (game::LevelUpPanel* levelUp = puzzle->LevelUpPanel; levelUp && levelUp->IsShowing()) {
        acted = TapNode(scene, levelUp->RewardedButton);
        return true;
    }
    if (game::RollCoinPanel* roll = puzzle->RollCoinPanel; roll && Shows(roll->GetNode())) {
        // Until the button shows, the roll is still running: the bot waits, and acted stays false.
        if (Shows(roll->ContinueButton)) acted = TapNode(scene, roll->ContinueButton);
        return true;
    }
    if (game::ChestRoomPanel* room = puzzle->ChestRoomPanel; room && room->IsShowing()) {
        // This offer is tested before the chests, so once it shows the bot leaves and opens no
        // more.
        if (Shows(room->MoreKeysGO)) {
            acted = TapNode(scene, room->MoreKeysGO->FindChild("LeaveButton"));
            return true;
        }
        // One chest per call: the loop stops at the first that can be opened, whether or not the
        // tap went through, and the pause separates it from the next.
        for (game::Chest* chest : room->ChestArray) {
            if (!chest->IsInteractable()) continue;
            acted = TapNode(scene, chest->CloseImage->GetNode());
            // Added only for a tap that was sent, so a covered chest tried over several frames is
            // not counted repeatedly. The amount is read straight after the tap, so it depends on
            // the text the chest holds at that moment.
            if (acted) _rewardCoins += Number(chest->CoinText);
            break;
        }
        return true;
    }
    if (engine::Node* hidden = puzzle->GetNode()->FindChild("SingleChestPanel"); Shows(hidden)) {
        acted = TapNode(scene, hidden->FindChild("CloseButton"));
        return true;
    }
    return false;
}

namespace {
// The accept button of the consent panel on screen, if one is.
engine::Node* ConsentAcceptButton(engine::Scene& scene) {
    // The paths are spelled out in full, so renaming or moving these nodes in the scene makes the
    // bot miss the panel and end as stuck.
    for (const char* path : {"PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton",
                             "PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton"}) {
        engine::Node* button = scene.Find(path);
        if (button && button->ActiveInHierarchy()) return button;
    }
    return nullptr;
}

// The card of the tutorial step on show, if one is.
engine::Node* TutorialCard(game::GameScene* puzzle) {
    if (!puzzle || !puzzle->TutorialPanel || !puzzle->TutorialPanel->GetNode()->ActiveInHierarchy()) return nullptr;
    // The first active step wins; steps that are null are passed over.
    for (engine::Node* step : {puzzle->TutorialPanel->Step1, puzzle->TutorialPanel->Step2, puzzle->TutorialPanel->Step3,
                               puzzle->TutorialPanel->Step4})
        if (step && step->ActiveInHierarchy()) return step->FindChild("Card");
    return nullptr;
}
}  // namespace

std::optional<AutoplayOutcome> AutoplayBot::Frame(engine::Scene& scene, float dt) {
    ++_frames;
    _seconds += dt;
    game::GameScene* puzzle = game::GameScene::Instance;
    game::WelcomeScene* welcome = game::WelcomeScene::Instance;

    // Done before the pause is looked at, so screens that come up while the bot waits are counted
    // too.
    Observe();
    if (puzzle) {
        // Only the change from unsolved to solved counts, since the puzzle stays solved for many
        // frames.
        const bool solved = puzzle->IsPuzzleSolved();
        if (solved && !_wasSolved) ++_solved;
        _wasSolved = solved;
    }
    const bool coinsLanded = !(puzzle && puzzle->PlayPanel && puzzle->PlayPanel->InSolvedView());
    // With a target of 0 the count is met at once, so the run also waits for a settled screen;
    // that way it still shows that the game started.
    if (_solved >= _target && coinsLanded && (_solved > 0 || Settled(welcome) || Settled(puzzle)))
        return Finish("done");
    if (puzzle && Settled(puzzle) && puzzle->EndLevelPanel && puzzle->EndLevelPanel->ActiveInHierarchy())
        return Finish("end_of_pack");

    // The idle clock stands still during the pause. At 60 frames a second, 0.3 seconds is about 18
    // frames without a tap.
    if (_pause > 0) {
        _pause -= dt;
        return std::nullopt;
    }
    // Stays false when no branch finds a target, which is what lets the idle clock grow.
    bool acted = false;
    engine::Node* ads = scene.Root()->FindChild("HouseAds");
    engine::Node* interstitial = ads ? ads->Find("Interstitial/Card/CloseButton") : nullptr;
    engine::Node* consent = ConsentAcceptButton(scene);
    if (interstitial && interstitial->ActiveInHierarchy()) {
        // An interstitial covers everything: closed like a player skips it.
        acted = TapNode(scene, interstitial);
    } else if (consent) {
        // A first start asks for consent: the bot accepts, as most players do.
        acted = TapNode(scene, consent);
    } else if (engine::Node* card = TutorialCard(puzzle)) {
        // The first puzzle explains the screen: the bot reads on, step by step.
        acted = TapNode(scene, card);
    } else if (puzzle && Settled(puzzle) && puzzle->PlayPanel && puzzle->PlayPanel->AnswerPanel &&
               puzzle->PlayPanel->TrayPanel) {
        // Reward screens come first; tiles are played only when none is showing.
        if (!BetweenPuzzles(scene, acted)) acted = PlayPuzzle(scene);
    } else if (Settled(welcome)) {
        acted = TapNode(scene, welcome->GetNode()->FindChild("PlayButton"));
    }
    // Any tap sent starts the clock again, so a bot that keeps tapping is not called stuck, even
    // if its taps lead nowhere.
    _idle = acted ? 0 : _idle + dt;
    if (_idle > kStuckSeconds) return Finish("stuck");  // no screen lets the bot go on
    return std::nullopt;
}

AutoplayOutcome AutoplayBot::Finish(const char* stopped) const {
    const game::Config& config = game::Config::Instance();
    // The ordered type keeps the keys in the order they are set here, so the line reads the same
    // way in every run.
    nlohmann::ordered_json summary;
    summary["solved"] = _solved;
    // Falls back to the configured level type when no game data is loaded; the other figures fall
    // back to 0 in the same way.
    summary["pack"] = game::LevelTypeName(config.GameData ? config.GameData->LevelType : config.CurrentLevelType);
    summary["game_index"] = config.GameData ? config.GameData->GameIndex : 0;
    summary["coins"] = config.LocalData ? config.LocalData->CoinCount : 0;
    summary["level_ups"] = _levelUps;
    summary["chest_rooms"] = _chestRooms;
    summary["hidden_chests"] = _hiddenChests;
    summary["reward_coins"] = _rewardCoins;
    // Rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35.
    summary["sim_seconds"] = std::round(_seconds * 100) / 100;
    summary["frames"] = _frames;
    summary["interstitials"] = game::AdvertManager::Instance ? game::AdvertManager::Instance->InterstitialsShown() : 0;
    summary["stopped"] = stopped;
    AutoplayOutcome outcome{summary.dump(), ""};
    // "done" is given only once the target is met, so this is reached by a stuck run: 3 solved of
    // 5 gives "solved 3 of 5 puzzles" and the reason.
    if (_solved < _target && std::string(stopped) != "end_of_pack")
        outcome.shortfall = "solved " + std::to_string(_solved) + " of " + std::to_string(_target) +
                            " puzzles: no screen let it go on for " + std::to_string(static_cast<int>(kStuckSeconds)) +
                            " seconds";
    return outcome;
}

}  // namespace app
