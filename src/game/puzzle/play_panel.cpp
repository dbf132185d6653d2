#include "game/puzzle/play_panel.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/text/utf8.h"
#include "engine/tween/tweens.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/tray_panel.h"
#include "game/state/config.h"
#include "game/ui/audio_manager.h"

namespace game {

std::string PlayPanel::EmojiText(const std::vector<std::string>& images) {
    std::string text;
    for (const std::string& name : images) {
        std::u32string cps;
        bool ok = !name.empty();
        size_t start = 0;
        while (ok && start <= name.size()) {
            size_t end = name.find_first_of("-_", start);
            if (end == std::string::npos) end = name.size();
            unsigned value = 0;
            auto [ptr, ec] = std::from_chars(name.data() + start, name.data() + end, value, 16);
            ok = ec == std::errc() && ptr == name.data() + end && end > start && value <= 0x10FFFF;
            if (ok) cps.push_back(static_cast<char32_t>(value));
            start = end + 1;
        }
        if (!ok) continue;
        if (!text.empty()) text += " ";
        text += engine::EncodeUtf8(cps);
    }
    return text;
}

void PlayPanel::StopSolvedView() {
    if (_solvedView) _solvedView->Kill(false);
    _solvedView.reset();
}

void PlayPanel::Load() {
    StopSolvedView();
    // The key bar, the hidden-chest icon and the free-coin button load here once they exist.
    Level level = Config::Instance().CurrentLevel();
    if (CategoryLabel) {
        CategoryLabel->SetText(level.category);
        CategoryLabel->GetNode()->SetActive(true);
    }
    if (CluePreview) CluePreview->SetText(EmojiText(level.images));
    if (AnswerPanel) AnswerPanel->Load();
    if (TrayPanel) TrayPanel->Load();
}

void PlayPanel::ShowAsSolved() {
    if (CategoryLabel) CategoryLabel->GetNode()->SetActive(false);
    if (AnswerPanel) AnswerPanel->SetAsSolved();
    if (TrayPanel) TrayPanel->HideWithAnimation();
    if (AudioManager::Instance) AudioManager::Instance->Play(AudioManager::Names::Correct);

    // Stand-in for the solved view's coin reward and its continue button (later piece of work): after a look at
    // the gold slots the game goes straight on to the next puzzle.
    StopSolvedView();
    _solvedView = engine::Tweens::NewSequence()
                      ->AppendInterval(kSolvedViewSeconds)
                      ->AppendCallback([] {
                          if (GameScene::Instance) GameScene::Instance->LoadNextLevel();
                      })
                      ->SetTarget(GetNode());
}

}  // namespace game
