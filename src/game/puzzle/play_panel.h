#pragma once
// The body of the puzzle screen: the clue pictures with the category, the answer slots,
// the letter tray, the three hint buttons, the key bar, the hidden-chest icon and the
// free-coin button.
//
// Load lays them out for the current level in a fixed order: key bar, chest icon,
// free-coin button, pictures, slots, tray (the slots before the tray, because a restored
// tray puts tiles into slots by position).
//
// ShowAsSolved turns the screen into the solved view: gold slots, the tray folds away,
// the hint buttons fold flat, a word of praise and the coin reward pop up with the
// continue button (and, when a rewarded video is ready, the video offer). The solve's
// 3 coins are credited and saved with the solve itself (GameScene::PuzzleSolved), before
// the view shows; a watched video credits its bonus of 10 to 24 when it pays. Continue
// (or the video) then flies the coins to the top bar, which counts up to the balance,
// and the game goes on once the last one lands. Nothing is paid twice.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"
#include "game/ui/layout_kit.h"

namespace game {

class AnswerPanel;
class TrayPanel;
class EmojiPanel;
class KeyPanel;
class ChestPanel;
class FreeCoinPanel;
class MoreAppDialog;
class SupportDialog;

class PlayPanel : public engine::Component {
public:
    static constexpr int kBaseReward = 3;
    static constexpr int kBonusMin = 10;  // inclusive
    static constexpr int kBonusEnd = 25;  // exclusive
    static constexpr float kPopSeconds = 0.2f;
    static constexpr const char* kPraiseKeys[] = {"nice",     "good_job", "excellent", "wonderful",
                                                  "nice_job", "great",    "fantastic"};
    static constexpr engine::Color kContinueOnVideo = engine::Color::Rgb255(34, 34, 34);
    static constexpr engine::Color kContinuePlain = kit::kGold;

    engine::Text* CategoryLabel = nullptr;  // hidden during the solved view
    engine::Node* IdleCoinButton = nullptr;
    game::KeyPanel* KeyPanel = nullptr;
    game::ChestPanel* ChestPanel = nullptr;
    game::FreeCoinPanel* FreeCoinPanel = nullptr;
    game::EmojiPanel* EmojiPanel = nullptr;
    game::AnswerPanel* AnswerPanel = nullptr;
    game::TrayPanel* TrayPanel = nullptr;
    engine::Button* ExposeButton = nullptr;
    engine::Button* RemoveButton = nullptr;
    engine::Button* QuickSolveButton = nullptr;
    engine::Text* SolvedLabel = nullptr;
    engine::Node* SolvedCoinHolder = nullptr;
    engine::Text* SolvedCoinText = nullptr;
    engine::Image* SolvedCoinImage = nullptr;
    engine::Text* SolvedInfo = nullptr;  // rich text; <sprite=0> is the coin icon
    engine::Button* WatchVideoButton = nullptr;
    engine::Button* ContinueButton = nullptr;
    engine::Node* Overlay = nullptr;       // dims the screen behind a tutorial highlight
    engine::Node* TouchOverlay = nullptr;  // takes every touch during a tutorial highlight
    engine::ParticleBurst* PuzzleSolveParticle = nullptr;
    engine::ParticleBurst* WatchAdPariticle = nullptr;
    game::MoreAppDialog* MoreAppDialog = nullptr;
    game::SupportDialog* SupportDialog = nullptr;

    void Load();
    void ShowAsSolved();
    void OnContinueClick();
    void OnWatchVideoClick();

    // The hint buttons: each opens the puzzle screen's hint dialog for its hint.
    void OnExposeLetterClick();
    void OnRemoveLetterClick();
    void OnQuickSolveClick();

    // Tutorial highlights: the area is raised above the dimming layer, the touch blocker
    // above both; HighlightDisable hides both layers and puts every part back in the
    // layout's order.
    void HighlightEmojiPanel();
    void HighlightAnswerPanel();
    void HighlightTrayPanel();
    void HighlightHintPanel();
    void HighlightDisable();

    // The video offer line: every number 10 (not the digits of 100 or 2010) becomes the
    // coin icon and the bonus.
    static std::string OfferText(const std::string& text, int bonus);
    int RewardValue() const { return _rewardValue; }
    // A solved view is showing (from ShowAsSolved until its coins have landed).
    bool InSolvedView() const { return _inSolvedView; }

private:
    void AfterVideoWatchSuccess();
    void CoinRewardAnimation(int value);
    void Highlight(std::initializer_list<engine::Node*> area);
    void Pop(engine::Node* node, engine::Vector3 from);
    void KillSolvedTweens();
    void ResetSolvedView();

    int _rewardValue = 0;
    bool _videoListening = false;
    bool _inSolvedView = false;
    bool _paying = false;  // the reward of this solved view is on its way
    std::vector<engine::TweenPtr> _solvedTweens;
    // The children's order before the first highlight; empty while none is raised.
    std::vector<std::pair<engine::Node*, std::weak_ptr<void>>> _layoutOrder;
};

}  // namespace game
