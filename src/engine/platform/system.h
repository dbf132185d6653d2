#pragma once
// What the game asks of the operating system around it: open an address in the
// system's browser (or mail program, for "mailto:"), the clipboard, and the platform's
// name.
//
// Until a windowed backend starts, nothing leaves the program: opened addresses are
// logged and kept in a list, and the clipboard lives in memory. Headless runs and tests
// therefore never start a browser. The SDL window backend switches to the real calls.
#include <string>
#include <vector>

namespace engine {

class System {
public:
    // Asks the platform to open url. False (logged) when it could not be handed over.
    static bool OpenURL(const std::string& url);
    static bool SetClipboardText(const std::string& text);
    static std::string GetClipboardText();
    // "Linux", "Windows", "Mac OS X", "iOS", "Android", ...
    static std::string PlatformName();
    static bool IsApplePlatform();
    // The player's preferred languages, most preferred first, as lower-case ISO 639
    // codes ("de", "en"). The system's own list once the window backend runs (or what
    // SetPreferredLanguages gave); empty until then.
    static std::vector<std::string> PreferredLanguages();
    static void SetPreferredLanguages(std::vector<std::string> languages);

    // true: hand addresses and clipboard text to SDL (the window backend sets this).
    static void UseDesktop(bool on);
    // Addresses opened since the last Reset (in either mode), oldest first.
    static const std::vector<std::string>& OpenedURLs();
    // Back to the start: nothing opened, empty clipboard, nothing handed to SDL.
    static void Reset();
};

}  // namespace engine
