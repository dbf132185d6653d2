#include "game/rewards/earn_coin_anim_panel.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/audio/audio.h"
#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/puzzle/game_scene.h"
#include "game/rewards/top_panel.h"
#include "game/ui/audio_manager.h"
#include "game/ui/deactivate_after_playing_sound.h"

namespace game {

namespace {

// A reused coin whose last clink was cut short when the layer closed still holds its
// one-shot's "playing" mark, and hides itself on its first frame back. Its flight puts
// it back on within the same frame, before anything is drawn.
void KeepShown(engine::Node* coin) {
    if (!coin->ActiveSelf()) coin->SetActive(true);
}

// A caller's step that fails must not stop the flight: the end step credits the reward
// and takes the layer down, which would otherwise stay up and swallow every touch.
void RunGuarded(const std::function<void()>& callback, const char* where) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        engine::Log::Exception(e, where);
    }
}

}  // namespace

void EarnCoinAnimPanel::Show(int count, engine::Vector3 fromPos, std::function<void()> OnStep,
                             std::function<void()> OnEnd, Touches touches) {
    engine::Node* panel = GetNode();
    // The burst, then the coins, over everything else on the screen.
    if (CoinRewardParticle) CoinRewardParticle->GetNode()->SetAsLastSibling();
    panel->SetAsLastSibling();
    panel->SetActive(true);
    const int remainder = count > kMaxFlyingCoins ? count - kMaxFlyingCoins : 0;

    const engine::Vector2 from = fromPos.XY();
    engine::Vector2 landing = from;
    if (TopPanelCoinTransform)
        landing = TopPanelCoinTransform->WorldPosition();
    else
        engine::Log::Error("flying coins: no coin icon to land on; they land where they take off");

    // One timeline for the whole reward. Coin i pops up at 0.02 + 0.12 i seconds, flies
    // on once it has popped and lands when the flight ends; the landings are steps of the
    // timeline itself, so each runs exactly once, at its time, even in a long frame.
    auto main = engine::Tweens::NewSequence()->SetTarget(panel);
    for (int i = 0; i < std::min(count, kMaxFlyingCoins); ++i) {
        engine::Node* coin = TakeCoin();
        coin->SetWorldPosition(from);
        coin->SetLocalScale({0, 0, 0});

        const float start = kFirstCoinDelay + kCoinInterval * static_cast<float>(i);
        main->Insert(start, engine::Tweens::To([coin] { return coin->LocalScale(); },
                                               [coin](engine::Vector3 s) {
                                                   KeepShown(coin);
                                                   coin->SetLocalScale(s);
                                               },
                                               engine::Vector3(1, 1, 1), kPopSeconds)
                                ->SetTarget(coin));
        main->Insert(start + kPopSeconds, engine::Tweens::To([coin] { return coin->WorldPosition(); },
                                                             [coin](engine::Vector2 p) {
                                                                 KeepShown(coin);
                                                                 coin->SetWorldPosition(p);
                                                             },
                                                             landing, kFlySeconds)
                                              ->SetTarget(coin));
        main->InsertCallback(start + kPopSeconds + kFlySeconds, [this, coin, landing, OnStep] {
            coin->SetWorldPosition(landing);  // exactly on the icon, whatever the frame's rounding
            Land(coin);
            RunGuarded(OnStep, "flying coins: a coin's landing step");
        });
    }
    // After the last landing (at the same time: the landing goes first).
    const engine::Sequence* timeline = main.get();
    main->AppendCallback([this, remainder, OnEnd, timeline] {
        RaiseCounter(remainder);
        RunGuarded(OnEnd, "flying coins: the end step");
        // The layer stays while other coins fly, among them any that this end step started.
        Prune(timeline);
        if (_flights.empty()) GetNode()->SetActive(false);
    });
    _flights.push_back({main, touches});
    Prune(nullptr);

    if (CoinRewardParticle) {
        CoinRewardParticle->GetNode()->SetWorldPosition(from);
        CoinRewardParticle->Emit(kBurstParticles);
    }
    PlaySound(AudioManager::Names::CoinFly);
}

void EarnCoinAnimPanel::Prune(const engine::Sequence* ended) {
    std::erase_if(_flights, [ended](const Flight& f) { return f.timeline.get() == ended || !f.timeline->IsActive(); });
    const bool take = TakesTouches();
    if (auto* catcher = GetNode()->GetComponent<engine::Image>()) catcher->raycastTarget = take;
}

bool EarnCoinAnimPanel::TakesTouches() const {
    return std::any_of(_flights.begin(), _flights.end(), [](const Flight& f) { return f.touches == Touches::TAKEN; });
}

bool EarnCoinAnimPanel::IsFree(engine::Node* coin) const {
    if (_flying.contains(coin)) return false;
    if (!coin->ActiveSelf()) return true;
    // Landed and still shown: busy while its clink plays. A clink that is over (or was
    // cut short when the layer closed) leaves the coin done with.
    auto* source = coin->GetComponent<engine::AudioSource>();
    return !source || !source->IsPlaying();
}

engine::Node* EarnCoinAnimPanel::TakeCoin() {
    engine::Node* coin = nullptr;
    for (engine::Node* pooled : CoinPool) {
        if (IsFree(pooled)) {
            coin = pooled;
            break;
        }
    }
    if (!coin) {
        if (AnimCoinTemplate) coin = AnimCoinTemplate(GetNode());
        if (!coin) {
            if (!_reportedNoTemplate)
                engine::Log::Error("flying coins: no coin template; plain coin nodes fly instead");
            _reportedNoTemplate = true;
            coin = GetNode()->AddChild("Coin");
        }
        CoinPool.push_back(coin);
    }
    coin->SetActive(true);
    _flying.insert(coin);
    return coin;
}

void EarnCoinAnimPanel::Land(engine::Node* coin) {
    _flying.erase(coin);
    if (auto* sound = coin->GetComponent<DeactivateAfterPlayingSound>())
        sound->PlaySound();
    else
        coin->SetActive(false);  // nothing to wait for
    RaiseCounter(1);
}

void EarnCoinAnimPanel::RaiseCounter(int value) {
    TopPanel* top = GameScene::Instance ? GameScene::Instance->TopPanel : nullptr;
    if (!top) {
        engine::Log::Error("flying coins: no top bar; the counter misses " + std::to_string(value) + " coins");
        return;
    }
    top->IncreaseCoinValue(value);
}

}  // namespace game
