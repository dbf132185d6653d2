#pragma once
// Building blocks of the screens the desktop stand-ins draw themselves (the house ads,
// the sandbox store's confirmation, the ad partner's consent form): the game's own
// layout kit lives above this layer.
#include <string>

#include "engine/math/vector.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace sdk {

// A label that shrinks its text down to half its size to fit.
engine::Text* AddLabel(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour, bool bold);
// A rounded button of one colour with a bold label of `labelSize` in its middle.
engine::Button* AddFlatButton(engine::Node* parent, const char* name, engine::Vector2 at, engine::Vector2 size,
                              engine::Vector2 labelSize, const std::string& text, float fontSize, engine::Color face,
                              engine::Color ink);

}  // namespace sdk
