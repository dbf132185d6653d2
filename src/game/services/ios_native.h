#pragma once
// The bridge on Apple platforms, where the game has no native plug-in: every operation
// does nothing.
#include "game/services/native_methods.h"

namespace game {

class IOSNative : public INativeMethods {
public:
    void ShowWebView(const std::string&, int, int, int, int) override {}
    void HideWebView() override {}
    void ShowSimpleAlert(const std::string&, const std::string&) override {}
    void ShowMoreApp() override {}
    void Share() override {}
    void SendHelpMail() override {}
};

}  // namespace game
