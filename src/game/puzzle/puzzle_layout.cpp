/*
 * Builds the puzzle screen's node tree in code and stores its parts in PlayPanel.
 * BuildPlayPanelLayout adds the areas from back to front, since later siblings draw over earlier
 * ones, and ends with the two tutorial layers. MakeHolderTile and MakeLetterTile are handed to the
 * answer and tray panels as factories for their cells. The solved view's visible parts are built
 * inactive and wait for PlayPanel::ShowAsSolved to switch them on. Positions are relative to the
 * parent's centre, with y pointing up.
 */
#include "game/puzzle/puzzle_layout.h"

#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/emoji_load.h"
#include "game/puzzle/emoji_panel.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/letter_tile_mouse_down.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/puzzle_colors.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/reward_screens_layout.h"
#include "game/ui/layout_kit.h"
#include "game/ui/same_size_labels.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// Slots and tiles share this size, so a tile covers the slot it lands in.
constexpr Vector2 kCell{70, 82};
constexpr float kCellRadius = 14;
constexpr float kLetterSize = 50;
constexpr Vector2 kAnswerSpacing{6, 12};
constexpr Vector2 kTraySpacing{6, 16};
// Ten cells and nine gaps take 10 * 70 + 9 * 6 = 754, which leaves 16 spare.
constexpr float kAnswerWidth = 770;  // ten cells fit without shrinking
// Exactly ten tiles and nine gaps: 700 + 54 = 754.
constexpr float kTrayWidth = 10 * kCell.x + 9 * kTraySpacing.x;

constexpr Color kSlotShadow = Color(0.16f, 0.22f, 0.42f, 0.16f);
constexpr Color kTileEdge = Color::Rgb255(214, 158, 0);
constexpr Color kCard = Color(1, 1, 1, 0.78f);
constexpr Color kCardShadow = Color(0.16f, 0.22f, 0.42f, 0.08f);
constexpr Color kBoard = Color(1, 1, 1, 0.42f);
constexpr Color kPill = Color::Rgb255(255, 239, 186);
constexpr Color kCategoryText = Color::Rgb255(120, 86, 0);
constexpr Color kHintText = kit::kInk;
constexpr Color kPraise = kit::kInk;
constexpr Color kVideoFace = kit::kVideoFace;
// Everything sits above the ad banner strip at the bottom (100 units).
constexpr float kHintY = -468;
// Leaves 30 units free on each side of the 720 wide clue card.
constexpr float kPictureGridWidth = 660;
// More than the largest number of pictures a puzzle has.
constexpr int kPicturePlaces = 6;

using kit::AddIconButton;
using kit::AddImage;
using kit::AddLabel;
using kit::AddPicture;

constexpr Vector2 kMarkerSize{36, 36};

}  // namespace

// Makes one empty slot. The children are added in drawing order: shadow, face, letter, then the
// two markers on top. HolderTile comes last because it is given pointers to all of them.
HolderTile* MakeHolderTile(engine::Node* parent) {
    engine::Node* slot = parent->AddChild("HolderTile");
    slot->Place({0, 0}, kCell);
    // The shadow is 74 by 84 and sits 4 lower, so it shows 2 units at each side and 5 below the
    // face. Its radius grows by 2 as well, to keep the corners parallel.
    engine::Image* shadow = AddImage(slot, "Shadow", {0, -4}, kCell + Vector2{4, 2}, kSlotShadow, kCellRadius + 2);
    engine::Image* face = AddImage(slot, "Background", {0, 0}, kCell, kSlotFace, kCellRadius);

    engine::Node* labelNode = slot->AddChild("Label");
    labelNode->Stretch();
    auto* label = labelNode->AddComponent<engine::Text>("", kLetterSize, kTileLetter);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetWrap(false);

    // The key's centre lands at (27, 35), so the 36 unit marker sticks out of the top right corner
    // by 10 and 12. The chest mirrors it on the left; the two stay 18 units apart and fit on one
    // slot together.
    engine::Image* key = AddPicture(slot, "Key", {kCell.x / 2 - 8, kCell.y / 2 - 6}, kMarkerSize, "Emojis/1f511.webp");
    engine::Image* chest =
        AddPicture(slot, "Chest", {-kCell.x / 2 + 8, kCell.y / 2 - 6}, kMarkerSize, "Emojis/1f381.webp");
    // The parts are matched by position, so this order must follow the struct.
    return slot->AddComponent<HolderTile>(HolderTile::Parts{face, key, chest, label, shadow->GetNode()});
}

// Makes one tile without a letter. LetterTile is added last because it receives the face, letter,
// button and edge built before it.
LetterTile* MakeLetterTile(engine::Node* parent) {
    engine::Node* tile = parent->AddChild("LetterTile");
    tile->Place({0, 0}, kCell);
    tile->AddComponent<engine::Image>(Color::Clear());  // takes the touch over the whole cell

    // Edge and face are both 70 by 78, shifted 2 down and 2 up. Together they fill the 82 unit
    // cell exactly, and the edge shows as a lip 4 units high under the face.
    engine::Image* edge = AddImage(tile, "Edge", {0, -2}, kCell - Vector2{0, 4}, kTileEdge, kCellRadius);
    engine::Image* face = AddImage(tile, "Face", {0, 2}, kCell - Vector2{0, 4}, kTileFace, kCellRadius);
    engine::Node* letterNode = tile->AddChild("Letter");
    // Has the same place and size as the face, so the letter is centred on the face and not on the
    // whole cell.
    letterNode->Place({0, 2}, kCell - Vector2{0, 4});
    auto* letter = letterNode->AddComponent<engine::Text>("", kLetterSize, kTileLetter);
    letter->SetFontStyle(engine::FontStyle::Bold);
    letter->SetWrap(false);

    // The haptic handler goes first: it hands the touch on to the button.
    tile->AddComponent<LetterTileMouseDown>();
    auto* button = tile->AddComponent<engine::Button>();
    return tile->AddComponent<LetterTile>(LetterTile::Parts{face, letter, button, edge});
}

namespace {

// The clue card: pictures in a grid over the category pill.
EmojiPanel* BuildEmojiPanel(engine::Node* parent, PlayPanel& play) {
    // The shadow is a sibling added before the card, so it lies behind it. It reaches down to y 72
    // while the card ends at 80, which leaves 8 units visible below.
    AddImage(parent, "ClueShadow", {0, 274}, {724, 404}, kCardShadow, 44);
    engine::Node* card = AddImage(parent, "EmojiPanel", {0, 280}, {720, 400}, kCard, 40)->GetNode();
    auto* emojis = card->AddComponent<EmojiPanel>();

    engine::Node* grid = card->AddChild("Pictures");
    grid->Place({0, 46}, {kPictureGridWidth, EmojiPanel::kMaxCell});
    emojis->Layout = grid->AddComponent<engine::GridLayout>();
    emojis->Layout->spacing = {EmojiPanel::kGap, EmojiPanel::kGap};
    // All the places are made once and start inactive, so a puzzle with fewer pictures needs no
    // nodes added or removed.
    for (int i = 0; i < kPicturePlaces; ++i) {
        engine::Node* place = grid->AddChild("Emoji");
        place->Place({0, 0}, {EmojiPanel::kMaxCell, EmojiPanel::kMaxCell});
        auto* image = place->AddComponent<engine::Image>();
        image->preserveAspect = true;
        // The pictures take no touches themselves.
        image->raycastTarget = false;
        place->AddComponent<EmojiLoad>();
        place->SetActive(false);
        // Pushed in the order the children are added, so an index in Emojis is also the place in
        // the grid.
        emojis->Emojis.push_back(place);
    }

    engine::Node* category = card->AddChild("CategoryLabel");
    category->Place({0, -126}, {440, 70});
    // Half of the height of 70, which makes the ends fully round.
    category->AddComponent<engine::Image>(kPill)->cornerRadius = 35;
    auto* label = category->AddComponent<engine::Text>("", 38, kCategoryText);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetWrap(false);
    // Wrapping is off, so a long category name has to shrink to fit the pill.
    label->SetAutoSize(true, 20);
    emojis->CategoryLevel = label;
    // Both panels point at the same Text. The pill's image is on that same node, so when PlayPanel
    // hides the label the pill disappears with it.
    play.CategoryLabel = label;
    return emojis;
}

void BuildHintButtons(engine::Node* parent, PlayPanel& play) {
    // The three buttons are 228 wide with centres 250 apart, which leaves gaps of 22. At 96 high
    // their top edge is at y -420, 20 below the tray board.
    play.ExposeButton =
        AddIconButton(parent, "ExposeButton", {-250, kHintY}, {228, 96}, "Emojis/1f4a1.webp", "hint_letter",
                      {.face = Color::White(), .radius = 35, .fontSize = 35, .textColour = kHintText});
    play.RemoveButton =
        AddIconButton(parent, "RemoveButton", {0, kHintY}, {228, 96}, "Emojis/1f9f9.webp", "hint_remove",
                      {.face = Color::White(), .radius = 35, .fontSize = 35, .textColour = kHintText});
    play.QuickSolveButton =
        AddIconButton(parent, "QuickSolveButton", {250, kHintY}, {228, 96}, "Emojis/26a1.webp", "hint_solve",
                      {.face = Color::White(), .radius = 35, .fontSize = 35, .textColour = kHintText});
    // Gathers the three captions so that they can share one font size, whatever the length of each
    // translation.
    auto* sameSize = parent->AddChild("HintLabels")->AddComponent<SameSizeLabels>();
    // Derived from the button height: 96 * 0.36 = 34.56. Change it together with the height above.
    sameSize->FontSize = 96 * 0.36f;
    // Relies on each icon button having a child named "Label" with a Text on it; the lookup result
    // is used directly.
    for (engine::Button* button : {play.ExposeButton, play.RemoveButton, play.QuickSolveButton})
        sameSize->Labels.push_back(button->GetNode()->FindChild("Label")->GetComponent<engine::Text>());
    // The handlers keep a reference to the panel, so it must live as long as the buttons can be
    // clicked. Here the buttons are children of the panel's own node.
    play.ExposeButton->OnClick.Add(&play, [&play] { play.OnExposeLetterClick(); });
    play.RemoveButton->OnClick.Add(&play, [&play] { play.OnRemoveLetterClick(); });
    play.QuickSolveButton->OnClick.Add(&play, [&play] { play.OnQuickSolveClick(); });
}

// Praise where the category was, the coin reward below the gold slots, the video offer
// and the buttons where the tray was.
void BuildSolvedView(engine::Node* parent, PlayPanel& play) {
    // y 154 is the category pill's place on screen: the card's 280 minus the pill's 126.
    // ShowAsSolved hides the category before the praise appears.
    play.SolvedLabel = kit::AddTitle(parent, "SolvedLabel", {0, 154}, {440, 96}, "", 72, kPraise);
    play.SolvedLabel->GetNode()->SetActive(false);

    play.SolvedCoinHolder = parent->AddChild("SolvedCoinHolder");
    play.SolvedCoinHolder->Place({0, -196}, {260, 84});
    play.SolvedCoinHolder->AddComponent<engine::Image>(kPill)->cornerRadius = 48;
    // This picture is also the point from which the coins fly to the top bar.
    play.SolvedCoinImage = AddPicture(play.SolvedCoinHolder, "CoinImage", {-62, 0}, {68, 68}, "Emojis/1fa99.webp");
    // The text is fixed at "+3" and taken from kBaseReward, so it follows a change of the reward.
    // The video's bonus is shown in SolvedInfo instead.
    play.SolvedCoinText = AddLabel(play.SolvedCoinHolder, "CoinText", {34, 0}, {140, 80},
                                   "+" + std::to_string(PlayPanel::kBaseReward), 56, kCategoryText);
    play.SolvedCoinHolder->SetActive(false);

    play.SolvedInfo = AddLabel(parent, "SolvedInfo", {0, -264}, {660, 52}, "", 36, kHintText, false);
    // The coin is the first sprite in the set, which is what the <sprite=0> written by OfferText
    // refers to.
    play.SolvedInfo->SetSpriteSet({"Emojis/1fa99.webp"});
    play.SolvedInfo->GetNode()->SetActive(false);

    // The buttons are placed relative to this node. The video button at 120 is at y -350 on screen
    // and continue at 0 is at -470, with 19 units between them.
    engine::Node* buttons = parent->AddChild("SolvedButtons");
    buttons->Place({0, -470}, {440, 110});
    play.WatchVideoButton =
        AddIconButton(buttons, "WatchVideoButton", {0, 120}, {400, 92}, "Emojis/1f3ac.webp", "watch_video",
                      {.face = kVideoFace, .radius = 33, .fontSize = 33, .textColour = Color::White()});
    play.WatchVideoButton->OnClick.Add(&play, [&play] { play.OnWatchVideoClick(); });
    play.WatchVideoButton->GetNode()->SetActive(false);
    // Starts in the look used without a video; ShowAsSolved sets its colours and position again
    // each time.
    play.ContinueButton =
        AddIconButton(buttons, "ContinueButton", {0, 0}, {420, 110}, nullptr, "continuetxt",
                      {.face = PlayPanel::kContinuePlain, .radius = 40, .fontSize = 40, .textColour = Color::Black()});
    play.ContinueButton->OnClick.Add(&play, [&play] { play.OnContinueClick(); });
    play.ContinueButton->GetNode()->SetActive(false);

    engine::Node* burst = parent->AddChild("PuzzleSolveParticle");
    burst->Place({0, -40}, {10, 10});
    play.PuzzleSolveParticle = burst->AddComponent<engine::ParticleBurst>();
    play.PuzzleSolveParticle->colors = kit::kConfetti;
    play.PuzzleSolveParticle->sizeStart = 22;
    play.PuzzleSolveParticle->lifetime = 0.9f;
    engine::Node* videoBurst = parent->AddChild("WatchAdPariticle");
    // The position here is only a start value, as ShowAsSolved moves the burst onto the video
    // button before it emits. Being added after the buttons, it draws over them.
    videoBurst->Place({0, 0}, {10, 10});
    play.WatchAdPariticle = videoBurst->AddComponent<engine::ParticleBurst>();
    videoBurst->SetActive(false);
}

}  // namespace

// The order of the calls below is the stacking order, so moving one changes what covers what. It
// is also the order PlayPanel saves and restores around tutorial highlights.
PlayPanel* BuildPlayPanelLayout(engine::Node* screen) {
    engine::Node* node = screen->AddChild("PlayPanel");
    node->Stretch();
    auto* play = node->AddComponent<PlayPanel>();

    play->EmojiPanel = BuildEmojiPanel(node, *play);
    BuildPlayRewardButtons(node, *play);  // on the clue card

    // The answer slots, centred on y 600.
    engine::Node* answer = node->AddChild("AnswerPanel");
    // Room for two rows: 2 * 82 + 12 = 176 units high, from y 48 down to -128. That keeps it clear
    // of the clue card's shadow, which ends at 72.
    answer->Place({0, -40}, {kAnswerWidth, 2 * kCell.y + kAnswerSpacing.y});
    play->AnswerPanel = answer->AddComponent<AnswerPanel>(MakeHolderTile, kCell, kAnswerSpacing);

    // The tray, two rows of ten on a soft board, y 240 .. 460.
    constexpr float trayY = -282;
    // Centre of the two tile rows: row 0 at +cell/2, row 1 one cell and a gap lower.
    constexpr float blockCentre = (kCell.y / 2 + (kCell.y / 2 - kCell.y - kTraySpacing.y)) / 2;
    // blockCentre is (41 + (41 - 82 - 16)) / 2 = -8, so the board is centred at y -290. It leaves
    // 14 units beside the tiles and 20 above and below them. It is added before the tray so that
    // the tiles draw over it.
    engine::Image* board = AddImage(node, "TrayBoard", {0, trayY + blockCentre},
                                    {kTrayWidth + 28, 2 * kCell.y + kTraySpacing.y + 40}, kBoard, 30);
    engine::Node* tray = node->AddChild("TrayPanel");
    tray->Place({0, trayY}, {kTrayWidth, 2 * kCell.y + kTraySpacing.y});
    play->TrayPanel = tray->AddComponent<TrayPanel>(MakeLetterTile, kCell, kTraySpacing);
    // The board is a sibling of the tray and not its child, so the tray panel needs this pointer
    // to reach it.
    play->TrayPanel->Board = board->GetNode();

    BuildHintButtons(node, *play);
    BuildSolvedView(node, *play);

    // Both layers come last, above everything else, and stay inactive until PlayPanel::Highlight
    // shows them and raises an area between them.
    play->Overlay = node->AddChild("Overlay");
    play->Overlay->Stretch();
    play->Overlay->AddComponent<engine::Image>(Color(0, 0, 0, 0.62f));
    play->Overlay->SetActive(false);
    play->TouchOverlay = node->AddChild("TouchOverlay");
    play->TouchOverlay->Stretch();
    // An image with a clear colour still takes touches, as on the letter tiles, so this layer
    // blocks input without being seen.
    play->TouchOverlay->AddComponent<engine::Image>(Color::Clear());
    play->TouchOverlay->SetActive(false);
    return play;
}

}  // namespace game
