/*
 * Writes the coin balance, the level number and the level's progress into the bar's widgets and
 * answers its three buttons. The values are pulled from Config: the balance from LocalData, the
 * solved count from GameData. The buttons act through GameScene::Instance, on the store panel, the
 * side panel or the way to the welcome scene. The widget pointers may be null, and each write
 * checks its own.
 */
#include "game/rewards/top_panel.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/platform/log.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/store_panel.h"
#include "game/state/config.h"
#include "game/ui/slide_panel.h"

namespace game {

namespace {

// The balance of the local record; nullptr (logged) before the records are read.
const int32_t* Balance(const char* what) {
    const auto& local = Config::Instance().LocalData;
    if (!local) {
        engine::Log::Error(std::string(what) + ": no coin record is loaded; the counter stays as it is");
        return nullptr;
    }
    // Points into the record itself, so callers read it at once and do not keep it; it would
    // dangle once the record is replaced.
    return &local->CoinCount;
}

}  // namespace

void TopPanel::SetInteractive(bool interactive) {
    if (Overlay) Overlay->SetActive(!interactive);
}

void TopPanel::Load() {
    UpdateCoinValue();
    UpdateLevelProgress();
}

void TopPanel::UpdateCoinValue() {
    const int32_t* balance = Balance("top bar");
    if (!balance) return;
    if (CoinText) CoinText->SetText(std::to_string(*balance));
}

void TopPanel::UpdateLevelProgress() {
    const auto& progress = Config::Instance().GameData;
    int solved = 0;
    if (!progress) {
        engine::Log::Error("top bar: no progress record is loaded; it shows level 1");
    } else if (progress->GameIndex < 0) {
        engine::Log::Error("top bar: the solved count " + std::to_string(progress->GameIndex) +
                           " is negative; it shows level 1");
    } else {
        solved = progress->GameIndex;
    }
    // A missing or negative count has become 0 by now. 9 solved gives floor(0.9) + 1 = 1, and 27
    // gives floor(2.7) + 1 = 3.
    const int level = static_cast<int>(std::floor(solved / static_cast<double>(kPuzzlesPerLevel))) + 1;
    if (LevelText) LevelText->SetText(std::to_string(level));
    // 27 solved leaves 7 and fills 0.7; 30 leaves 0 and empties the bar. The factor 0.1 is one
    // part of kPuzzlesPerLevel, so the two have to change together.
    if (ProgressBar) ProgressBar->SetFillAmount(static_cast<float>(solved % kPuzzlesPerLevel) * 0.1f);
}

void TopPanel::IncreaseCoinValue(int value) {
    if (!CoinText) return;
    const std::string& text = CoinText->GetText();
    int64_t shown = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), shown);
    // The whole text has to be a number: "12a" parses as 12 but stops before the end, and is
    // refused like an empty text.
    if (error != std::errc() || end != text.data() + text.size()) {
        // Only this bar writes the counter, so this does not happen; should it, counting
        // goes on from the balance rather than from nothing.
        const int32_t* balance = Balance("coin counter");
        shown = balance ? *balance : 0;
        engine::Log::Error("coin counter shows \"" + text + "\", not a number; counting on from " +
                           std::to_string(shown));
    }
    // Added in 64 bits, so 2147483647 + 5 is clamped back to 2147483647 instead of overflowing an
    // int32.
    const int64_t sum = std::clamp<int64_t>(shown + value, INT32_MIN, INT32_MAX);
    CoinText->SetText(std::to_string(sum));
}

void TopPanel::BackButtonClicked() {
    GameScene* scene = GameScene::Instance;
    if (!scene) {
        engine::Log::Error("back button: no puzzle screen; nothing happens");
        return;
    }
    // An open store takes the press, so leaving the puzzle from there needs a second one.
    if (scene->StorePanel && scene->StorePanel->IsShowing()) {
        scene->StorePanel->Hide();
        return;
    }
    scene->ShowWelcomeScene(true);
}

void TopPanel::MenuButtonClicked() {
    GameScene* scene = GameScene::Instance;
    if (!scene || !scene->SlidePanel) {
        engine::Log::Error("menu button: there is no side menu to open");
        return;
    }
    scene->SlidePanel->Show();
}

void TopPanel::CoinButtonClicked() {
    GameScene* scene = GameScene::Instance;
    if (!scene || !scene->StorePanel) {
        engine::Log::Error("coin button: there is no store to open");
        return;
    }
    if (!scene->StorePanel->IsShowing()) scene->StorePanel->Show();
}

}  // namespace game
