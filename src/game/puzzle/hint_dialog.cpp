/*
 * Sells one hint for coins or for a watched video. A Show call for a hint goes through Open, which
 * stores the hint number and fills in the texts, and Show then decides which ways to pay are
 * offered. Both ways end in OnUseCoinClick, where _rewardedVideoAdUsed tells GameScene whether to
 * take coins; checking the balance and charging are left to the scene. The video and key
 * subscriptions last from OnEnable to OnDisable.
 */
#include "game/puzzle/hint_dialog.h"

#include "engine/platform/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/hints.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/services/advert_manager.h"
#include "game/ui/audio_manager.h"
#include "game/ui/localization_manager.h"

namespace game {

namespace {

// A missing scene, panel or tray counts as filler being left, so the offer stays up; applying the
// hint then logs an error and does nothing.
bool NoFillerLeft() {
    GameScene* scene = GameScene::Instance;
    return scene && scene->PlayPanel && scene->PlayPanel->TrayPanel &&
           !scene->PlayPanel->TrayPanel->HasRemovableFiller();
}

}  // namespace

void HintDialog::OnEnable() {
    _listeningTo = AdvertManager::Instance;
    // The weak token records whether the manager's node is still alive. OnDisable checks it before
    // touching the remembered pointer, since the manager may be gone by then.
    _listeningLife = _listeningTo ? _listeningTo->GetNode()->LifeToken() : std::weak_ptr<void>();
    if (_listeningTo) _listeningTo->OnRewardedVideoSuccess.Add(this, &HintDialog::AfterVideoWatchSuccess);
    engine::Input::OnKeyDown().Add(this, [this](const std::string& name) { OnKey(name); });
    engine::Input::OnBack().Add(this, [this] { OnBack(); });
}

void HintDialog::OnDisable() {
    if (_listeningTo && !_listeningLife.expired())
        _listeningTo->OnRewardedVideoSuccess.Remove(this, &HintDialog::AfterVideoWatchSuccess);
    _listeningTo = nullptr;
    engine::Input::OnKeyDown().RemoveAll(this);
    engine::Input::OnBack().RemoveAll(this);
}

void HintDialog::ShowExposeLetter() { Open(EXPOSE_A_LETTER); }
void HintDialog::ShowRemoveLetter() { Open(REMOVE_LETTERS); }
void HintDialog::ShowQuickSolve() { Open(QUICK_SOLVE); }

void HintDialog::Open(int hint) {
    if (Title) Title->SetText(Localized(HintInfoOf(hint).titleKey));
    if (Icon && hint >= 0 && hint < static_cast<int>(IconSprites.size())) Icon->SetSprite(IconSprites[hint]);
    if (CoinValue) CoinValue->SetText(std::to_string(HintPrice(hint)));
    // Must be set before Show, which reads it to tell whether a remove-letters offer would be
    // refused.
    _hintType = hint;
    Show();
    PlaySound(AudioManager::Names::WindowAppear);
}

namespace {
// A way to pay that is off fades as a whole, label and icon included, so it does not
// look like a button that fails to react.
void Offer(engine::Button* button, bool on) {
    if (!button) return;
    button->SetInteractable(on);
    engine::Node* node = button->GetNode();
    auto* group = node->GetComponent<engine::CanvasGroup>();
    // The group is added the first time a button is offered and reused on later openings.
    if (!group) group = node->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(on ? 1.0f : HintDialog::kOffAlpha);
}
}  // namespace

void HintDialog::Show() {
    const bool video = AdvertManager::Instance && AdvertManager::Instance->HasRewardedVideo(AdPlacement::HINT);
    // A remove-letters hint with no filler left would be refused after being paid for.
    const bool refused = _hintType == REMOVE_LETTERS && NoFillerLeft();
    // With a video ready, remove letters and no filler left, both buttons go off and the note
    // shows; quick solve without a video leaves just the coin button on.
    Offer(VideoButton, video && !refused);
    Offer(UseCoinButton, !refused);
    if (Note) {
        Note->SetText(refused ? Localized("no_letters_to_remove") : "");
        Note->GetNode()->SetActive(refused);
    }
    Dialog::Show();
}

void HintDialog::Hide() {
    PlaySound(AudioManager::Names::WindowDisappear);
    Dialog::Hide();
}

void HintDialog::OnUseCoinClick() {
    // Closed before the hint is applied, because a player short of coins gets the store opened in
    // its place.
    Hide();
    GameScene* scene = GameScene::Instance;
    if (!scene) {
        engine::Log::Error("hint: no puzzle screen; nothing is applied");
    } else if (_hintType == EXPOSE_A_LETTER) {
        scene->ApplyExposeLetter(_rewardedVideoAdUsed);
    } else if (_hintType == REMOVE_LETTERS) {
        scene->ApplyRemoveLetters(_rewardedVideoAdUsed);
    } else if (_hintType == QUICK_SOLVE) {
        scene->ApplyQuickSolve(_rewardedVideoAdUsed);
    }
    // Cleared whatever the scene did with the hint, so one video pays for one attempt and the next
    // coin click is charged again.
    _rewardedVideoAdUsed = false;
}

void HintDialog::OnWatchVideoClick() {
    // The dialog stays open behind the video.
    if (AdvertManager::Instance) AdvertManager::Instance->ShowRewardedVideo(HintInfoOf(_hintType).placement);
}

void HintDialog::AfterVideoWatchSuccess() {
    // Set before the call, which passes the flag to the scene and then clears it.
    _rewardedVideoAdUsed = true;
    OnUseCoinClick();
}

// Keys count only while the dialog is open and no full-screen ad lies over it.
bool HintDialog::Covered() const {
    return !IsOpen() || (AdvertManager::Instance && AdvertManager::Instance->IsShowingFullScreenAd());
}

void HintDialog::OnKey(const std::string& name) {
    if (Covered() || (name != "Return" && name != "Keypad Enter")) return;
    // Enter follows the button's own state, so an offer that Show switched off cannot be taken
    // from the keyboard.
    if (UseCoinButton && UseCoinButton->IsInteractable()) OnUseCoinClick();
}

void HintDialog::OnBack() {
    if (!Covered()) Hide();
}

}  // namespace game
