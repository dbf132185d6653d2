// Layout of the preload screen, in the 800 x 1280 reference space (y up).
#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/boot/preload_scene.h"
#include "game/boot/sub_text_link.h"
#include "game/ui/language.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {

using engine::Color;

constexpr Color kBackground = Color::Rgb255(246, 242, 236);
constexpr Color kBigGear = kit::kGold;
constexpr Color kSmallGear = Color::Rgb255(120, 190, 200);
constexpr Color kCaption = kit::kSoftText;

// A gear drawn from flat shapes: teeth around a disc with a hub hole. The returned node
// is the one that turns.
engine::Node* MakeGear(engine::Node* parent, const std::string& name, engine::Vector2 centre, float radius, int teeth,
                       Color colour) {
    engine::Node* gear = parent->AddChild(name);
    gear->Place(centre, {radius * 2, radius * 2});
    const float toothWidth = radius * 0.42f;
    const float toothLength = radius * 0.36f;
    for (int i = 0; i < teeth; ++i) {
        float degrees = 360.0f * i / teeth;
        float rad = degrees * 3.14159265f / 180.0f;
        float reach = radius * 0.92f;
        engine::Node* tooth = gear->AddChild("Tooth" + std::to_string(i));
        tooth->Place({-std::sin(rad) * reach, std::cos(rad) * reach}, {toothWidth, toothLength});
        tooth->SetRotationZ(degrees);
        tooth->AddComponent<engine::Image>(colour)->cornerRadius = toothWidth * 0.2f;
    }
    engine::Node* disc = gear->AddChild("Disc");
    disc->Place({0, 0}, {radius * 1.8f, radius * 1.8f});
    disc->AddComponent<engine::Image>(colour)->cornerRadius = radius * 0.9f;
    engine::Node* hub = gear->AddChild("Hub");
    hub->Place({0, 0}, {radius * 0.7f, radius * 0.7f});
    hub->AddComponent<engine::Image>(kBackground)->cornerRadius = radius * 0.35f;
    return gear;
}

constexpr Color kPanelBack = Color::Rgb255(246, 242, 236);
constexpr Color kPanelInk = Color::Rgb255(72, 80, 140);
constexpr Color kDecline = Color::Rgb255(226, 230, 238);

struct ConsentPanel {
    engine::Node* panel;
    engine::Node* top;
    engine::Node* bottom;
};

// A full-screen panel with a top area (title and line) and a bottom area (a line with
// links and two buttons); the web page shows in the space between them.
// Texts are interface keys.
ConsentPanel MakeConsentPanel(engine::Node* screen, const char* name, const std::string& title, const std::string& line,
                              const std::string& linkText, const std::string& decline, std::function<void()> onDecline,
                              std::function<void()> onAccept) {
    engine::Node* panel = screen->AddChild(name);
    panel->Stretch();
    panel->AddComponent<engine::Image>(kPanelBack);  // the gears beneath take no touches

    // The title along the top edge and the buttons along the bottom edge at any canvas
    // shape; the web page fills what lies between.
    engine::Node* top = kit::AddNode(panel, std::string(name) + "TopRT", {0, -120}, {800, 240});
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    kit::AddKeyTitle(top, "Title", {0, 30}, {700, 80}, title, 52, kPanelInk);
    kit::AddKeyLabel(top, "Line", {0, -45}, {700, 50}, line, 30, kCaption, false);

    engine::Node* bottom = kit::AddNode(panel, std::string(name) + "BottomRT", {0, 160}, {800, 320});
    bottom->SetAnchors({0.5f, 0}, {0.5f, 0});
    if (!linkText.empty()) {
        engine::Text* links = kit::AddKeyLabel(bottom, "Links", {0, 90}, {700, 90}, linkText, 28, kCaption, false);
        links->SetWrap(true);
        links->raycastTarget = true;  // taps reach the links
        links->GetNode()->AddComponent<SubTextLink>();
    }
    kit::AddKeyTextButton(bottom, "DeclineButton", {-170, -40}, {300, 110}, decline,
                          {.face = kDecline, .radius = 30, .fontSize = 38, .textColour = kPanelInk})
        ->OnClick.Add(panel, std::move(onDecline));
    kit::AddKeyTextButton(bottom, "AcceptButton", {170, -40}, {300, 110}, "consent_accept",
                          {.face = kit::kGold, .radius = 30, .fontSize = 40, .textColour = kit::kGoldLabel})
        ->OnClick.Add(panel, std::move(onAccept));
    panel->SetActive(false);
    return {panel, top, bottom};
}

}  // namespace

void BuildPreloadLayout(engine::Node* screen, PreloadScene& preload) {
    screen->Stretch();
    kit::AddBackdrop(screen, kBackground, kit::kWarmSky);

    preload.BigGear = MakeGear(screen, "BigGear", {-40, 40}, 110, 10, kBigGear);
    preload.SmallGear = MakeGear(screen, "SmallGear", {115, 175}, 62, 8, kSmallGear);

    engine::Node* caption = screen->AddChild("Caption");
    caption->Place({0, -180}, {600, 60});
    Localize(caption->AddComponent<engine::Text>("", 36, kCaption), "loading");

    PreloadScene* p = &preload;
    ConsentPanel terms = MakeConsentPanel(
        screen, "TermPanel", "consent_terms_title", "consent_terms_line", "consent_terms_links", "consent_decline",
        [p] { p->OnTermDeclineClick(); }, [p] { p->OnTermAcceptClick(); });
    preload.TermPanel = terms.panel;
    preload.TermPanelTopRT = terms.top;
    preload.TermPanelBottomRT = terms.bottom;
    ConsentPanel ads = MakeConsentPanel(
        screen, "AdPanel", "consent_ads_title", "consent_ads_line", "", "consent_no_thanks",
        [p] { p->OnAdDeclineClick(); }, [p] { p->OnAdAcceptClick(); });
    preload.AdPanel = ads.panel;
    preload.AdPanelTopRT = ads.top;
    preload.AdPanelBottomRT = ads.bottom;
    preload.MainCanvas = screen;
}

}  // namespace game
