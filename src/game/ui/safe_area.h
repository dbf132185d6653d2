#pragma once
// Fits its element to the screen's safe area: the anchors become the safe area's share
// of the canvas's pixel size, so the element covers exactly the part no notch or system
// bar hides. Set when the element is created and again whenever the screen changes.
#include "engine/ui/canvas_scaler.h"
#include "game/ui/screen_adapter.h"

namespace game {

class SafeArea : public ScreenAdapter {
public:
    // The canvas whose pixel size is the reference (the screen's).
    engine::CanvasScaler* canvas = nullptr;

protected:
    void Adapt() override;
};

}  // namespace game
