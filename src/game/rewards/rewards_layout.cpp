/*
 * Builds the top bar, the flying-coin layer and the flying key, which serve the reward screens
 * together. The bar comes first, because the coin layer looks up the bar's coin icon as the place
 * its coins fly to. Taps on the bar's buttons go to TopPanel, whose overlay can block them all at
 * once. The coin layer and the key start inactive and wait for a flight.
 */
#include "game/rewards/rewards_layout.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/io/assets_dir.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/earn_coin_anim_panel.h"
#include "game/rewards/flying_to.h"
#include "game/rewards/top_panel.h"
#include "game/ui/audio_manager.h"
#include "game/ui/deactivate_after_playing_sound.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr const char* kCoinPicture = "Emojis/1fa99.webp";
constexpr const char* kKeyPicture = "Emojis/1f511.webp";

constexpr Color kBar = kit::kInk;
constexpr Color kBarButton = Color(1, 1, 1, 0.16f);
constexpr Color kCounterFace = Color(0, 0, 0, 0.22f);
constexpr Color kTrack = Color(1, 1, 1, 0.2f);
using kit::AddButton;
using kit::AddImage;
using kit::AddLabel;
using kit::AddNode;
using kit::AddPicture;
using kit::kGold;
using kit::kGoldLabel;
using kit::kSoftText;
constexpr Color kBackground = kit::kPuzzleBackground;
constexpr Color kTitle = kit::kInk;

constexpr float kFlyingCoinSize = 56;

// One coin of the flying-coin layer: the coin picture with its clink, which hides the
// coin again once it has played.
engine::Node* MakeFlyingCoin(engine::Node* parent) {
    engine::Node* coin = parent->AddChild("Coin");
    coin->Place({0, 0}, {kFlyingCoinSize, kFlyingCoinSize});
    auto* picture = coin->AddComponent<engine::Image>();
    picture->SetSprite(kCoinPicture);
    picture->preserveAspect = true;
    // The picture takes no touches itself; blocking the screen during a flight is the job of the
    // layer that holds the coins.
    picture->raycastTarget = false;
    auto* clink = coin->AddComponent<engine::AudioSource>();
    // The clip's path is built from the sound's name in AudioManager, so a renamed sound is
    // followed here without a second change.
    clink->SetClip(engine::Audio::Load(
        engine::AssetPath(std::string("sounds/") + AudioManager::NameOf(AudioManager::Names::CoinPlus) + ".ogg")));
    coin->AddComponent<DeactivateAfterPlayingSound>();
    return coin;
}

}  // namespace

TopPanel* BuildTopPanelLayout(engine::Node* screen, GameScene& scene) {
    // Along the top edge at any canvas shape, as wide as the screen.
    engine::Node* bar = AddNode(screen, "TopPanel", {0, 580}, {800, 120});
    // Both anchors lie on the top edge, at its left and right ends. A width delta of 0 then means
    // the full screen width, and -60 puts the centre of the 120-high bar half its height below the
    // edge. The size and position given to AddNode suit the 1280-high reference screen alone.
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetSizeDelta({0, 120});
    bar->SetAnchoredPosition({0, -60});
    bar->AddComponent<engine::Image>(kBar);
    auto* top = bar->AddComponent<TopPanel>();

    engine::Button* back = AddButton(bar, "BackButton", {-330, 0}, {96, 88}, kBarButton, 24);
    AddLabel(back->GetNode(), "Label", {0, 4}, {96, 88}, "‹", 72, Color::White());
    back->OnClick.Add(&scene, [top] { top->BackButtonClicked(); });

    // The counter: coin icon, the number and a small "+" that says the store is here.
    engine::Button* coins = AddButton(bar, "CoinButton", {-150, 0}, {220, 88}, kCounterFace, 44);
    AddPicture(coins->GetNode(), "Icon", {-72, 0}, {56, 56}, kCoinPicture);
    top->CoinText = AddLabel(coins->GetNode(), "CoinText", {12, 0}, {104, 60}, "0", 40, Color::White());
    engine::Image* plus = AddImage(coins->GetNode(), "Plus", {84, 0}, {34, 34}, kGold, 17);
    AddLabel(plus->GetNode(), "Label", {0, 1}, {34, 34}, "+", 30, kGoldLabel);
    coins->OnClick.Add(&scene, [top] { top->CoinButtonClicked(); });

    // The level: the number in a gold badge, the progress through it in a bar beside.
    engine::Image* badge = AddImage(bar, "LevelBadge", {30, 0}, {76, 76}, kGold, 38);
    top->LevelText = AddLabel(badge->GetNode(), "LevelText", {0, 0}, {60, 56}, "1", 38, kGoldLabel);
    engine::Image* track = AddImage(bar, "Progress", {172, 0}, {176, 24}, kTrack, 12);
    top->ProgressBar = AddImage(track->GetNode(), "ProgressBar", {0, 0}, {176, 24}, kGold, 12);
    // Stretched to the track, the bar keeps its full size at any progress; the horizontal fill
    // decides how much of it is drawn, from 0 at the start.
    top->ProgressBar->GetNode()->Stretch();
    top->ProgressBar->fillMethod = engine::FillMethod::Horizontal;
    top->ProgressBar->SetFillAmount(0);

    engine::Button* menu = AddButton(bar, "MenuButton", {330, 0}, {96, 88}, kBarButton, 24);
    // The lines stand at y 14, 0 and -14; being 7 high, they leave gaps of the same 7.
    for (int i = 0; i < 3; ++i)
        AddImage(menu->GetNode(), "Line", {0, 14.0f - 14.0f * i}, {44, 7}, Color::White(), 3.5f);
    menu->OnClick.Add(&scene, [top] { top->MenuButtonClicked(); });

    // Added after the buttons so that it lies over them. While active, its clear image takes their
    // taps without changing how the bar looks.
    top->Overlay = bar->AddChild("Overlay");
    top->Overlay->Stretch();
    top->Overlay->AddComponent<engine::Image>(Color::Clear());  // catches the bar's touches
    top->Overlay->SetActive(false);
    return top;
}

EarnCoinAnimPanel* BuildEarnCoinAnimLayout(engine::Node* screen, TopPanel* top) {
    // The burst hangs on the screen and not on the coin layer, so it can still play out when the
    // layer is deactivated.
    engine::Node* burst = AddNode(screen, "CoinRewardParticle", {0, 0}, {10, 10});
    auto* particle = burst->AddComponent<engine::ParticleBurst>();
    particle->sizeStart = 22;
    particle->lifetime = 0.8f;

    engine::Node* layer = screen->AddChild("EarnCoinAnimPanel");
    layer->Stretch();
    layer->AddComponent<engine::Image>(Color::Clear());  // nothing beneath reacts while coins fly
    auto* panel = layer->AddComponent<EarnCoinAnimPanel>();
    // The template is a function, not a ready node: the panel calls it with a parent whenever it
    // needs another coin.
    panel->AnimCoinTemplate = MakeFlyingCoin;
    panel->CoinRewardParticle = particle;
    // The icon is found by name below the bar, so renaming the coin button or its icon means
    // changing kTopPanelCoinIcon too. Without a bar the target is null.
    panel->TopPanelCoinTransform = top ? top->GetNode()->Find(kTopPanelCoinIcon) : nullptr;
    layer->SetActive(false);
    return panel;
}

FlyingTo* BuildFlyKeyLayout(engine::Node* screen) {
    engine::Image* key = AddPicture(screen, "FlyKey", {0, 0}, {64, 64}, kKeyPicture);
    // The flight component sits on the key's own node, so activating that node brings back picture
    // and movement together.
    auto* flight = key->GetNode()->AddComponent<FlyingTo>();
    key->GetNode()->SetActive(false);
    return flight;
}

}  // namespace game
