#pragma once
// The account dialog of a logged-in player, opened from the side menu. Panel1 offers to
// log out or to delete the progress saved online; choosing the deletion shrinks the
// dialog and grows it again with Panel2, which asks to proceed. Proceeding sends the
// deletion (under the account it names) and only then logs out.
#include "engine/scene/node.h"
#include "game/ui/dialog.h"

namespace game {

class SignoutDialog : public Dialog {
public:
    engine::Node* Panel1 = nullptr;  // log out, or delete the cloud progress
    engine::Node* Panel2 = nullptr;  // proceed with the deletion

    // 0 shows Panel1, 1 Panel2, another index leaves the panels; then the dialog opens.
    void Show(int index);
    // 0 switches to Panel2 after the shrink; any other index closes the dialog.
    void Hide(int index);

    void OnSignoutClick();
    void OnDeleteCloudProgressClick();
    void OnProceedClick();

private:
    using Dialog::Hide;
    using Dialog::Show;
};

}  // namespace game
