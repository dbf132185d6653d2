/*
 * Offers a visit to the video channel and pays its reward once. OnSubsClicked closes the
 * invitation, opens the page and then pays; the payment is guarded by a preference, which also
 * silences the invitation, and by a ledger entry stored with the coins.
 */
#include "game/ui/youtube_dialog.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "game/services/analytics_manager.h"
#include "game/services/attribution_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/native_data.h"
#include "game/state/reward_ledger.h"
#include "game/state/sync_manager.h"
#include "game/ui/audio_manager.h"

namespace game {

void OpenChannelPage() {
    const std::string url = engine::Settings::Main().GetString("youtube_url");
    if (url.empty()) {
        engine::Log::Error("no video channel is configured (youtube_url); nothing is opened");
        return;
    }
    engine::System::OpenURL(url);
}

void PayChannelReward() {
    NativeData prefs;
    if (prefs.GetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false)) return;
    AnalyticsManager::LogEvent("youtube_subscribe_click");
    if (AttributionManager::Instance) AttributionManager::Instance->YoutubeClickedEvent();
    // The coins and the mark are one save: a second tap while the coins fly, or a stop,
    // pays nothing more.
    if (ledger::Get(ledger::kChannel, 0) != 0) return;
    // The ledger is paid before the preference is set. If the game stops between the two, the
    // entry of 1 still blocks a second payment.
    ledger::Pay(YoutubeDialog::kReward, {{ledger::kChannel, 1}}, "the video channel's reward");
    prefs.SetKey(PrefKeys::YOUTUBE_SUBSCRIBED, true);
    if (SyncManager::Instance) SyncManager::Instance->Write();
    YoutubeDialog::OnRewardPaid.Raise();
}

void YoutubeDialog::ShowIfConditionMeets() {
    if (NativeData().GetKey(PrefKeys::YOUTUBE_SUBSCRIBED, false)) return;
    const auto& game = Config::Instance().GameData;
    // With no game data loaded there is no puzzle index to judge, so no invitation opens.
    if (!game) return;
    const int index = game->GameIndex;
    // Only these exact values open the invitation: 14 does, while 15 and 28 do not.
    if (index != 7 && index != 14 && index != 21) return;
    Dialog::Show();
    PlaySound(AudioManager::Names::WindowAppear);
}

void YoutubeDialog::OnSubsClicked() {
    Hide();
    OpenChannelPage();
    PayChannelReward();
}

void YoutubeDialog::Hide(std::function<void()> callback) {
    // The callback is handed on to the base dialog, and the sound starts without waiting for it.
    Dialog::Hide(std::move(callback));
    PlaySound(AudioManager::Names::WindowDisappear);
}

}  // namespace game
