/*
 * Chooses the platform's native methods on first use and handles what the more-apps page sends
 * back. A link loses its prefix and then either closes the page and raises OnMoreAppBack or opens
 * in the browser.
 */
#include "game/services/native_bridge.h"

#include <memory>

#include "engine/platform/java.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/platform/system.h"
#include "game/services/android_native.h"
#include "game/services/desktop_native.h"

namespace game {

INativeMethods& NativeBridge::Methods() {
    static std::unique_ptr<INativeMethods> instance;
    if (!instance) {
        if (engine::java::Environment* java = engine::java::Environment::Current())
            instance = std::make_unique<AndroidNative>(*java);
        else
            instance = std::make_unique<DesktopNative>();
    }
    return *instance;
}

void NativeBridge::OnMoreAppLink(const std::string& url) {
    // The length is checked first because substr throws when it starts past the end.
    if (url.size() < kLinkPrefixLength) {
        engine::Log::Error("more apps: the link \"" + url + "\" is shorter than its prefix; ignored");
        return;
    }
    const std::string rest = url.substr(kLinkPrefixLength);
    if (rest == "back") {
        Methods().HideWebView();
        OnMoreAppBack.Raise();
        return;
    }
    engine::System::OpenURL(rest);
}

std::string NativeBridge::MoreAppsAddress() {
    std::string host = engine::Settings::Main().GetString("more_apps_host");
    // Stops here so that an unset host does not yield a bare path that looks like an address.
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Trailing slashes are gone by now, so the path brings the only one at the join.
    return host + "/index1.html?app=" + kPackageId;
}

}  // namespace game
