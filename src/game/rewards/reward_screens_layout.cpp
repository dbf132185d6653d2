/*
 * Builds the node trees of the reward screens in code. The Build functions create the nodes, add
 * the component that runs the screen and store in its fields the parts it will change; decoration
 * stays unreferenced. Buttons call the component through small lambdas. The screens are left
 * inactive until something shows them. The play screen's buttons are built without knowing their
 * screens, so WireRewardScreens has to run after both sides exist, or the links between them stay
 * empty.
 */
#include "game/rewards/reward_screens_layout.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"
#include "game/puzzle/play_panel.h"
#include "game/rewards/chest.h"
#include "game/rewards/chest_panel.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/daily_reward_dialog.h"
#include "game/rewards/free_coin_panel.h"
#include "game/rewards/gift_panel.h"
#include "game/rewards/idle_coin_dialog.h"
#include "game/rewards/key_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/rewards/single_chest_panel.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;
using kit::AddButton;
using kit::AddIconButton;
using kit::AddImage;
using kit::AddLabel;
using kit::AddNode;
using kit::AddPicture;
using kit::AddTextButton;
using kit::kGold;
using kit::kGoldLabel;
using kit::kInk;

constexpr const char* kCoin = "Emojis/1fa99.webp";
constexpr const char* kKey = "Emojis/1f511.webp";
constexpr const char* kGift = "Emojis/1f381.webp";
constexpr const char* kSparkles = "Emojis/2728.webp";
constexpr const char* kTrophy = "Emojis/1f3c6.webp";
constexpr const char* kVideo = "Emojis/1f3ac.webp";
constexpr const char* kCheck = "Emojis/2705.webp";
constexpr const char* kSleep = "Emojis/1f4a4.webp";

constexpr Color kNight = kit::kNight;  // the reward screens' backdrop
// The base colour of the jackpot's backdrop; kJackpotSky is the top of its gradient.
constexpr Color kJackpotNight = Color::Rgb255(70, 10, 16);
constexpr Color kJackpotSky = Color::Rgb255(150, 28, 40);
constexpr Color kBox = Color::Rgb255(86, 62, 150);
constexpr Color kChestFace = Color::Rgb255(96, 70, 168);
constexpr Color kChestOpen = Color::Rgb255(255, 244, 204);
constexpr Color kVideoFace = kit::kVideoFace;
// The face of the buttons that decline or move on, kept faint so that the gold and video buttons
// stand out. The best-reward strip uses it too.
constexpr Color kQuiet = Color(1, 1, 1, 0.16f);
constexpr Color kPlace = Color(0.16f, 0.22f, 0.42f, 0.10f);
constexpr Color kSoftWhite = Color(1, 1, 1, 0.78f);
constexpr Color kDayFace = Color::Rgb255(238, 240, 250);
constexpr Color kGlow = Color(1, 1, 1, 0.09f);  // a soft light behind the prize

// The reward screens lie between the top bar and the bottom of the screen; their
// content stays above the advertising banner's strip (the lowest 100 units).
constexpr Vector2 kPanelAt{0, -60};
// Centred at y -60, the panel spans y -640 to 520: from the bottom of the 1280-unit screen to the
// lower edge of the top bar. In the panel's own coordinates the banner strip ends at y -480, so
// content must stay above that. The roll's continue button, for example, ends at -410 - 48 = -458.
constexpr Vector2 kPanelSize{800, 1160};

engine::Node* AddPanel(engine::Node* screen, const char* name, Color backdrop) {
    engine::Node* panel = AddNode(screen, name, kPanelAt, kPanelSize);
    kit::AddPanelBackdrop(panel, backdrop, kit::kNightSky);  // nothing beneath takes touches
    return panel;
}

// For prompts that may need more than one line in some languages: the text breaks inside the given
// size, so the height must leave room for the extra lines.
engine::Text* AddWrappedLabel(engine::Node* parent, const char* name, Vector2 at, Vector2 size, const std::string& key,
                              float fontSize, Color colour) {
    engine::Text* label = kit::AddKeyLabel(parent, name, at, size, key, fontSize, colour, false);
    label->SetWrap(true);
    return label;
}

}  // namespace

// ---- play screen ---------------------------------------------------------------------

void BuildPlayRewardButtons(engine::Node* playNode, PlayPanel& play) {
    // The clue card spans x -360..360, y 80..480 of the play panel.
    engine::Node* keys = AddNode(playNode, "KeyPanel", {-262, 440}, {172, 56});
    auto* keyPanel = keys->AddComponent<KeyPanel>();
    for (int i = 0; i < KeyPanel::kKeysPerRoom; ++i) {
        // The three places lie at x -56, 0 and 56. At 46 units wide they leave gaps of 10 and end
        // at -79 and 79, inside the bar's 172.
        const Vector2 at{-56.0f + 56.0f * i, 0};
        AddImage(keys, "Place" + std::to_string(i), at, {46, 46}, kPlace, 23);
        engine::Image* key = AddPicture(keys, "Key" + std::to_string(i), at, {42, 42}, kKey);
        // An uncollected key is clear rather than inactive, which is how the bar marks an empty
        // place. The grey disc beneath it stays visible either way.
        key->SetColor(Color(1, 1, 1, 0));
        // Pushed in loop order, so the index in Keys runs from left to right as the bar expects.
        keyPanel->Keys.push_back(key);
    }
    play.KeyPanel = keyPanel;

    engine::Image* chest = AddPicture(playNode, "ChestPanel", {300, 440}, {58, 58}, kGift);
    // Starts clear, like the keys, on a node that stays active. The icon covers x 271 to 329 and y
    // 411 to 469, just inside the card's top right corner.
    chest->SetColor(Color(1, 1, 1, 0));
    play.ChestPanel = chest->GetNode()->AddComponent<ChestPanel>();

    // Free coins: a gold pill with a coin, shown while the daily reward waits.
    engine::Node* free = AddNode(playNode, "FreeCoinPanel", {-290, 154}, {120, 88});
    auto* freePanel = free->AddComponent<FreeCoinPanel>();
    freePanel->BgImage = AddImage(free, "Background", {0, 0}, {120, 88}, kGold, 44);
    freePanel->BgImage->raycastTarget = true;  // the button's face; hidden, it takes no taps
    kit::AddKeyLabel(freePanel->BgImage->GetNode(), "Label", {22, -1}, {60, 40}, "free", 24, kGoldLabel);
    freePanel->CoinImage = AddPicture(free, "CoinImage", {-30, 0}, {46, 46}, kCoin);
    // The button sits on the parent node while its visible face is a child. Hiding the face
    // therefore leaves the button and the FreeCoinPanel component on an active node.
    free->AddComponent<engine::Button>()->OnClick.Add(freePanel, [freePanel] { freePanel->OnClick(); });
    // Only the two pictures are switched off. The label is a child of the background and
    // disappears with it, so these two nodes must be switched together.
    freePanel->BgImage->GetNode()->SetActive(false);
    freePanel->CoinImage->GetNode()->SetActive(false);
    play.FreeCoinPanel = freePanel;

    // Idle coins: always there.
    engine::Button* idle = AddButton(playNode, "IdleCoinButton", {290, 154}, {120, 88}, kInk, 44);
    AddPicture(idle->GetNode(), "CoinImage", {-16, -4}, {46, 46}, kCoin);
    AddPicture(idle->GetNode(), "SleepImage", {24, 12}, {38, 38}, kSleep);
    // The button has no click handler yet, because its dialog is not known here. WireRewardScreens
    // adds it.
    play.IdleCoinButton = idle->GetNode();
}

void WireRewardScreens(PlayPanel& play, ChestRoomPanel* room, SingleChestPanel* chest, DailyRewardDialog* daily,
                       IdleCoinDialog* idle, RollCoinPanel* roll) {
    // A screen passed as null is stored as null, so the button's component has to cope with having
    // nothing to open. The guards here cover only missing buttons.
    if (play.KeyPanel) play.KeyPanel->ChestRoomPanel = room;
    if (play.ChestPanel) play.ChestPanel->SingleChestPanel = chest;
    if (play.FreeCoinPanel) play.FreeCoinPanel->DailyRewardDialog = daily;
    if (daily) {
        // This link runs both ways: the free-coin button knows the dialog it opens, and the dialog
        // knows the button as well as the roll.
        daily->FreeCoinPanel = play.FreeCoinPanel;
        daily->RollCoinPanel = roll;
    }
    // The handler captures idle directly, so it is added only when the dialog exists. The dialog
    // must also outlive any tap on this button.
    if (play.IdleCoinButton && idle)
        if (auto* button = play.IdleCoinButton->GetComponent<engine::Button>())
            button->OnClick.Add(idle, [idle] { idle->Show(); });
}

// ---- level-up -------------------------------------------------------------------------

LevelUpPanel* BuildLevelUpLayout(engine::Node* screen) {
    engine::Node* node = AddPanel(screen, "LevelUpPanel", kNight);
    auto* panel = node->AddComponent<LevelUpPanel>();
    // Radii of half the size make both glows round. Where they overlap, two layers at 9 percent
    // add up to about 17 percent, so the light grows stronger towards the trophy.
    AddImage(node, "Glow", {0, 270}, {360, 360}, kGlow, 180);
    AddImage(node, "InnerGlow", {0, 270}, {260, 260}, kGlow, 130);
    AddPicture(node, "Trophy", {0, 270}, {200, 200}, kTrophy);
    kit::AddKeyTitle(node, "Title", {0, 80}, {700, 110}, "level_up", 88, kGold);
    engine::Image* badge = AddImage(node, "LevelBadge", {0, -70}, {150, 150}, kGold, 75);
    // The number is a child of the badge and centred on it, so moving the badge moves both.
    // LevelUpPanel::Show replaces the text with the level reached.
    panel->LevelText = kit::AddTitle(badge->GetNode(), "LevelText", {0, 0}, {120, 100}, "2", 80, kGoldLabel);
    kit::AddKeyLabel(node, "Text", {0, -190}, {640, 60}, "level_up_text", 34, kSoftWhite, false);

    engine::Button* reward =
        kit::AddKeyTextButton(node, "RewardButton", {0, -360}, {440, 120}, "get_reward",
                              {.face = kGold, .radius = 60, .fontSize = 48, .textColour = kGoldLabel});
    reward->OnClick.Add(panel, [panel] { panel->OnRewardClick(); });
    panel->RewardedButton = reward->GetNode();

    // The burst starts from the title's centre. Its node needs no real size, since it only marks
    // the point of emission.
    engine::Node* burst = AddNode(node, "LevelCompleteParticle", {0, 80}, {10, 10});
    panel->LevelCompleteParticle = burst->AddComponent<engine::ParticleBurst>();
    panel->LevelCompleteParticle->sizeStart = 26;
    panel->LevelCompleteParticle->lifetime = 1.2f;
    node->SetActive(false);
    return panel;
}

// ---- coin roll ----------------------------------------------------------------------------

RollCoinPanel* BuildRollCoinLayout(engine::Node* screen) {
    engine::Node* node = AddPanel(screen, "RollCoinPanel", kNight);
    auto* panel = node->AddComponent<RollCoinPanel>();
    // Like the panel's backdrop, the jackpot's reaches every edge of the screen.
    panel->BgImage = AddImage(node, "BgImage", {0, 0}, kPanelSize, kJackpotNight);
    // Laid over the ordinary backdrop, so the panel can change to the jackpot's look by showing
    // this image and back by hiding it.
    panel->BgImage->gradientTop = kJackpotSky;
    panel->BgImage->GetNode()->Stretch();
    // Stretch ties the image to the panel, which ends below the top bar; the size delta then
    // carries it past those edges.
    panel->BgImage->GetNode()->SetSizeDelta(kit::kBeyondScreen);
    panel->OverlayImage = AddImage(node, "OverlayImage", {0, 40}, {780, 780}, kGlow, 390);

    panel->TitleBgImage = AddImage(node, "TitleBgImage", {0, 300}, {560, 110}, RollCoinPanel::kBonusTitleColor, 55);
    panel->TitleText =
        kit::AddTitle(panel->TitleBgImage->GetNode(), "TitleText", {0, 0}, {500, 90}, "", 52, Color::White());

    for (int i = 0; i < RollCoinPanel::kGifts; ++i) {
        // The boxes lie at x -285, -95, 95 and 285. At 176 wide they leave gaps of 14, and the
        // outer edges at -373 and 373 stay within the 800-unit panel.
        engine::Node* box = AddNode(node, "Gift" + std::to_string(i), {-285.0f + 190.0f * i, 60}, {176, 240});
        auto* gift = box->AddComponent<GiftPanel>();
        // Larger than the face by 8 units on each side, so once coloured it shows as a rim around
        // the box. It starts clear: no box is selected.
        gift->SelectionImage = AddImage(box, "SelectionImage", {0, 0}, {176, 240}, Color(1, 1, 1, 0), 30);
        AddImage(box, "Face", {0, 0}, {160, 224}, kBox, 24);
        // A soft glow: a rounded square that turns behind the coin.
        gift->BackFlareImage = AddImage(box, "BackFlareImage", {0, 30}, {118, 118}, Color(1, 1, 1, 0.2f), 34);
        gift->CoinImage = AddPicture(box, "CoinImage", {0, 30}, {96, 96}, GiftPanel::kBonusCoin);
        gift->CoinValueText = AddLabel(box, "CoinValueText", {0, -70}, {150, 64}, "0", 50, Color::White());
        // The position in GiftPanels matches the box's place from left to right, and the number in
        // its node name.
        panel->GiftPanels.push_back(gift);
    }

    panel->RollText =
        AddWrappedLabel(node, "RollText", {0, -150}, {640, 110}, "roll_again_text", 40, Color::White())->GetNode();
    // The win, where the jackpot's prompt was: the prompt is gone by the payout.
    panel->WinText = kit::AddTitle(node, "WinText", {0, -150}, {400, 110}, "", 84, kGold);
    panel->WinText->GetNode()->SetActive(false);
    engine::Button* watch =
        AddIconButton(node, "WatchButton", {0, -280}, {440, 116}, kVideo, "roll",
                      {.face = kVideoFace, .radius = 58, .fontSize = 44, .textColour = Color::White()});
    watch->OnClick.Add(panel, [panel] { panel->OnWatchClick(); });
    // The field keeps the node rather than the button, which is all that is needed to show or hide
    // it. The other screens' node fields work the same way.
    panel->WatchButton = watch->GetNode();
    engine::Button* next =
        kit::AddKeyTextButton(node, "ContinueButton", {0, -410}, {360, 96}, "continuetxt",
                              {.face = kQuiet, .radius = 48, .fontSize = 40, .textColour = Color::White()});
    next->OnClick.Add(panel, [panel] { panel->OnContinueClick(); });
    panel->ContinueButton = next->GetNode();
    node->SetActive(false);
    return panel;
}

// ---- chest room ---------------------------------------------------------------------------

namespace {

// Builds one chest as three layers of the same size: the closed face, the open face and the coin
// view. Only the closed face is visible at first. The index goes into the node name alone; the
// place in the grid comes from the caller.
Chest* BuildChest(engine::Node* parent, int index, Vector2 at) {
    engine::Node* node = AddNode(parent, "Chest" + std::to_string(index), at, {200, 168});
    auto* chest = node->AddComponent<Chest>();
    engine::Button* closed = AddButton(node, "CloseImage", {0, 0}, {200, 168}, kChestFace, 28);
    AddPicture(closed->GetNode(), "Gift", {0, 4}, {112, 112}, kGift);
    closed->OnClick.Add(chest, [chest] { chest->OnClick(); });
    // Taken from the button's own node, so this relies on AddButton putting its face image there.
    // Switching that node off removes the picture and the tap area together, and an opened chest
    // cannot be tapped again through it.
    chest->CloseImage = closed->GetNode()->GetComponent<engine::Image>();

    chest->OpenImage = AddImage(node, "OpenImage", {0, 0}, {200, 168}, kChestOpen, 28);
    AddPicture(chest->OpenImage->GetNode(), "Sparkles", {0, 0}, {140, 140}, kSparkles)->SetColor(Color(1, 1, 1, 0.3f));
    chest->OpenImage->GetNode()->SetActive(false);

    // A child of the open face, so it shows only while both nodes are active. Opening the chest
    // alone does not reveal it.
    chest->PrizeText = kit::AddTitle(chest->OpenImage->GetNode(), "PrizeText", {0, 0}, {180, 90}, "", 64, kGoldLabel);
    chest->PrizeText->GetNode()->SetActive(false);

    // A sibling of the open face, not a child, so coin and number can be shown or hidden without
    // touching either face.
    chest->CoinUI = AddNode(node, "CoinUI", {0, 0}, {200, 168});
    chest->CoinImage = AddPicture(chest->CoinUI, "CoinImage", {-40, 0}, {64, 64}, kCoin)->GetNode();
    chest->CoinText = AddLabel(chest->CoinUI, "CoinText", {36, 0}, {90, 64}, "0", 48, kGoldLabel);
    chest->CoinUI->SetActive(false);
    return chest;
}

}  // namespace

ChestRoomPanel* BuildChestRoomLayout(engine::Node* screen) {
    engine::Node* node = AddPanel(screen, "ChestRoomPanel", kNight);
    auto* room = node->AddComponent<ChestRoomPanel>();
    kit::AddKeyTitle(node, "Title", {0, 520}, {700, 90}, "chest_room", 64, kGold);

    engine::Image* best = AddImage(node, "BestReward", {0, 440}, {420, 70}, kQuiet, 35);
    kit::AddKeyLabel(best->GetNode(), "Label", {-70, 0}, {220, 56}, "best_reward", 32, kSoftWhite, false);
    AddPicture(best->GetNode(), "Coin", {80, 0}, {48, 48}, kCoin);
    room->BestRewardCoinValueText =
        AddLabel(best->GetNode(), "BestRewardCoinValueText", {150, 0}, {90, 56}, "0", 40, kGold);

    // The keys lie at x -70, 0 and 70, and KeyArray keeps that order from left to right.
    for (int i = 0; i < 3; ++i)
        room->KeyArray.push_back(
            AddPicture(node, "Key" + std::to_string(i), {-70.0f + 70.0f * i, 356}, {60, 60}, kKey)->GetNode());

    // Fills rows of three: i % 3 is the column and the integer i / 3 the row. Chest 5 is in column
    // 2 of row 1, at x 230 and y 220 - 182 = 38. The last row is centred at y -144 and ends at
    // -228.
    for (int i = 0; i < ChestRoomPanel::kChests; ++i)
        room->ChestArray.push_back(BuildChest(node, i, {-230.0f + 230.0f * (i % 3), 220.0f - 182.0f * (i / 3)}));

    room->ChooseChestGO =
        kit::AddKeyLabel(node, "ChooseChest", {0, -330}, {640, 70}, "choose_a_chest", 40, Color::White())->GetNode();

    // Covers y -460 to -240, just below the last row of chests. The choose prompt lies at the same
    // height, so the two views are meant to take turns; the room starts with the prompt.
    engine::Image* more = AddImage(node, "MoreKeys", {0, -350}, {720, 220}, Color(1, 1, 1, 0.10f), 36);
    room->MoreKeysGO = more->GetNode();
    // The nearly clear backing takes touches itself, so a tap that misses the two buttons ends
    // here.
    more->raycastTarget = true;
    kit::AddKeyLabel(room->MoreKeysGO, "Text", {0, 55}, {660, 60}, "more_keys_text", 38, Color::White());
    engine::Button* watch =
        AddIconButton(room->MoreKeysGO, "WatchButton", {-170, -45}, {320, 100}, kVideo, "three_keys",
                      {.face = kVideoFace, .radius = 50, .fontSize = 38, .textColour = Color::White()});
    watch->OnClick.Add(room, [room] { room->OnWatchVideoClick(); });
    engine::Button* leave =
        kit::AddKeyTextButton(room->MoreKeysGO, "LeaveButton", {170, -45}, {300, 100}, "consent_no_thanks",
                              {.face = kQuiet, .radius = 50, .fontSize = 36, .textColour = Color::White()});
    leave->OnClick.Add(room, [room] { room->Hide(); });
    room->MoreKeysGO->SetActive(false);
    node->SetActive(false);
    return room;
}

// ---- hidden chest ---------------------------------------------------------------------------

SingleChestPanel* BuildSingleChestLayout(engine::Node* screen) {
    engine::Node* node = AddPanel(screen, "SingleChestPanel", kNight);
    auto* panel = node->AddComponent<SingleChestPanel>();
    kit::AddKeyTitle(node, "Title", {0, 420}, {700, 100}, "hidden_chest", 72, kGold);
    AddImage(node, "Glow", {0, 170}, {380, 380}, kGlow, 190);
    // The closed picture and the open face share one centre, so swapping their active states looks
    // like the chest opening on the spot.
    panel->ChestImage = AddPicture(node, "ChestImage", {0, 170}, {240, 240}, kGift)->GetNode();
    // Opened: the chest's open face with its prize, while the coins fly.
    engine::Image* opened = AddImage(node, "OpenedChest", {0, 170}, {260, 220}, kChestOpen, 36);
    AddPicture(opened->GetNode(), "Sparkles", {0, 0}, {180, 180}, kSparkles)->SetColor(Color(1, 1, 1, 0.3f));
    // The prize and the offer below both read kReward, so the amount promised and the amount shown
    // cannot differ.
    kit::AddTitle(opened->GetNode(), "PrizeText", {0, 0}, {230, 110}, "+" + std::to_string(SingleChestPanel::kReward),
                  84, kGoldLabel);
    panel->OpenedGO = opened->GetNode();
    panel->OpenedGO->SetActive(false);
    // Groups text, coin and amount under one node, so OfferGO hides the whole line at once. The
    // amount ends at x 282 + 35 = 317, inside the half width of 320.
    engine::Node* offer = AddNode(node, "Offer", {0, -60}, {640, 70});
    kit::AddKeyLabel(offer, "Text", {-40, 0}, {460, 64}, "hidden_chest_offer", 38, Color::White(), false);
    AddPicture(offer, "Coin", {220, 0}, {52, 52}, kCoin);
    AddLabel(offer, "Value", {282, 0}, {70, 64}, std::to_string(SingleChestPanel::kReward), 44, kGold);
    panel->OfferGO = offer;
    engine::Button* watch =
        AddIconButton(node, "WatchButton", {0, -220}, {440, 116}, kVideo, "chest_open",
                      {.face = kVideoFace, .radius = 58, .fontSize = 44, .textColour = Color::White()});
    watch->OnClick.Add(panel, [panel] { panel->OnWatchVideoClick(); });
    panel->WatchButton = watch->GetNode();
    engine::Button* close =
        kit::AddKeyTextButton(node, "CloseButton", {0, -370}, {360, 96}, "consent_no_thanks",
                              {.face = kQuiet, .radius = 48, .fontSize = 38, .textColour = Color::White()});
    close->OnClick.Add(panel, [panel] { panel->Hide(); });
    panel->CloseButton = close->GetNode();
    node->SetActive(false);
    return panel;
}

// ---- dialogs ----------------------------------------------------------------------------------

DailyRewardDialog* BuildDailyRewardLayout(engine::Node* screen) {
    engine::Node* node = screen->AddChild("DailyRewardDialog");
    auto* dialog = node->AddComponent<DailyRewardDialog>();
    // Must come before Body is read: the content is attached to the body that the frame sets up in
    // the dialog.
    BuildDialogFrame(node, *dialog, {720, 640});
    engine::Node* body = dialog->Body;
    AddPicture(body, "Gift", {0, 250}, {120, 120}, kGift);
    kit::AddKeyTitle(body, "Title", {0, 150}, {600, 80}, "daily_rewards", 56, kInk);
    kit::AddKeyLabel(body, "Text", {0, 90}, {620, 50}, "dailyreward1", 30, kit::kSoftText, false);
    // Days count from 1, in the node names and text keys too, while Days and Ticks count from 0:
    // day 1 is entry 0. The tiles start at x -256 in steps of 128, so day 3 is in the centre, and
    // 116-unit tiles leave gaps of 12.
    for (int day = 1; day <= DailyRewardDialog::kDays; ++day) {
        engine::Image* tile = AddImage(body, "Day" + std::to_string(day), {-256.0f + 128.0f * (day - 1), -40},
                                       {116, 150}, DailyRewardDialog::kDayColor, 22);
        dialog->Days.push_back(tile);
        kit::AddKeyLabel(tile->GetNode(), "Label", {0, 48}, {100, 40}, "day" + std::to_string(day), 28, kInk);
        // The coin grows by 6 units a day, from 60 on day 1 to 84 on day 5, to suggest a rising
        // reward.
        AddPicture(tile->GetNode(), "Coin", {0, -12}, {54 + 6.0f * day, 54 + 6.0f * day}, kCoin);
        engine::Node* tick = AddPicture(tile->GetNode(), "Tick", {34, -48}, {46, 46}, kCheck)->GetNode();
        tick->SetActive(false);
        // Added in the same pass as the tile, so one index finds a day's tile and its tick.
        dialog->Ticks.push_back(tick);
    }
    engine::Button* roll =
        kit::AddKeyTextButton(body, "RollButton", {0, -220}, {400, 110}, "roll",
                              {.face = kGold, .radius = 55, .fontSize = 50, .textColour = kGoldLabel});
    roll->OnClick.Add(dialog, [dialog] { dialog->OnRollClick(); });
    kit::AddCloseButton(body, {310, 270}, kDayFace, kInk)->OnClick.Add(dialog, [dialog] { dialog->Hide(); });
    node->SetActive(false);
    return dialog;
}

IdleCoinDialog* BuildIdleCoinLayout(engine::Node* screen) {
    engine::Node* node = screen->AddChild("IdleCoinDialog");
    auto* dialog = node->AddComponent<IdleCoinDialog>();
    BuildDialogFrame(node, *dialog, {640, 700});
    engine::Node* body = dialog->Body;
    // Clear of the close button at the top right corner.
    kit::AddKeyTitle(body, "Title", {0, 280}, {420, 80}, "idle_coins", 56, kInk);
    kit::AddKeyLabel(body, "Text", {0, 220}, {580, 50}, "idle_coins_txt", 30, kit::kSoftText, false);

    dialog->FlareImage = AddPicture(body, "FlareImage", {0, 40}, {280, 280}, kSparkles);
    dialog->FlareImage->SetColor(Color(1, 1, 1, 0.45f));
    AddImage(body, "RingTrack", {0, 40}, {220, 220}, kDayFace, 110);
    // The ring is made of stacked discs: the pale track, this gold disc of the same size, and a
    // white one of 176 over the middle. What remains visible is a band (220 - 176) / 2 = 22 units
    // wide.
    dialog->SmilyImage = AddImage(body, "SmilyImage", {0, 40}, {220, 220}, kGold, 110);
    // Only part of the disc is drawn, as an angle around its centre, so changing the fill amount
    // moves the gold along the ring and uncovers the track behind it.
    dialog->SmilyImage->fillMethod = engine::FillMethod::Radial360;
    AddImage(body, "RingInside", {0, 40}, {176, 176}, Color::White(), 88);
    AddPicture(body, "Coin", {0, 40}, {110, 110}, kCoin);
    dialog->EarnedCoinValueText = AddLabel(body, "EarnedCoinValueText", {0, -130}, {300, 80}, "0", 64, kInk);

    // Kept as a button rather than a node, so the dialog can reach the button's own state as well
    // as its visibility.
    dialog->WatchVideoButton =
        AddIconButton(body, "WatchVideoButton", {0, -260}, {420, 110}, kVideo, "collect",
                      {.face = kVideoFace, .radius = 55, .fontSize = 42, .textColour = Color::White()});
    dialog->WatchVideoButton->OnClick.Add(dialog, [dialog] { dialog->OnWatchVideoClick(); });
    kit::AddCloseButton(body, {270, 300}, kDayFace, kInk)->OnClick.Add(dialog, [dialog] { dialog->Hide(); });
    node->SetActive(false);
    return dialog;
}

}  // namespace game
