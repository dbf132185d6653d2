#pragma once
// The bridge to the game's own Android plug-in ("com.vykworks.orvelnativeplugin"): each
// operation is one call on the plug-in's web view or alert view object. Both objects
// are made when the bridge is made, each given the activity that hosts the game.
#include "engine/platform/java.h"
#include "game/services/native_methods.h"

namespace game {

class AndroidNative : public INativeMethods {
public:
    static constexpr const char* kWebViewClass = "com.vykworks.orvelnativeplugin.CustomWebView";
    static constexpr const char* kAlertViewClass = "com.vykworks.orvelnativeplugin.CustomAlertView";
    static constexpr const char* kListenerInterface = "com.vykworks.orvelnativeplugin.CustomWebView$OnWebViewListener";
    // The engine's Android activity and the static field holding the running one.
    static constexpr const char* kPlayerClass = "org.libsdl.app.SDLActivity";
    static constexpr const char* kActivityField = "mSingleton";

    explicit AndroidNative(engine::java::Environment& java);

    void ShowWebView(const std::string& url, int leftMargin, int topMargin, int rightMargin, int bottomMargin) override;
    void HideWebView() override;
    void ShowSimpleAlert(const std::string& title, const std::string& message) override;
    void ShowMoreApp() override;
    void Share() override;
    void SendHelpMail() override;

    // Receives the more-apps page's link taps.
    class OnWebViewListener : public engine::java::Proxy {
    public:
        OnWebViewListener() : Proxy(kListenerInterface) {}
        void Invoke(const std::string& method, const std::vector<std::string>& args) override;
    };

private:
    engine::java::ObjectPtr _customWebView;
    engine::java::ObjectPtr _customAlertView;
};

}  // namespace game
