#include "game/rewards/idle_coin_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/ui/input.h"
#include "game/rewards/reward_screen.h"
#include "game/services/attribution_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/native_data.h"
#include "game/state/records.h"
#include "game/state/reward_ledger.h"
#include "game/state/time_text.h"
#include "game/ui/audio_manager.h"

namespace game {

namespace {

// A ring this close to empty counts as empty: steps of 1/45 do not add up to exactly 1.
constexpr float kEmpty = 1e-4f;

void RestartIdleClock(int64_t now) { NativeData().SetKey(PrefKeys::IDLE_TIME, TimeText(now)); }

// Whole seconds since the idle clock started; a clock that cannot be read restarts now.
// One that lies ahead (the clock was put back) stays where it is, the later of the two
// times: putting the clock back and forward again earns nothing.
int64_t IdleSeconds() {
    const int64_t now = engine::Clock::Main().NowSeconds();
    const std::string stored = NativeData().GetKey(PrefKeys::IDLE_TIME, std::string());
    const auto since = ParseTimeText(stored);
    if (!since) {
        engine::Log::Error("IDLE_TIME \"" + stored + "\" is not a time; the idle clock restarts now");
        RestartIdleClock(now);
        return 0;
    }
    if (*since > now) {
        engine::Log::Error("IDLE_TIME \"" + stored +
                           "\" lies ahead of the clock; no idle coins until the clock reaches it");
        return 0;
    }
    return now - *since;
}

// A negative remote cap becomes 0, so the count never falls below zero.
int IdleCap() { return std::max(0, reward::Remote().IdleCoinCap); }

}  // namespace

void IdleCoinDialog::OnEnable() {
    _video.Listen([this] { OnVideoSuccess(); });
    engine::Input::OnBack().Add(this, [this] {
        // Back is ignored while an advert covers the screen, so that the dialog stays open beneath
        // it.
        if (IsOpen() && !reward::AdCovers()) Hide();
    });
}

void IdleCoinDialog::OnDisable() {
    _video.Stop();
    engine::Input::OnBack().RemoveAll(this);
}

float IdleCoinDialog::RingFill() const { return SmilyImage ? SmilyImage->GetFillAmount() : 0; }
void IdleCoinDialog::SetRing(float fill) {
    if (SmilyImage) SmilyImage->SetFillAmount(fill);
}

void IdleCoinDialog::Show() {
    _paying = false;
    StartProgress();
    Dialog::Show();
    PlaySound(AudioManager::Names::WindowAppear);
    if (WatchVideoButton) {
        WatchVideoButton->GetNode()->SetActive(true);
        WatchVideoButton->SetInteractable(VideoReward::Available(kPlacement));
    }
    if (AttributionManager::Instance) AttributionManager::Instance->IdleCoinsClickedEvent();
}

void IdleCoinDialog::StartProgress() {
    if (!(ProgressInterval > 0)) {
        engine::Log::Error("idle coins: a coin every " + std::to_string(ProgressInterval) +
                           " s cannot be; 45 s are used");
        ProgressInterval = 45;
    }
    const int64_t s = IdleSeconds();
    _progressDiffValue = 1 / ProgressInterval;
    // Capped here already: a clock far away would not fit the count.
    const double coins = std::min<double>(static_cast<float>(s) / ProgressInterval, IdleCap());
    _coinEarned = static_cast<int>(coins);
    _timer = 0;
    SetRing((1 / ProgressInterval) * (ProgressInterval - std::fmod(static_cast<float>(s), ProgressInterval)));
    _playProgress = true;
    EarnCoinUpdate();
}

void IdleCoinDialog::EarnCoinUpdate() {
    const int cap = IdleCap();
    // At the cap the ring is emptied and counting stops, so Update adds no more.
    if (_coinEarned >= cap) {
        _coinEarned = cap;
        StopRing();
    }
    if (EarnedCoinValueText) EarnedCoinValueText->SetText(std::to_string(_coinEarned));
}

void IdleCoinDialog::StopRing() {
    SetRing(0);
    _playProgress = false;
}

void IdleCoinDialog::Update(float deltaTime) {
    if (_playProgress) {
        _timer += deltaTime;
        if (_timer >= 1) {
            if (RingFill() <= kEmpty) {
                SetRing(1);
                ++_coinEarned;
                EarnCoinUpdate();
            } else {
                SetRing(std::max(0.0f, RingFill() - _progressDiffValue));
            }
            _timer = 0;
        }
    }
    if (FlareImage) {
        engine::Node* flare = FlareImage->GetNode();
        flare->SetRotationZ(std::fmod(flare->RotationZ() + kFlareDegreesPerSecond * deltaTime, 360.0f));
    }
}

void IdleCoinDialog::OnWatchVideoClick() {
    if (_coinEarned < 1 || _paying) return;
    VideoReward::Play(kPlacement);
}

void IdleCoinDialog::OnVideoSuccess() {
    if (_coinEarned <= 0 || _paying) return;
    _paying = true;
    StopRing();
    // COLLECT goes while its coins fly; the next opening brings it back.
    if (WatchVideoButton) WatchVideoButton->GetNode()->SetActive(false);
    const int coins = _coinEarned;
    // The coins and the idle clock's new start are one save.
    const int64_t now = engine::Clock::Main().NowSeconds();
    ledger::Pay(coins, {{ledger::kIdleSince, now}}, "idle coins");
    RestartIdleClock(now);
    reward::FlyCoins(coins, reward::WorldOf(SmilyImage ? SmilyImage->GetNode() : nullptr), [this] { Hide(); });
}

void IdleCoinDialog::Hide(std::function<void()> callback) {
    Dialog::Hide([this, callback = std::move(callback)] {
        StopRing();
        if (callback) callback();
    });
    PlaySound(AudioManager::Names::WindowDisappear);
}

}  // namespace game
