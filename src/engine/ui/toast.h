#pragma once
// A short message that shows near the bottom of the screen for a moment and goes away
// by itself ("Copied to the clipboard"). It takes no touches. A new toast replaces the
// one still showing under the same parent.
#include <string>

#include "engine/scene/node.h"

namespace engine {

class Toast {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kDefaultSeconds = 2.0f;
    static constexpr const char* kNodeName = "Toast";

    // Shows text over `parent` (usually the scene's root) for `seconds`, fades in and
    // out, then removes itself. Returns the toast's node.
    static Node* Show(Node* parent, const std::string& text, float seconds = kDefaultSeconds);
    // The same toast with its top edge `top` below the parent's top edge, whatever the
    // parent's height.
    static Node* ShowAtTop(Node* parent, const std::string& text, float top, float seconds = kDefaultSeconds);
};

}  // namespace engine
