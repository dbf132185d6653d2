/*
 * Carries out the native operations on desktop by passing them to the NativeLayer, the clipboard
 * or the system's URL opener. Margins arrive in screen pixels and are converted to the layer's
 * reference units on the way. Each operation that shows something looks the layer up at the time
 * of the call and does without it when there is none.
 */
#include "game/services/desktop_native.h"

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "engine/ui/canvas.h"
#include "game/services/native_bridge.h"
#include "game/services/native_layer.h"
#include "game/ui/localization_manager.h"

namespace game {

namespace {
// Logs the missing layer and still returns null, so callers test the result before use; `what`
// only completes the message.
NativeLayer* Layer(const char* what) {
    if (!NativeLayer::Instance) engine::Log::Error(std::string("native: no layer to show ") + what + " in");
    return NativeLayer::Instance;
}
// Screen pixels -> reference units, the inverse of the canvas's scale.
float Units(int pixels) {
    // At a scale of 1.5, 300 pixels become 200 units. With no canvas, or a scale that is not
    // positive, pixels pass through unchanged and nothing is divided by zero.
    const engine::Canvas* canvas = engine::Canvas::Current();
    const float scale = canvas ? canvas->PixelScale() : 1.0f;
    return static_cast<float>(pixels) / (scale > 0 ? scale : 1.0f);
}
}  // namespace

void DesktopNative::ShowWebView(const std::string& url, int leftMargin, int topMargin, int rightMargin,
                                int bottomMargin) {
    engine::Log::Message("native: web view " + url);
    if (NativeLayer* layer = Layer("a web page"))
        layer->ShowWebPage(url, Units(leftMargin), Units(topMargin), Units(rightMargin), Units(bottomMargin));
}

void DesktopNative::HideWebView() {
    // Hiding with no layer is no error, since no page can be open then.
    if (NativeLayer::Instance) NativeLayer::Instance->HideWebPage();
}

void DesktopNative::ShowSimpleAlert(const std::string& title, const std::string& message) {
    engine::Log::Message("native: alert \"" + title + "\": " + message);
    if (NativeLayer* layer = Layer("an alert")) layer->ShowAlert(title, message);
}

void DesktopNative::ShowMoreApp() {
    const std::string address = NativeBridge::MoreAppsAddress();
    if (address.empty()) engine::Log::Error("native: no more-apps page is configured (more_apps_host)");
    if (NativeLayer* layer = Layer("the more-apps page")) layer->ShowWebPage(address, 0, 0, 0, 0, true);
}

void DesktopNative::Share() {
    const std::string text = engine::Settings::Main().GetString("share_text", kDefaultShareText);
    // The toast says the text was copied, so it appears only after the clipboard has accepted it.
    if (!engine::System::SetClipboardText(text)) return;
    if (NativeLayer* layer = Layer("the share toast")) layer->ShowToast(Localized("share_copied"));
}

void DesktopNative::SendHelpMail() {
    const std::string mailbox = engine::Settings::Main().GetString("support_mail");
    if (mailbox.empty()) {
        engine::Log::Error("native: no support mailbox is configured (support_mail)");
        return;
    }
    engine::System::OpenURL("mailto:" + mailbox);
}

}  // namespace game
