// Layout of the welcome screen, in the 800 x 1280 reference space (y up, positions from
// the screen's centre).
#include <string>

#include "game/boot/welcome_scene.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;

// The index is the year minus 2016, so the order must follow the years and the size must match the
// button loop in BuildWelcomeLayout.
constexpr Color kBestOfColours[4] = {
    Color::Rgb255(22, 122, 110),  // 2016 teal
    Color::Rgb255(196, 72, 52),   // 2017 coral
    Color::Rgb255(112, 86, 196),  // 2018 lavender
    Color::Rgb255(36, 110, 184),  // 2019 sky
};

// Letter tiles scattered faintly over the backdrop, like a tray spilt around the screen.
struct Scatter {
    // The tile's centre, measured from the screen's centre.
    engine::Vector2 at;
    float angle;
    const char* letter;
};
constexpr Scatter kScatter[] = {
    {{-330, 560}, -14, "Q"}, {{310, 590}, 11, "U"},  {{-300, 150}, 9, "I"}, {{330, 40}, -10, "B"},
    {{-340, -520}, 12, "B"}, {{300, -560}, -8, "O"}, {{-120, 610}, 6, "W"}, {{140, -610}, -12, "D"},
};
// Written as fractions of 255 because this constructor takes channels from 0 to 1; the last value,
// the opacity, keeps the tile faint.
constexpr Color kScatterFace = Color(249 / 255.0f, 203 / 255.0f, 3 / 255.0f, 0.22f);
constexpr Color kScatterLetter = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 0.18f);

// Each letter is a child of its tile, so it turns with the tile, and its box has the tile's size
// to keep it centred.
void AddScatter(engine::Node* screen) {
    for (const Scatter& s : kScatter) {
        engine::Image* tile = kit::AddImage(screen, "Scatter", s.at, {84, 96}, kScatterFace, 16);
        tile->GetNode()->SetRotationZ(s.angle);
        kit::AddLabel(tile->GetNode(), "Letter", {0, 0}, {84, 96}, s.letter, 58, kScatterLetter);
    }
}

}  // namespace

void BuildWelcomeLayout(engine::Node* screen, WelcomeScene& welcome) {
    screen->Stretch();
    kit::AddBackdrop(screen, kit::kWarmBackground, kit::kWarmSky);
    // Later siblings draw on top, so the tiles must come after the backdrop and before the title
    // and buttons.
    AddScatter(screen);

    kit::AddTitle(screen, "Title", {0, 350}, {720, 190}, "quibbo", 160, kit::kInk);
    kit::AddKeyLabel(screen, "Tagline", {0, 240}, {720, 56}, "tagline", 38, kit::kSoftText, false);
    kit::AddLabel(screen, "Emojis", {0, 120}, {720, 110}, "🍕 🎈 🐙 🌵", 76, kit::kInk, false);

    kit::AddKeyTextButton(screen, "PlayButton", {0, -90}, {460, 150}, "play",
                          {.face = kit::kGold, .radius = 44, .fontSize = 72, .textColour = kit::kGoldLabel})
        ->OnClick.Add(&welcome, [&welcome] { welcome.PlayNow(); });

    kit::AddKeyLabel(screen, "BestOfCaption", {0, -262}, {600, 50}, "best_of", 34, kit::kSoftText);
    for (int i = 0; i < 4; ++i) {
        int year = 2016 + i;
        // The centres fall at x = -270, -90, 90 and 270. With a width of 160 that leaves gaps of
        // 20, and the row runs from -350 to 350, inside the 800 wide space.
        kit::AddTextButton(screen, "BestOf" + std::to_string(year) + "Button", {-270.0f + 180.0f * i, -360}, {160, 100},
                           std::to_string(year),
                           {.face = kBestOfColours[i], .radius = 28, .fontSize = 42, .textColour = Color::White()})
            ->OnClick.Add(&welcome, [&welcome, year] { welcome.PlayBestOf(year); });
    }
}

}  // namespace game
