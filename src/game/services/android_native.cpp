/*
 * Forwards each native operation by method name to one of two Java objects, the web view or the
 * alert view. The constructor makes both, and all later calls go through CallOn. Link taps come
 * back the other way, through OnWebViewListener to NativeBridge.
 */
#include "game/services/android_native.h"

#include <memory>

#include "engine/platform/log.h"
#include "game/services/native_bridge.h"

namespace game {

using engine::java::Value;

namespace {
// Gives the view its activity before any method is called on it. A class that cannot be created is
// logged and returned as null.
engine::java::ObjectPtr MakeView(engine::java::Environment& java, const char* className) {
    engine::java::ObjectPtr view = java.NewObject(className);
    if (view)
        view->SetField("mainActivity",
                       java.GetStaticObject(AndroidNative::kPlayerClass, AndroidNative::kActivityField));
    else
        engine::Log::Error(std::string("native: cannot create ") + className);
    return view;
}

void CallOn(const engine::java::ObjectPtr& object, const std::string& method, const std::vector<Value>& args = {}) {
    // A view that could not be made turns its operations into no-ops, so the callers need no check
    // of their own.
    if (object) object->Call(method, args);
}
}  // namespace

AndroidNative::AndroidNative(engine::java::Environment& java) {
    _customWebView = MakeView(java, kWebViewClass);
    _customAlertView = MakeView(java, kAlertViewClass);
}

void AndroidNative::ShowWebView(const std::string& url, int leftMargin, int topMargin, int rightMargin,
                                int bottomMargin) {
    CallOn(_customWebView, "ShowWebView", {url, leftMargin, topMargin, rightMargin, bottomMargin});
}

void AndroidNative::HideWebView() { CallOn(_customWebView, "HideWebView"); }

void AndroidNative::ShowSimpleAlert(const std::string& title, const std::string& message) {
    CallOn(_customAlertView, "ShowSimpleAlert", {title, message});
}

void AndroidNative::ShowMoreApp() {
    // Sends six arguments where the plain ShowWebView sends five: the page, four zero margins and
    // a new listener for its link taps.
    CallOn(_customWebView, "ShowWebView",
           {NativeBridge::MoreAppsAddress(), 0, 0, 0, 0, std::make_shared<OnWebViewListener>()});
}

void AndroidNative::Share() { CallOn(_customAlertView, "share"); }

void AndroidNative::SendHelpMail() { CallOn(_customAlertView, "sendHelpMail"); }

void AndroidNative::OnWebViewListener::Invoke(const std::string& method, const std::vector<std::string>& args) {
    // Other callbacks are ignored, and the check for empty arguments has to come before args[0] is
    // read.
    if (method == "onLinkClick" && !args.empty()) NativeBridge::OnMoreAppLink(args[0]);
}

}  // namespace game
