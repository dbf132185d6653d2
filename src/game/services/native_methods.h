#pragma once
// The few things the game shows through the platform's own views: web pages over the
// game, simple alerts, the more-apps page, sharing and the help mail. Reached through
// NativeBridge::Methods().
#include <string>

namespace game {

class INativeMethods {
public:
    virtual ~INativeMethods() = default;
    // Shows the page at url over the game, inset by the margins (screen pixels from the
    // left, top, right and bottom edges), until HideWebView.
    virtual void ShowWebView(const std::string& url, int leftMargin, int topMargin, int rightMargin,
                             int bottomMargin) = 0;
    // Removes the web view shown last.
    virtual void HideWebView() = 0;
    // An alert with one button that dismisses it; returns at once.
    virtual void ShowSimpleAlert(const std::string& title, const std::string& message) = 0;
    // The more-apps page over the whole screen.
    virtual void ShowMoreApp() = 0;
    virtual void Share() = 0;
    virtual void SendHelpMail() = 0;
};

}  // namespace game
