#pragma once
// The native views on desktop, drawn in the game's NativeLayer: a web page becomes a
// panel with its address and a button that opens it in the system's browser, an alert
// an in-game modal, sharing a copy to the clipboard with a toast, the help mail a
// "mailto:" address handed to the system.
//
// Configuration: "more_apps_host" (the more-apps page), "support_mail" (the help
// mailbox), "share_text" (what sharing copies; a line about the game by default).
#include "game/services/native_methods.h"

namespace game {

class DesktopNative : public INativeMethods {
public:
    static constexpr const char* kDefaultShareText =
        "I'm playing quibbo, the emoji word puzzle. How many can you guess?";

    void ShowWebView(const std::string& url, int leftMargin, int topMargin, int rightMargin, int bottomMargin) override;
    void HideWebView() override;
    void ShowSimpleAlert(const std::string& title, const std::string& message) override;
    void ShowMoreApp() override;
    void Share() override;
    void SendHelpMail() override;
};

}  // namespace game
