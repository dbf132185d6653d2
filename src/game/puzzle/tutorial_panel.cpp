/*
 * Steps the player through four explanation cards by switching card nodes on and off and asking
 * the play panel to raise the matching area. Show sets _step, Next reads it to go on or finish,
 * and End stores the flag that makes later Show calls return at once.
 */
#include "game/puzzle/tutorial_panel.h"

#include "engine/ui/input.h"
#include "game/puzzle/play_panel.h"
#include "game/rewards/top_panel.h"
#include "game/services/analytics_manager.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {

NativeData* Prefs() { return Config::Instance().NativeData.get(); }

}  // namespace

void TutorialPanel::Show(int index) {
    if (NativeData* prefs = Prefs(); prefs && prefs->GetKey(PrefKeys::TUTORIAL_SHOWN, false)) return;
    for (engine::Node* step : {Step1, Step2, Step3, Step4})
        if (step) step->SetActive(false);
    // Stays -1 unless a card is really shown, so a bad index or a missing card leaves Next with
    // nothing to advance.
    _step = -1;
    engine::Node* shown = nullptr;
    switch (index) {
        case 0:
            shown = Step1;
            if (PlayPanel) PlayPanel->HighlightEmojiPanel();
            AnalyticsManager::LogEvent("tutorial_begin");
            break;
        case 1:
            PlaySound(AudioManager::Names::Click);
            shown = Step2;
            if (PlayPanel) PlayPanel->HighlightAnswerPanel();
            break;
        case 2:
            PlaySound(AudioManager::Names::Click);
            shown = Step3;
            if (PlayPanel) PlayPanel->HighlightTrayPanel();
            break;
        case 3:
            PlaySound(AudioManager::Names::Click);
            shown = Step4;
            if (PlayPanel) PlayPanel->HighlightHintPanel();
            break;
        default:
            break;
    }
    if (shown) {
        shown->SetActive(true);
        _step = index;
    }
    GetNode()->SetActive(true);
    if (TopPanel) TopPanel->SetInteractive(false);
}

void TutorialPanel::End() {
    PlaySound(AudioManager::Names::Click);
    if (PlayPanel) PlayPanel->HighlightDisable();
    GetNode()->SetActive(false);
    if (TopPanel) TopPanel->SetInteractive(true);
    _step = -1;
    // Written only here, so a tutorial left halfway starts again at the next Show(0).
    if (NativeData* prefs = Prefs()) prefs->SetKey(PrefKeys::TUTORIAL_SHOWN, true);
    AnalyticsManager::LogEvent("tutorial_complete");
}

void TutorialPanel::Next() {
    // Without this test, -1 would fall through to Show(0) and restart the tutorial.
    if (_step < 0) return;
    if (_step >= 3)
        End();
    else
        Show(_step + 1);
}

// Subscribing here and unsubscribing in OnDisable limits the key handling to the time the panel is
// active.
void TutorialPanel::OnEnable() {
    engine::Input::OnKeyDown().Add(this, [this](const std::string& name) { OnKey(name); });
}
void TutorialPanel::OnDisable() { engine::Input::OnKeyDown().RemoveAll(this); }

void TutorialPanel::OnKey(const std::string& name) {
    if (name == "Return" || name == "Space") Next();
}

}  // namespace game
