#pragma once
// The building blocks every screen layout is made of, in the 800 x 1280 reference space
// (y up, positions from the parent's centre), and the game's shared colours.
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::kit {

// Shared colours of the game's look (docs/design.md shows them side by side).
inline constexpr engine::Color kInk = engine::Color::Rgb255(72, 80, 140);       // titles, the top bar
inline constexpr engine::Color kSoftText = engine::Color::Rgb255(98, 98, 128);  // captions
inline constexpr engine::Color kGold = engine::Color::Rgb255(249, 203, 3);      // tiles, main buttons
inline constexpr engine::Color kGoldLabel = engine::Color::Rgb255(80, 56, 0);   // text on gold
inline constexpr engine::Color kPuzzleBackground = engine::Color::Rgb255(238, 244, 250);
inline constexpr engine::Color kPuzzleSky = engine::Color::Rgb255(214, 228, 250);  // the puzzle backdrop's top
inline constexpr engine::Color kWarmBackground = engine::Color::Rgb255(252, 246, 236);
inline constexpr engine::Color kWarmSky = engine::Color::Rgb255(255, 226, 196);
inline constexpr engine::Color kNight = engine::Color::Rgb255(44, 34, 92);  // reward screens
inline constexpr engine::Color kNightSky = engine::Color::Rgb255(92, 58, 156);
inline constexpr engine::Color kVideoFace = engine::Color::Rgb255(32, 130, 76);  // watch-a-video buttons
// Confetti of a celebration on a light screen: the gold and four clear colours that
// read on the pale backdrop (white and pale gold vanish there).
inline const std::vector<engine::Color> kConfetti{
    kGold, engine::Color::Rgb255(240, 96, 96), engine::Color::Rgb255(40, 170, 160),
    engine::Color::Rgb255(130, 100, 220), engine::Color::Rgb255(70, 150, 230)};
// The soft shadow under raised shapes: cards, buttons, tiles.
inline constexpr engine::Color kShadow = engine::Color(0.12f, 0.14f, 0.36f, 0.22f);
inline constexpr float kShadowDrop = 6;
// How far a backdrop reaches past its panel's column on each axis: beyond the widest
// and tallest screens (a 21 : 9 window in landscape is about 3000 units wide).
inline constexpr engine::Vector2 kBeyondScreen{3200, 3200};
// Touch targets are at least this big on each side.
inline constexpr float kMinTouch = 88;

// A child placed at `at` with `size`.
engine::Node* AddNode(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size);
// A flat (optionally rounded) colour that lets touches through.
engine::Image* AddImage(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                        engine::Color colour, float radius = 0);
// A picture from the assets, kept in its aspect, that lets touches through.
engine::Image* AddPicture(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& sprite);
// A full-size backdrop fading from `bottom` up to `top`; it takes the touches that
// reach it, so nothing beneath reacts.
engine::Image* AddBackdrop(engine::Node* node, engine::Color bottom, engine::Color top);
// The backdrop of a panel that stands between the top bar and the banner: it reaches
// past the panel to every edge of any screen shape (the bar and the banner lie above
// it), so no strip of the screen beneath shows or takes a touch.
engine::Image* AddPanelBackdrop(engine::Node* panel, engine::Color bottom, engine::Color top);
// Gives a flat rounded image the game's soft shadow.
void Raise(engine::Image* image, float drop = kShadowDrop);
// A one-line label that shrinks (down to half its size) to fit.
engine::Text* AddLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour, bool bold = true);
// A one-line heading in the rounded title face, shrinking like a label.
engine::Text* AddTitle(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                       const std::string& text, float fontSize, engine::Color colour);
// A rounded, raised button face; content goes under its node.
engine::Button* AddButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          engine::Color face, float radius);
// How a button with a label looks: its face, its corners and its bold label. Written
// with the fields' names at the call: {.face = kGold, .radius = 36, .fontSize = 38,
// .textColour = kGoldLabel}.
struct ButtonLook {
    engine::Color face;
    float radius = 0;
    float fontSize = 0;
    engine::Color textColour;
};
// A rounded button with a bold label filling it.
engine::Button* AddTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              const std::string& text, const ButtonLook& look);

// The round close button of dialogs: a cross on a soft face, a full touch target.
engine::Button* AddCloseButton(engine::Node* parent, engine::Vector2 at, engine::Color face, engine::Color cross);

// The same two with the text of an interface key, in the player's language and
// refreshed when it changes.
engine::Text* AddKeyLabel(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& key, float fontSize, engine::Color colour, bool bold = true);
engine::Text* AddKeyTitle(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                          const std::string& key, float fontSize, engine::Color colour);
engine::Button* AddKeyTextButton(engine::Node* parent, const std::string& name, engine::Vector2 at,
                                 engine::Vector2 size, const std::string& key, const ButtonLook& look);
// A button with a picture (an asset's path) on the left of its key's label; with no
// picture (nullptr) the label takes the whole face.
engine::Button* AddIconButton(engine::Node* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                              const char* icon, const std::string& key, const ButtonLook& look);

}  // namespace game::kit
