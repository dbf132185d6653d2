#include "engine/platform/system.h"

#include <SDL.h>

#include "engine/platform/log.h"

namespace engine {

namespace {
struct SystemState {
    bool desktop = false;
    std::vector<std::string> opened;
    std::string clipboard;
};
SystemState& State() {
    static SystemState s;
    return s;
}
}  // namespace

bool System::OpenURL(const std::string& url) {
    SystemState& s = State();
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
    if (!s.desktop) return s.clipboard;
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

std::string System::PlatformName() { return SDL_GetPlatform(); }

bool System::IsApplePlatform() {
    const std::string name = PlatformName();
    return name == "iOS" || name == "Mac OS X";
}

void System::UseDesktop(bool on) { State().desktop = on; }

const std::vector<std::string>& System::OpenedURLs() { return State().opened; }

void System::Reset() { State() = SystemState{}; }

}  // namespace engine
