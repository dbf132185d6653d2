/*
 * Turns the puzzle screen from play to its solved view and back, and runs the hint buttons and the
 * tutorial highlights. ShowAsSolved opens the view; a continue tap or a paid video then leads to
 * CoinRewardAnimation, whose end callback restores the playing screen and calls LevelUpCheck. The
 * flags _inSolvedView, _paying and _videoListening guard these steps, so a second tap or a late
 * video success pays nothing more. Load clears this state before the child panels load. Highlight
 * and HighlightDisable work as a pair through the child order saved in _layoutOrder.
 */
#include "game/puzzle/play_panel.h"

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/emoji_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/hint_dialog.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/chest_panel.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/free_coin_panel.h"
#include "game/rewards/key_panel.h"
#include "game/services/advert_manager.h"
#include "game/state/coin_balance.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

namespace {

// Also false while there is no advert manager, so a true result lets the caller use
// AdvertManager::Instance without its own check.
bool HasVideo(const std::string& placement) {
    return AdvertManager::Instance && AdvertManager::Instance->HasRewardedVideo(placement);
}

// A null node is skipped, which lets the lists below include parts the layout did not set.
void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

// Maps a null component to a null node, so the result can go straight to SetActive, Pop or
// Highlight.
template <class T>
engine::Node* NodeOf(T* component) {
    return component ? component->GetNode() : nullptr;
}

// The face is the Image on the button's own node. Labels are looked for among its direct children
// only, and an icon image there keeps its colour.
void SetButtonLook(engine::Button* button, engine::Color face, engine::Color label) {
    if (!button) return;
    if (auto* image = button->GetNode()->GetComponent<engine::Image>()) image->SetColor(face);
    for (size_t i = 0; i < button->GetNode()->ChildCount(); ++i)
        if (auto* text = button->GetNode()->Child(i)->GetComponent<engine::Text>()) text->SetColor(label);
}

}  // namespace

// One pass over the input; inserted text is not scanned again, so a bonus of 10 is not replaced
// twice. With bonus 17, "10 or 100" becomes "<sprite=0>17 or 100".
std::string PlayPanel::OfferText(const std::string& text, int bonus) {
    const std::string with = "<sprite=0>" + std::to_string(bonus);
    std::string out;
    // A position past the end counts as no digit, so a 10 that closes the text still matches.
    auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    for (size_t i = 0; i < text.size();) {
        // Only the number 10 itself, not the digits of 100 or 2010.
        if (text.compare(i, 2, "10") == 0 && !(i > 0 && digit(i - 1)) && !digit(i + 2)) {
            out += with;
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The solved view is reset first, so the panels load into the playing screen with no old tween or
// video listener still active.
void PlayPanel::Load() {
    ResetSolvedView();
    if (KeyPanel) KeyPanel->Load();
    if (ChestPanel) ChestPanel->Load();
    if (FreeCoinPanel) FreeCoinPanel->Load();
    if (EmojiPanel) EmojiPanel->Load();
    if (AnswerPanel) AnswerPanel->Load();
    if (TrayPanel) TrayPanel->Load();
}

// A level loaded while a solved view still shows (a language switch, say) starts from
// the playing screen.
void PlayPanel::ResetSolvedView() {
    // The tweens go first: one still running would write its own scale over the values set below.
    KillSolvedTweens();
    if (_videoListening && AdvertManager::Instance) AdvertManager::Instance->OnRewardedVideoSuccess.RemoveAll(this);
    _videoListening = false;
    _inSolvedView = false;
    _paying = false;
    SetActive(NodeOf(CategoryLabel), true);
    // ShowAsSolved folds these buttons to scale (1, 0, 0) but leaves them active, so restoring the
    // scale is enough to bring them back.
    for (engine::Button* hint : {ExposeButton, RemoveButton, QuickSolveButton})
        if (hint) hint->GetNode()->SetLocalScale({1, 1, 1});
    for (engine::Node* node :
         {NodeOf(SolvedLabel), SolvedCoinHolder, NodeOf(SolvedInfo), NodeOf(WatchVideoButton), NodeOf(ContinueButton)})
        SetActive(node, false);
}

void PlayPanel::KillSolvedTweens() {
    // The list is moved out before the loop, so the member is already empty if a Kill leads back
    // into code that changes it.
    auto running = std::move(_solvedTweens);
    _solvedTweens.clear();
    for (auto& t : running) t->Kill(false);
}

// Shows the node and grows it to full scale. From (0, 0, 0) it swells out of a point; from (1, 0,
// 0) it unfolds in height at full width. The tween joins _solvedTweens so that a reload can stop
// it.
void PlayPanel::Pop(engine::Node* node, engine::Vector3 from) {
    if (!node) return;
    node->SetActive(true);
    node->SetLocalScale(from);
    auto t =
        engine::Tweens::To([node] { return node->LocalScale(); }, [node](engine::Vector3 s) { node->SetLocalScale(s); },
                           engine::Vector3(1, 1, 1), kPopSeconds);
    t->SetTarget(node);
    _solvedTweens.push_back(t);
}

void PlayPanel::ShowAsSolved() {
    KillSolvedTweens();
    _inSolvedView = true;
    _paying = false;
    SetActive(NodeOf(CategoryLabel), false);
    if (AnswerPanel) AnswerPanel->SetAsSolved();
    if (TrayPanel) TrayPanel->HideWithAnimation();
    for (engine::Button* hint : {ExposeButton, RemoveButton, QuickSolveButton}) {
        if (!hint) continue;
        engine::Node* n = hint->GetNode();
        auto t = engine::Tweens::To([n] { return n->LocalScale(); }, [n](engine::Vector3 s) { n->SetLocalScale(s); },
                                    engine::Vector3(1, 0, 0), kPopSeconds);
        t->SetTarget(n);
        _solvedTweens.push_back(t);
    }

    // The upper bound is excluded, so seven keys give an index from 0 to 6.
    const int praise = engine::Random::Main().IntExclusive(0, static_cast<int>(std::size(kPraiseKeys)));
    if (SolvedLabel) {
        SolvedLabel->SetText(Localized(kPraiseKeys[praise]));
        Pop(SolvedLabel->GetNode(), {0, 0, 0});
    }
    Pop(SolvedCoinHolder, {1, 0, 0});

    if (HasVideo(AdPlacement::PUZZLE_COMPLETE_MORE_COINS)) {
        // Drawn once per solved view and kept, so the number in the offer is the one credited
        // later: 17 shown means 17 paid.
        _rewardValue = engine::Random::Main().IntExclusive(kBonusMin, kBonusEnd);
        if (SolvedInfo) {
            SolvedInfo->SetText(OfferText(Localized("watch_ad_10_text"), _rewardValue));
            SolvedInfo->GetNode()->SetActive(true);
        }
        // While a video is offered, continue turns dark and sits below the video button. Without
        // one it turns gold and moves up by 140, close to the place the video button leaves empty.
        SetButtonLook(ContinueButton, kContinueOnVideo, engine::Color::White());
        if (ContinueButton) ContinueButton->GetNode()->SetAnchoredPosition({0, 0});
        if (WatchVideoButton) {
            engine::Node* n = WatchVideoButton->GetNode();
            n->SetActive(true);
            // Full scale is set before the punch, so the button does not start from a size an
            // earlier, stopped punch left behind.
            n->SetLocalScale({1, 1, 1});
            auto t =
                engine::Tweens::Punch([n] { return n->LocalScale(); }, [n](engine::Vector3 s) { n->SetLocalScale(s); },
                                      engine::Vector3(0.2f, 0.2f, 0.2f), 5, 5, 0);
            t->SetTarget(n);
            _solvedTweens.push_back(t);
            if (WatchAdPariticle) {
                // The burst is moved onto the button and its node activated before it emits,
                // because the layout builds that node inactive.
                WatchAdPariticle->GetNode()->SetWorldPosition(n->WorldPosition());
                WatchAdPariticle->GetNode()->SetActive(true);
                WatchAdPariticle->Emit(24);
            }
        }
    } else {
        SetActive(NodeOf(SolvedInfo), false);
        SetButtonLook(ContinueButton, kContinuePlain, engine::Color::Black());
        if (ContinueButton) ContinueButton->GetNode()->SetAnchoredPosition({0, 140});
        SetActive(NodeOf(WatchVideoButton), false);
    }
    Pop(NodeOf(ContinueButton), {0, 0, 0});
    if (PuzzleSolveParticle) PuzzleSolveParticle->Emit(60);
    PlaySound(AudioManager::Names::Correct);
}

void PlayPanel::OnContinueClick() {
    // _paying stays true while the coins fly, so a second tap in that time cannot start another
    // flight.
    if (!_inSolvedView || _paying) return;
    // Taking the coins ends the video offer of this solved view.
    if (_videoListening && AdvertManager::Instance) AdvertManager::Instance->OnRewardedVideoSuccess.RemoveAll(this);
    _videoListening = false;
    // Nothing is credited here: the three coins came with the solve, and this call only shows them
    // flying.
    CoinRewardAnimation(kBaseReward);
    SetActive(NodeOf(WatchAdPariticle), false);
}

void PlayPanel::OnWatchVideoClick() {
    if (!_inSolvedView || _paying || !HasVideo(AdPlacement::PUZZLE_COMPLETE_MORE_COINS)) return;
    // Tapping again after a video that did not pay must not add a second listener. It is added
    // before the video is shown, so a success raised during that call is heard too.
    if (!_videoListening) {
        AdvertManager::Instance->OnRewardedVideoSuccess.Add(this, &PlayPanel::AfterVideoWatchSuccess);
        _videoListening = true;
    }
    AdvertManager::Instance->ShowRewardedVideo(AdPlacement::PUZZLE_COMPLETE_MORE_COINS);
    SetActive(NodeOf(WatchAdPariticle), false);
}

void PlayPanel::AfterVideoWatchSuccess() {
    if (AdvertManager::Instance) AdvertManager::Instance->OnRewardedVideoSuccess.RemoveAll(this);
    // Read before the flag is cleared. Continue clears it as well, so a success that comes after
    // the player moved on credits nothing.
    const bool offered = _videoListening;
    _videoListening = false;
    if (!offered || !_inSolvedView || _paying) return;
    // The base reward was credited with the solve; the video's bonus is credited now,
    // when the video pays, and both fly together.
    CreditCoins(_rewardValue, "the video bonus");
    // With a bonus of 17 the flight shows 20 coins, though only 17 were credited just above.
    CoinRewardAnimation(_rewardValue + kBaseReward);
}

void PlayPanel::CoinRewardAnimation(int value) {
    _paying = true;
    for (engine::Node* node :
         {NodeOf(ContinueButton), NodeOf(WatchVideoButton), NodeOf(SolvedLabel), SolvedCoinHolder, NodeOf(SolvedInfo)})
        SetActive(node, false);

    // The coins are already in the balance; the flight only counts the bar up to it.
    auto onEnd = [this] {
        // The state and the playing screen are restored before LevelUpCheck, so whatever that
        // starts does not find a solved view still open.
        _inSolvedView = false;
        _paying = false;
        SetActive(NodeOf(CategoryLabel), true);
        for (engine::Button* hint : {ExposeButton, RemoveButton, QuickSolveButton})
            if (hint) hint->GetNode()->SetLocalScale({1, 1, 1});
        if (GameScene::Instance) GameScene::Instance->LevelUpCheck();
    };
    // Without the flying-coin layer the end callback runs at once, inside this call, so the player
    // is not stuck in a view whose buttons are already hidden.
    EarnCoinAnimPanel* coins = GameScene::Instance ? GameScene::Instance->EarnCoinAnimPanel : nullptr;
    if (!coins) {
        engine::Log::Error("no flying-coin layer; the game goes on without the coin flight");
        onEnd();
        return;
    }
    // The coin picture was hidden with its holder above; only its position is still needed as the
    // start of the flight.
    engine::Vector2 from = SolvedCoinImage ? SolvedCoinImage->GetNode()->WorldPosition() : engine::Vector2{0, 0};
    coins->Show(value, engine::Vector3(from.x, from.y, 0), nullptr, onEnd);
}

namespace {
// Logs and returns null when there is no dialog; the three click handlers then do nothing.
HintDialog* Hints() {
    HintDialog* dialog = GameScene::Instance ? GameScene::Instance->HintDialog : nullptr;
    if (!dialog) engine::Log::Error("hint button: the puzzle screen has no hint dialog");
    return dialog;
}
}  // namespace

void PlayPanel::OnExposeLetterClick() {
    if (HintDialog* dialog = Hints()) dialog->ShowExposeLetter();
}
void PlayPanel::OnRemoveLetterClick() {
    if (HintDialog* dialog = Hints()) dialog->ShowRemoveLetter();
}
void PlayPanel::OnQuickSolveClick() {
    if (HintDialog* dialog = Hints()) dialog->ShowQuickSolve();
}

void PlayPanel::Highlight(std::initializer_list<engine::Node*> area) {
    // The layout's order is kept once, before the first area of a tutorial moves.
    if (_layoutOrder.empty() && GetNode())
        for (size_t i = 0; i < GetNode()->ChildCount(); ++i)
            _layoutOrder.push_back({GetNode()->Child(i), GetNode()->Child(i)->LifeToken()});
    // Later siblings draw on top. Moving the dimming layer to the end first, then the area, then
    // the touch blocker gives the needed stack. A second highlight works without a disable in
    // between, as the earlier area ends up under the dimming layer.
    if (Overlay) {
        Overlay->SetActive(true);
        Overlay->SetAsLastSibling();
    }
    for (engine::Node* node : area)
        if (node) node->SetAsLastSibling();
    if (TouchOverlay) {
        TouchOverlay->SetActive(true);
        TouchOverlay->SetAsLastSibling();
    }
}

void PlayPanel::HighlightEmojiPanel() { Highlight({NodeOf(EmojiPanel)}); }
void PlayPanel::HighlightAnswerPanel() { Highlight({NodeOf(AnswerPanel)}); }
void PlayPanel::HighlightTrayPanel() { Highlight({NodeOf(TrayPanel)}); }
void PlayPanel::HighlightHintPanel() {
    Highlight({NodeOf(ExposeButton), NodeOf(RemoveButton), NodeOf(QuickSolveButton)});
}

// Everything goes back to the layout's order: raising the pictures, slots and tray back
// to the end alone would leave the clue card's buttons and the key bar beneath the card.
void PlayPanel::HighlightDisable() {
    SetActive(Overlay, false);
    SetActive(TouchOverlay, false);
    if (_layoutOrder.empty()) {
        for (engine::Node* node : {NodeOf(EmojiPanel), NodeOf(AnswerPanel), NodeOf(TrayPanel)})
            if (node) node->SetAsLastSibling();
        return;
    }
    int index = 0;
    // The life token is tested before the raw pointer is used, as the node may have been destroyed
    // meanwhile. Skipped nodes take no index: with A, B, C saved and B gone, A gets 0 and C gets
    // 1.
    for (const auto& [node, life] : _layoutOrder)
        if (!life.expired() && node->Parent() == GetNode()) node->SetSiblingIndex(index++);
    // An empty list makes the next highlight save the order afresh.
    _layoutOrder.clear();
}

}  // namespace game
