#pragma once
// The one INativeMethods of the run, made on first use and never replaced: the Android
// plug-in's bridge where a Java environment exists, the desktop's in-game panels
// elsewhere.
#include <string>

#include "engine/event/event.h"
#include "game/services/native_methods.h"

namespace game {

class NativeBridge {
public:
    static INativeMethods& Methods();

    // The more-apps page reports its link taps here. Every link carries a 9-character
    // prefix; what follows it is either "back" (the page and its backdrop close) or an
    // address to open in the system's browser (the page stays).
    static constexpr size_t kLinkPrefixLength = 9;
    static void OnMoreAppLink(const std::string& url);
    // Raised when the more-apps page is closed by its "back" link; the backdrop behind
    // the page hides itself on it.
    static inline engine::Event<> OnMoreAppBack;

    // The more-apps page: the configured host ("more_apps_host") with "/index1.html" and
    // the game's package identifier as "app"; empty when no host is configured.
    static std::string MoreAppsAddress();
    static constexpr const char* kPackageId = "com.vyk.quibbo";
};

}  // namespace game
