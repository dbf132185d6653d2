#pragma once
// The building blocks every screen layout is made of, in the 800 x 1280 reference space
// (y up, positions from the parent's centre), and the game's shared colours.
#include <string>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::kit {

// Shared colours of the game's look.
inline constexpr engine::Color kInk = engine::Color::Rgb255(72, 80, 140);         // titles, the top bar
inline constexpr engine::Color kSoftText = engine::Color::Rgb255(125, 124, 150);  // captions
inline constexpr engine::Color kGold = engine::Color::Rgb255(249, 203, 3);        // tiles, main buttons
inline constexpr engine::Color kGoldLabel = engine::Color::Rgb255(80, 56, 0);     // text on gold
inline constexpr engine::Color kPuzzleBackground = engine::Color::Rgb255(238, 244, 250);

// A child placed at `at` with `size`.
engine::Node* AddNode(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size);
// A flat (optionally rounded) colour that lets touches through.
engine::Image* AddImage(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                        engine::Color colour, float radius = 0);
// A picture from the assets, kept in its aspect, that lets touches through.
engine::Image* AddPicture(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& sprite);
// A one-line label that shrinks (down to half its size) to fit.
engine::Text* AddLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour, bool bold = true);
// A rounded button face; content goes under its node.
engine::Button* AddButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color face, float radius);
// A rounded button with a bold label filling it.
engine::Button* AddTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              engine::Color face, float radius, const std::string& text, float fontSize,
                              engine::Color textColour);

// The same two with the text of an interface key, in the player's language and
// refreshed when it changes.
engine::Text* AddKeyLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& key, float fontSize, engine::Color colour, bool bold = true);
engine::Button* AddKeyTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                 engine::Color face, float radius, const std::string& key, float fontSize,
                                 engine::Color textColour);

}  // namespace game::kit
