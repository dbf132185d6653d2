#include "game/puzzle/puzzle_layout.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/letter_tile_mouse_down.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/puzzle_colors.h"
#include "game/puzzle/tray_panel.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 kCell{70, 82};
constexpr float kCellRadius = 14;
constexpr float kLetterSize = 50;
constexpr Vector2 kAnswerSpacing{6, 12};
constexpr Vector2 kTraySpacing{6, 16};
constexpr float kAnswerWidth = 770;  // ten cells fit without shrinking
constexpr float kTrayWidth = 10 * kCell.x + 9 * kTraySpacing.x;

constexpr Color kSlotShadow = Color(0.16f, 0.22f, 0.42f, 0.16f);
constexpr Color kTileEdge = Color::Rgb255(214, 158, 0);
constexpr Color kCard = Color(1, 1, 1, 0.78f);
constexpr Color kCardShadow = Color(0.16f, 0.22f, 0.42f, 0.08f);
constexpr Color kBoard = Color(1, 1, 1, 0.42f);
constexpr Color kPill = Color::Rgb255(255, 239, 186);
constexpr Color kCategoryText = Color::Rgb255(120, 86, 0);

engine::Image* AddImage(engine::Node* parent, const char* name, Vector2 at, Vector2 size, Color colour, float radius,
                        bool catchesTouches = false) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, size);
    auto* image = node->AddComponent<engine::Image>(colour);
    image->cornerRadius = radius;
    image->raycastTarget = catchesTouches;
    return image;
}

engine::Image* AddMarker(engine::Node* parent, const char* name, Vector2 at, const char* sprite) {
    engine::Node* node = parent->AddChild(name);
    node->Place(at, {36, 36});
    auto* image = node->AddComponent<engine::Image>();
    image->SetSprite(sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

}  // namespace

HolderTile* MakeHolderTile(engine::Node* parent) {
    engine::Node* slot = parent->AddChild("HolderTile");
    slot->Place({0, 0}, kCell);
    engine::Image* shadow = AddImage(slot, "Shadow", {0, -4}, kCell + Vector2{4, 2}, kSlotShadow, kCellRadius + 2);
    engine::Image* face = AddImage(slot, "Background", {0, 0}, kCell, kSlotFace, kCellRadius);

    engine::Node* labelNode = slot->AddChild("Label");
    labelNode->Stretch();
    auto* label = labelNode->AddComponent<engine::Text>("", kLetterSize, kTileLetter);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetWrap(false);

    engine::Image* key = AddMarker(slot, "Key", {kCell.x / 2 - 8, kCell.y / 2 - 6}, "Emojis/1f511.webp");
    engine::Image* chest = AddMarker(slot, "Chest", {-kCell.x / 2 + 8, kCell.y / 2 - 6}, "Emojis/1f381.webp");
    return slot->AddComponent<HolderTile>(HolderTile::Parts{face, key, chest, label, shadow->GetNode()});
}

LetterTile* MakeLetterTile(engine::Node* parent) {
    engine::Node* tile = parent->AddChild("LetterTile");
    tile->Place({0, 0}, kCell);
    tile->AddComponent<engine::Image>(Color::Clear());  // takes the touch over the whole cell

    engine::Image* edge = AddImage(tile, "Edge", {0, -2}, kCell - Vector2{0, 4}, kTileEdge, kCellRadius);
    engine::Image* face = AddImage(tile, "Face", {0, 2}, kCell - Vector2{0, 4}, kTileFace, kCellRadius);
    engine::Node* letterNode = tile->AddChild("Letter");
    letterNode->Place({0, 2}, kCell - Vector2{0, 4});
    auto* letter = letterNode->AddComponent<engine::Text>("", kLetterSize, kTileLetter);
    letter->SetFontStyle(engine::FontStyle::Bold);
    letter->SetWrap(false);

    // The haptic handler goes first: it hands the touch on to the button.
    tile->AddComponent<LetterTileMouseDown>();
    auto* button = tile->AddComponent<engine::Button>();
    return tile->AddComponent<LetterTile>(LetterTile::Parts{face, letter, button, edge});
}

PlayPanel* BuildPlayPanelLayout(engine::Node* screen) {
    engine::Node* node = screen->AddChild("PlayPanel");
    node->Stretch();
    auto* play = node->AddComponent<PlayPanel>();

    // The clue: pictures (for now as emoji text) and the category, y 720 .. 1120.
    AddImage(node, "ClueShadow", {0, 274}, {724, 404}, kCardShadow, 44);
    engine::Node* card = AddImage(node, "ClueCard", {0, 280}, {720, 400}, kCard, 40)->GetNode();
    engine::Node* clue = card->AddChild("CluePreview");
    clue->Place({0, 46}, {660, 230});
    play->CluePreview = clue->AddComponent<engine::Text>("", 120, Color::Black());
    play->CluePreview->SetWrap(false);
    play->CluePreview->SetAutoSize(true, 48);

    engine::Node* category = card->AddChild("CategoryLabel");
    category->Place({0, -126}, {440, 70});
    category->AddComponent<engine::Image>(kPill)->cornerRadius = 35;
    play->CategoryLabel = category->AddComponent<engine::Text>("", 38, kCategoryText);
    play->CategoryLabel->SetFontStyle(engine::FontStyle::Bold);
    play->CategoryLabel->SetWrap(false);
    play->CategoryLabel->SetAutoSize(true, 20);

    // The answer slots, centred on y 600.
    engine::Node* answer = node->AddChild("AnswerPanel");
    answer->Place({0, -40}, {kAnswerWidth, 2 * kCell.y + kAnswerSpacing.y});
    play->AnswerPanel = answer->AddComponent<AnswerPanel>(MakeHolderTile, kCell, kAnswerSpacing);

    // The tray, two rows of ten on a soft board, y 150 .. 420.
    constexpr float trayY = -352;
    // Centre of the two tile rows: row 0 at +cell/2, row 1 one cell and a gap lower.
    constexpr float blockCentre = (kCell.y / 2 + (kCell.y / 2 - kCell.y - kTraySpacing.y)) / 2;
    AddImage(node, "TrayBoard", {0, trayY + blockCentre}, {kTrayWidth + 28, 2 * kCell.y + kTraySpacing.y + 40}, kBoard,
             30);
    engine::Node* tray = node->AddChild("TrayPanel");
    tray->Place({0, trayY}, {kTrayWidth, 2 * kCell.y + kTraySpacing.y});
    play->TrayPanel = tray->AddComponent<TrayPanel>(MakeLetterTile, kCell, kTraySpacing);
    return play;
}

}  // namespace game
