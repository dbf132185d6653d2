/*
 * Sends addresses, clipboard text and language queries to SDL or keeps them in memory, as one
 * desktop flag, off at first, decides. Opened addresses and copied text are recorded in both
 * modes, whether or not SDL succeeds.
 */
#include "engine/platform/system.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/platform/log.h"

namespace engine {

namespace {
struct SystemState {
    bool desktop = false;
    std::vector<std::string> opened;
    std::string clipboard;
    std::optional<std::vector<std::string>> languages;
};
SystemState& State() {
    static SystemState s;
    return s;
}
}  // namespace

bool System::OpenURL(const std::string& url) {
    SystemState& s = State();
    // Recorded before the attempt, so a failed opening is listed too.
    s.opened.push_back(url);
    if (!s.desktop) {
        Log::Message("open url: " + url + " (no desktop to open it in)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("open url: " + url + " could not be opened: " + SDL_GetError());
        return false;
    }
    Log::Message("open url: " + url);
    return true;
}

bool System::SetClipboardText(const std::string& text) {
    SystemState& s = State();
    s.clipboard = text;
    if (s.desktop && SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error(std::string("clipboard: cannot copy: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string System::GetClipboardText() {
    SystemState& s = State();
    // With the desktop on, the text comes from SDL, so a copy made in another program is seen.
    if (!s.desktop) return s.clipboard;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the text, and SDL_free accepts null.
    SDL_free(text);
    return out;
}

std::string System::PlatformName() { return SDL_GetPlatform(); }

bool System::IsApplePlatform() {
    const std::string name = PlatformName();
    return name == "iOS" || name == "Mac OS X";
}

std::vector<std::string> System::PreferredLanguages() {
    SystemState& s = State();
    // A given list wins in both modes, even when it is empty.
    if (s.languages) return *s.languages;
    std::vector<std::string> out;
    if (!s.desktop) return out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends with an entry whose language is null. Countries are dropped, so en_US and
    // en_GB give "en" twice.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
        out.push_back(code);
    }
    SDL_free(locales);
    return out;
}

void System::SetPreferredLanguages(std::vector<std::string> languages) { State().languages = std::move(languages); }

void System::UseDesktop(bool on) { State().desktop = on; }

// The reference is to the live list: later openings and Reset show through it.
const std::vector<std::string>& System::OpenedURLs() { return State().opened; }

void System::Reset() { State() = SystemState{}; }

}  // namespace engine
