#pragma once
// The layer above every screen and dialog where the desktop draws what a phone shows
// in its own native views: a web page panel, a simple alert and toasts. The layer
// itself takes no touches; the web panel covers only its own rectangle, so the buttons
// around it (a consent panel's, say) stay usable, while an alert dims and blocks
// everything until it is dismissed.
#include <string>

#include "engine/scene/component.h"

namespace game {

class NativeLayer : public engine::Component {
public:
    static inline NativeLayer* Instance = nullptr;  // the first one wins

    static constexpr const char* kWebViewName = "WebView";
    static constexpr const char* kAlertName = "Alert";

    // The page panel inside these margins (reference units from each edge): the page's
    // address and a button that opens it in the system's browser. withBack adds a back
    // button that runs onBack. Replaces a page panel already shown.
    void ShowWebPage(const std::string& url, float left, float top, float right, float bottom, bool withBack = false);
    // Removes the page panel; false when none was shown.
    bool HideWebPage();
    bool WebPageShown() const;
    // The address of the page panel shown, or "".
    std::string WebPageAddress() const;

    // A modal card with a title, a message and an OK button that closes it. A second
    // alert waits above the first.
    void ShowAlert(const std::string& title, const std::string& message);
    int AlertCount() const;

    void ShowToast(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Raise();
    std::string _pageUrl;
};

}  // namespace game
