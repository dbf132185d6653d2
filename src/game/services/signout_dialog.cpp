/*
 * Turns each button of the account dialog into a logout, a cloud deletion or a switch of panels,
 * and then into one of two ways of hiding. Hide(0) is not a close: its callback opens the dialog
 * again through Show(1). The login state is asked anew at each click.
 */
#include "game/services/signout_dialog.h"

#include "engine/platform/log.h"
#include "game/services/social_login_manager.h"
#include "game/state/sync_manager.h"

namespace game {

namespace {
bool LoggedIn() { return SocialLoginManager::Instance && SocialLoginManager::Instance->LoggedIn(); }
}  // namespace

void SignoutDialog::Show(int index) {
    if (index == 1) {
        if (Panel1) Panel1->SetActive(false);
        if (Panel2) Panel2->SetActive(true);
    } else if (index == 0) {
        if (Panel2) Panel2->SetActive(false);
        if (Panel1) Panel1->SetActive(true);
    }
    Dialog::Show();
}

void SignoutDialog::Hide(int index) {
    if (index != 0) {
        Dialog::Hide();
        return;
    }
    engine::Log::Message("Hide panel 1");
    // The panels are swapped only in the callback, so Panel1 stays up until HideFake runs it.
    HideFake([this] { Show(1); });
}

void SignoutDialog::OnSignoutClick() {
    if (LoggedIn()) SocialLoginManager::Instance->Logout();
    Hide(1);
}

void SignoutDialog::OnDeleteCloudProgressClick() { Hide(0); }

void SignoutDialog::OnProceedClick() {
    if (LoggedIn()) {
        // The deletion carries the account fields, so it goes before the logout clears them.
        if (SyncManager::Instance) SyncManager::Instance->Delete();
        SocialLoginManager::Instance->Logout();
    }
    Hide(1);
}

}  // namespace game
