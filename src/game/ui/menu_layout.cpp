// Layout of the side menu and of the pop-ups it opens (language, support, video channel,
// account, more-apps backdrop), in the 800 x 1280 reference space (y up, positions from
// the parent's centre).
#include "game/ui/menu_layout.h"

#include <functional>
#include <string>

#include "game/services/signout_dialog.h"
#include "game/ui/close_on_back.h"
#include "game/ui/language.h"
#include "game/ui/language_dialog.h"
#include "game/ui/layout_kit.h"
#include "game/ui/more_app_dialog.h"
#include "game/ui/slide_panel.h"
#include "game/ui/support_dialog.h"
#include "game/ui/youtube_dialog.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kMenuWidth = 540;
constexpr float kRowWidth = 500;
constexpr float kRowHeight = kit::kMinTouch;
// The step equals the height, so rows touch without a gap or overlap and a tap between two entries
// still lands on one of them.
constexpr float kRowStep = kRowHeight;  // a list of flat rows with a line between
constexpr Color kMenuFace = Color::Rgb255(252, 250, 246);
constexpr Color kRowFace = Color::Rgb255(255, 255, 255);
constexpr Color kRowLine = Color::Rgb255(232, 230, 240);
constexpr Color kChannelRed = Color::Rgb255(200, 40, 40);
constexpr Color kDangerRed = Color::Rgb255(178, 40, 56);
constexpr Color kPlainFace = Color::Rgb255(236, 236, 244);
constexpr Color kCheckFace = Color::Rgb255(246, 244, 252);

// The owner given here is the same component the action captures by pointer, so the handler is
// registered under the object it calls. Keep the two the same when adding a button.
void Bind(engine::Button* button, engine::Component* owner, std::function<void()> action) {
    button->OnClick.Add(owner, std::move(action));
}

// A round "×" in the top-right corner of a dialog body of `size`.
engine::Button* AddCloseButton(engine::Node* body, Vector2 size) {
    // The centre sits 56 units in from the top and right edges: a 600 x 780 body puts it at (244,
    // 334). The size has to be passed in because positions count from the body's centre.
    return kit::AddCloseButton(body, {size.x / 2 - 56, size.y / 2 - 56}, kPlainFace, kit::kSoftText);
}

// A picture of an emoji, with a no-entry sign over it for the "off" state.
engine::Node* AddIcon(engine::Node* parent, const std::string& name, Vector2 at, const std::string& sprite, bool off) {
    engine::Node* node = kit::AddNode(parent, name, at, {56, 56});
    // The off state fades the picture to 45% opacity, so the no-entry sign at its lower right
    // stands out.
    kit::AddPicture(node, "Picture", {0, 0}, {50, 50}, sprite)->SetColor(off ? Color(1, 1, 1, 0.45f) : Color::White());
    if (off) kit::AddPicture(node, "Off", {12, -12}, {34, 34}, "Emojis/1f6ab.webp");
    return node;
}

// One entry of the menu: a flat button with an icon and a label that takes the rest,
// `width` wide at `x` on row `index`. The rows end above the advertising banner's strip.
engine::Button* AddEntry(engine::Node* body, const std::string& name, int index, float x, float width,
                         const std::string& sprite, const std::string& key) {
    // Row 0 is centred at 452 and each next one 88 lower, so row 10 lies at -428 with its lower
    // edge at -472. At the reference height the column ends at -640, which leaves 168 units free;
    // another row would take 88 of them.
    const float y = 452 - kRowStep * static_cast<float>(index);
    engine::Button* row = kit::AddButton(body, name, {x, y}, {width, kRowHeight}, kRowFace, 20);
    engine::Node* node = row->GetNode();
    node->GetComponent<engine::Image>()->shadow = Color::Clear();  // a flat list
    // Centred 1 unit above the row's lower edge and 2 high, the line covers -44 to -42 and stays
    // inside its own row. It is inset by 20 on each side, the same as the corner radius.
    kit::AddImage(node, "Line", {0, -kRowHeight / 2 + 1}, {width - 40, 2}, kRowLine);
    // An empty sprite leaves the icon's place free for the switches, which put their own on and
    // off pair there.
    if (!sprite.empty()) AddIcon(node, "Icon", {-width / 2 + 48, 0}, sprite, false);
    // The label starts 88 from the left edge, 12 past the icon's box, and stops 12 before the
    // right edge. For a 500-wide row that is -162 to 238: centre 38, width 400.
    const float left = -width / 2 + 88, right = width / 2 - 12;
    engine::Text* label = kit::AddKeyLabel(node, "Label", {(left + right) / 2, 0}, {right - left, kRowHeight - 10}, key,
                                           34, kit::kInk, false);
    label->SetAlignment(engine::TextAnchor::MiddleLeft);
    return row;
}

engine::Button* AddRow(engine::Node* body, const std::string& name, int index, const std::string& sprite,
                       const std::string& key) {
    return AddEntry(body, name, index, 0, kRowWidth, sprite, key);
}

}  // namespace

SlidePanel* BuildSlidePanelLayout(engine::Node* screen) {
    engine::Node* node = screen->AddChild("SlidePanel");
    node->Stretch();
    auto* menu = node->AddComponent<SlidePanel>();

    // A clear sheet over the whole screen, whose button closes the menu on a tap beside the
    // column.
    engine::Node* overlay = node->AddChild("Overlay");
    overlay->Stretch();
    menu->Ovelay = overlay->AddComponent<engine::Image>(Color::Clear());
    engine::Button* outside = overlay->AddComponent<engine::Button>();
    Bind(outside, menu, [menu] { menu->Hide(); });

    engine::Node* body = node->AddChild("Body");
    // Anchored to the parent's right edge over its full height, so the zero height in the size
    // delta means as tall as the screen.
    body->SetAnchors({1, 0}, {1, 1});
    body->SetPivot({1, 0.5f});
    body->SetSizeDelta({kMenuWidth, 0});
    // With the pivot on the right edge, an offset of one menu width puts the whole column just
    // outside the screen, which is its closed position. An offset of 0 would set it flush with the
    // edge.
    body->SetAnchoredPosition({kMenuWidth, 0});
    body->AddComponent<engine::Image>(kMenuFace);
    body->AddComponent<engine::Button>();  // touches on the column stay in the menu
    menu->Body = body;

    // A literal text and not a key, so it reads the same in every language. The shift to the left
    // keeps it clear of the close button: it ends at 140, while the button is centred at 214.
    kit::AddTitle(body, "Title", {-40, 565}, {360, 90}, "quibbo", 68, kit::kInk);
    // The body's real height follows the screen, so a fixed 1240 stands in for it here. It gives y
    // = 620 - 56 = 564, level with the title at 565.
    Bind(AddCloseButton(body, {kMenuWidth, 1240}), menu, [menu] { menu->Hide(); });

    Bind(AddRow(body, "HomeButton", 0, "Emojis/1f3e0.webp", "home"), menu, [menu] { menu->OnHomeClick(); });
    Bind(AddRow(body, "BuyCoinButton", 1, "Emojis/1fa99.webp", "buy_coins_lower"), menu,
         [menu] { menu->OnBuyCoinClick(); });
    Bind(AddRow(body, "MoreAppsButton", 2, "Emojis/1f3ae.webp", "moreapps"), menu, [menu] { menu->OnMoreAppsClick(); });

    // The two switches share a row.
    constexpr float half = (kRowWidth - 12) / 2;
    // Each half is (500 - 12) / 2 = 244 wide and centred 128 from the middle. The left one covers
    // -250 to -6 and the right one 6 to 250, so together they fill a normal row with a gap of 12.
    engine::Button* sound = AddEntry(body, "SoundButton", 3, -(half + 12) / 2, half, "", "toggle_sound");
    // Index 0 is the on icon and 1 the off icon, both at the same spot, so only one of them may be
    // active at a time. The off ones are hidden at the end of this function.
    for (int i = 0; i < 2; ++i)
        menu->SoundIcon[i] =
            AddIcon(sound->GetNode(), i ? "SoundOff" : "SoundOn", {-half / 2 + 48, 0}, "Emojis/1f50a.webp", i == 1);
    Bind(sound, menu, [menu] { menu->OnToggleSoundClick(); });
    engine::Button* vibrate = AddEntry(body, "VibrateButton", 3, (half + 12) / 2, half, "", "vibration");
    for (int i = 0; i < 2; ++i)
        menu->VibrateIcon[i] = AddIcon(vibrate->GetNode(), i ? "VibrateOff" : "VibrateOn", {-half / 2 + 48, 0},
                                       "Emojis/1f4f1.webp", i == 1);
    Bind(vibrate, menu, [menu] { menu->OnToggleVibrateClick(); });

    Bind(AddRow(body, "RateButton", 4, "Emojis/2b50.webp", "rate_the_app"), menu,
         [menu] { menu->OnRateTheAppClick(); });
    Bind(AddRow(body, "SupportButton", 5, "Emojis/2709.webp", "support"), menu, [menu] { menu->OnSupportClick(); });
    Bind(AddRow(body, "LanguageButton", 6, "Emojis/1f310.webp", "language"), menu, [menu] { menu->OnLanguageClick(); });
    Bind(AddRow(body, "ShareButton", 7, "Emojis/1f4e4.webp", "share"), menu, [menu] { menu->OnShareClick(); });
    Bind(AddRow(body, "RestoreButton", 8, "Emojis/1f504.webp", "restore_purchases"), menu,
         [menu] { menu->OnRestorePurchaseClick(); });

    // Login and logout both stand on row 9, so only one of the two nodes may be active. The menu
    // gets both nodes to switch between them, and the column starts with login showing.
    engine::Button* login = AddRow(body, "LoginButton", 9, "Emojis/1f464.webp", "fb_login");
    Bind(login, menu, [menu] { menu->OnFacebookLogin(); });
    menu->FacebookLogin = login->GetNode();
    engine::Button* logout = AddRow(body, "LogoutButton", 9, "Emojis/1f464.webp", "fb_logout");
    Bind(logout, menu, [menu] { menu->OnFacebookLogout(); });
    menu->FacebookLogout = logout->GetNode();
    logout->GetNode()->SetActive(false);

    engine::Button* channel = AddRow(body, "YoutubeButton", 10, "Emojis/1f3ac.webp", "youtube_menu");
    engine::Node* badge =
        kit::AddImage(channel->GetNode(), "Badge", {kRowWidth / 2 - 70, 0}, {110, 52}, kChannelRed, 26)->GetNode();
    kit::AddLabel(badge, "Label", {0, 0}, {100, 48}, "+100", 30, Color::White());
    // The label stops short of the badge.
    const float left = -kRowWidth / 2 + 88, right = kRowWidth / 2 - 70 - 55 - 10;
    // Replaces the placement made by AddEntry, and finds the label by the name given there. The
    // badge covers 125 to 235 (centre 180, half width 55), so the label ends at 115, 10 before it.
    // Change these numbers together with the badge's.
    channel->GetNode()->FindChild("Label")->Place({(left + right) / 2, 0}, {right - left, kRowHeight - 10});
    Bind(channel, menu, [menu] { menu->OnYoutubeClick(); });

    menu->SoundIcon[1]->SetActive(false);
    menu->VibrateIcon[1]->SetActive(false);
    // Hidden last, once every part is attached and handed to the menu, so the caller receives a
    // complete but closed panel.
    node->SetActive(false);
    return menu;
}

LanguageDialog* BuildLanguageDialogLayout(engine::Node* node) {
    auto* dialog = node->AddComponent<LanguageDialog>();
    const Vector2 size{600, 780};
    // The body is read from the dialog on the next line, so the frame has to be built first.
    BuildDialogFrame(node, *dialog, size);
    engine::Node* body = dialog->Body;
    kit::AddKeyTitle(body, "Title", {-24, 300}, {400, 80}, "chooseyourlanguage", 44, kit::kInk);
    Bind(AddCloseButton(body, size), dialog, [dialog] { dialog->Hide(); });
    CloseDialogOnBack(dialog, [dialog] { dialog->Hide(); });
    // Each language under its own name.
    const char* names[] = {"English", "Deutsch", "Español", "Français", "Italiano"};
    // Names, flags and check marks share one index, and the same number goes to Select. Reordering
    // or adding a language means changing both arrays, the loop's count and whatever Select takes
    // the number for, in step.
    const char* flags[] = {"Emojis/1f1ec-1f1e7.webp", "Emojis/1f1e9-1f1ea.webp", "Emojis/1f1ea-1f1f8.webp",
                           "Emojis/1f1eb-1f1f7.webp", "Emojis/1f1ee-1f1f9.webp"};
    for (int l = 0; l < 5; ++l) {
        // Rows are 96 high at a step of 112, which leaves 16 between them. The fifth is centred at
        // -278 and ends at -326, still inside the body's lower edge at -390.
        engine::Button* row = kit::AddButton(body, std::string("Language") + std::to_string(l), {0, 170 - 112.0f * l},
                                             {480, 96}, kCheckFace, 28);
        kit::AddPicture(row->GetNode(), "Flag", {-180, 0}, {64, 64}, flags[l]);
        kit::AddLabel(row->GetNode(), "Label", {0, 0}, {240, 80}, names[l], 40, kit::kInk)
            ->SetAlignment(engine::TextAnchor::MiddleLeft);
        engine::Node* check =
            kit::AddPicture(row->GetNode(), "Check", {190, 0}, {58, 58}, "Emojis/2705.webp")->GetNode();
        check->SetActive(false);
        // Pushed in loop order, so the position in the list equals the language's number.
        dialog->CheckBoxFilled.push_back(check);
        // The number is captured by value: the handler runs long after the loop variable is gone.
        Bind(row, dialog, [dialog, l] { dialog->Select(l); });
    }
    node->SetActive(false);
    return dialog;
}

SupportDialog* BuildSupportDialogLayout(engine::Node* node) {
    auto* dialog = node->AddComponent<SupportDialog>();
    const Vector2 size{620, 560};
    BuildDialogFrame(node, *dialog, size);
    engine::Node* body = dialog->Body;
    kit::AddPicture(body, "Icon", {0, 180}, {110, 110}, "Emojis/2709.webp");
    kit::AddKeyTitle(body, "Title", {0, 80}, {480, 70}, "support", 46, kit::kInk);
    // Labels are made for one line; wrapping lets this longer message use the 140 units of height
    // instead of shrinking to fit the width.
    kit::AddKeyLabel(body, "Text", {0, -30}, {540, 140}, "help_message", 32, kit::kSoftText, false)->SetWrap(true);
    Bind(kit::AddKeyTextButton(body, "SendButton", {0, -185}, {420, 104}, "send_email",
                               {.face = kit::kGold, .radius = 36, .fontSize = 38, .textColour = kit::kGoldLabel}),
         dialog, [dialog] { dialog->SendEmail(); });
    Bind(AddCloseButton(body, size), dialog, [dialog] { dialog->Close(); });
    // The back action does the same as the close button, so both ways out go through Close.
    CloseDialogOnBack(dialog, [dialog] { dialog->Close(); });
    node->SetActive(false);
    return dialog;
}

YoutubeDialog* BuildYoutubeDialogLayout(engine::Node* node) {
    auto* dialog = node->AddComponent<YoutubeDialog>();
    const Vector2 size{620, 600};
    BuildDialogFrame(node, *dialog, size);
    engine::Node* body = dialog->Body;
    kit::AddPicture(body, "Icon", {0, 190}, {120, 120}, "Emojis/1f3ac.webp");
    kit::AddKeyTitle(body, "Title", {0, 85}, {520, 70}, "youtube_title", 44, kit::kInk);
    kit::AddKeyLabel(body, "Text", {0, -25}, {540, 120}, "youtube_text", 34, kit::kSoftText, false)->SetWrap(true);
    engine::Button* subscribe =
        kit::AddKeyTextButton(body, "SubscribeButton", {0, -190}, {440, 108}, "subscribe",
                              {.face = kChannelRed, .radius = 36, .fontSize = 40, .textColour = Color::White()});
    // Only this button reaches OnSubsClicked; the close button and the back action just hide the
    // dialog.
    Bind(subscribe, dialog, [dialog] { dialog->OnSubsClicked(); });
    Bind(AddCloseButton(body, size), dialog, [dialog] { dialog->Hide(); });
    CloseDialogOnBack(dialog, [dialog] { dialog->Hide(); });
    node->SetActive(false);
    return dialog;
}

SignoutDialog* BuildSignoutDialogLayout(engine::Node* node) {
    auto* dialog = node->AddComponent<SignoutDialog>();
    const Vector2 size{620, 600};
    BuildDialogFrame(node, *dialog, size);
    engine::Node* body = dialog->Body;
    // The close button hangs on the body and not on a panel, so it stays when the panels are
    // switched. Close, back and the second panel's cancel all call Hide with the same 1, so the
    // three ways out act alike.
    Bind(AddCloseButton(body, size), dialog, [dialog] { dialog->Hide(1); });
    CloseDialogOnBack(dialog, [dialog] { dialog->Hide(1); });

    // Both panels fill the body at the same place, so only one may be active at a time.
    engine::Node* first = kit::AddNode(body, "Panel1", {0, 0}, size);
    kit::AddPicture(first, "Icon", {0, 190}, {110, 110}, "Emojis/1f464.webp");
    kit::AddKeyTitle(first, "Title", {0, 85}, {480, 70}, "account", 46, kit::kInk);
    Bind(kit::AddKeyTextButton(first, "SignoutButton", {0, -40}, {480, 104}, "signout",
                               {.face = kit::kGold, .radius = 36, .fontSize = 38, .textColour = kit::kGoldLabel}),
         dialog, [dialog] { dialog->OnSignoutClick(); });
    Bind(kit::AddKeyTextButton(first, "DeleteButton", {0, -170}, {480, 96}, "delete_cloud_progress",
                               {.face = kPlainFace, .radius = 32, .fontSize = 30, .textColour = kDangerRed}),
         dialog, [dialog] { dialog->OnDeleteCloudProgressClick(); });
    dialog->Panel1 = first;

    engine::Node* second = kit::AddNode(body, "Panel2", {0, 0}, size);
    kit::AddPicture(second, "Icon", {0, 200}, {100, 100}, "Emojis/26a0.webp");
    kit::AddKeyTitle(second, "Title", {0, 110}, {480, 70}, "are_you_sure", 46, kit::kInk);
    kit::AddKeyLabel(second, "Text", {0, 5}, {540, 140}, "signout_info", 30, kit::kSoftText, false)->SetWrap(true);
    // The pair stands at -125 and 125 with a width of 230, which leaves 20 between them and spans
    // 480, as wide as the first panel's buttons.
    Bind(kit::AddKeyTextButton(second, "ProceedButton", {-125, -185}, {230, 100}, "proceed",
                               {.face = kDangerRed, .radius = 32, .fontSize = 34, .textColour = Color::White()}),
         dialog, [dialog] { dialog->OnProceedClick(); });
    Bind(kit::AddKeyTextButton(second, "CancelButton", {125, -185}, {230, 100}, "cancel",
                               {.face = kPlainFace, .radius = 32, .fontSize = 34, .textColour = kit::kInk}),
         dialog, [dialog] { dialog->Hide(1); });
    dialog->Panel2 = second;
    // The question starts hidden, so the dialog first opens on the account choices.
    second->SetActive(false);
    node->SetActive(false);
    return dialog;
}

// Builds just a sheet of 60% black over the parent, with no body, button or back handler, so
// anything beyond the dimming is up to the component.
MoreAppDialog* BuildMoreAppBackdrop(engine::Node* node) {
    node->Stretch();
    node->AddComponent<engine::Image>(Color(0, 0, 0, 0.6f));
    auto* backdrop = node->AddComponent<MoreAppDialog>();
    node->SetActive(false);
    return backdrop;
}

}  // namespace game
