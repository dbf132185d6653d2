/*
 * Listens for the back key only while enabled, and decides at each press whether the dialog may
 * close.
 */
#include "game/ui/close_on_back.h"

#include "engine/ui/input.h"
#include "game/services/advert_manager.h"
#include "game/ui/dialog.h"

namespace game {

void CloseOnBack::OnEnable() {
    engine::Input::OnBack().Add(this, [this] {
        const bool adCovers = AdvertManager::Instance && AdvertManager::Instance->IsShowingFullScreenAd();
        if (Dialog && Dialog->IsOpen() && !adCovers && Close) Close();
    });
}

void CloseOnBack::OnDisable() { engine::Input::OnBack().RemoveAll(this); }

void CloseDialogOnBack(game::Dialog* dialog, std::function<void()> close) {
    auto* back = dialog->GetNode()->AddComponent<CloseOnBack>();
    // The handler reads both fields at press time, so filling them after AddComponent is early
    // enough.
    back->Dialog = dialog;
    back->Close = std::move(close);
}

}  // namespace game
