#include "game/services/native_layer.h"

#include "engine/platform/system.h"
#include "engine/ui/toast.h"
#include "game/instance.h"
#include "game/services/native_bridge.h"
#include "game/ui/layout_kit.h"

namespace game {

namespace {
using engine::Color;
constexpr Color kPageBack = Color::Rgb255(255, 255, 255);
constexpr Color kPageFrame = Color::Rgb255(214, 220, 232);
constexpr Color kAddress = Color::Rgb255(40, 90, 170);
constexpr Color kDim = Color::Rgb255(0, 0, 0, 150);
constexpr Color kButtonBlue = Color::Rgb255(40, 100, 200);  // white reads on it
}  // namespace

void NativeLayer::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }
void NativeLayer::OnDestroy() { UnregisterInstance(Instance, this); }

// Activates the layer and moves it behind its siblings in order, which puts it in front on screen.
// Nothing in this class deactivates it again.
void NativeLayer::Raise() {
    GetNode()->SetActive(true);
    GetNode()->SetAsLastSibling();
}

void NativeLayer::ShowWebPage(const std::string& url, float left, float top, float right, float bottom, bool withBack) {
    // Closes an earlier page first, which keeps the page unique. This also clears _pageUrl, so the
    // new address is stored at the end.
    HideWebPage();
    Raise();
    engine::Node* layer = GetNode();
    const engine::Vector2 screen = layer->Size();
    // The margins are distances from the screen's edges, while the position is an offset from its
    // centre. On an 800 by 1200 screen with left 20, right 60, top 100 and bottom 40, the page is
    // 720 by 1060 and centred at (-20, -30). Margins that leave too little room give the minimum
    // of 120 by 160, which then reaches into them.
    const engine::Vector2 size{std::max(120.0f, screen.x - left - right), std::max(160.0f, screen.y - top - bottom)};
    engine::Node* page = kit::AddNode(layer, kWebViewName, {(left - right) / 2, (bottom - top) / 2}, size);
    page->SetSiblingIndex(0);                                          // alerts and toasts stay above the page
    page->AddComponent<engine::Image>(kPageFrame)->cornerRadius = 18;  // takes the touches on the page
    kit::AddImage(page, "Page", {0, 0}, {size.x - 8, size.y - 8}, kPageBack, 14);

    // Half the page's height; y runs upwards from the centre. For a height of 1000 the globe sits
    // at 175, the open button at -115 and the back button at -410.
    const float top_ = size.y / 2;
    kit::AddLabel(page, "Globe", {0, top_ * 0.35f}, {size.x - 60, 110}, "🌐", 84, kit::kInk, false);
    kit::AddKeyLabel(page, "Caption", {0, top_ * 0.35f - 100}, {size.x - 60, 50}, "web_page_caption", 30,
                     kit::kSoftText, false);
    engine::Text* address =
        kit::AddLabel(page, "Address", {0, top_ * 0.35f - 170}, {size.x - 60, 80}, url, 26, kAddress, false);
    address->SetWrap(true);
    // The click handler keeps its own copy of the address, as the reference passed in may be gone
    // by the time of the tap.
    kit::AddKeyTextButton(page, "OpenButton", {0, top_ * 0.35f - 290}, {std::min(460.0f, size.x - 60), 100},
                          "open_in_browser",
                          {.face = kButtonBlue, .radius = 30, .fontSize = 36, .textColour = Color::White()})
        ->OnClick.Add(this, [url] { engine::System::OpenURL(url); });
    if (withBack) {
        // The page's own back link, through the same link rule as on a phone.
        kit::AddKeyTextButton(page, "BackButton", {0, -top_ + 90}, {300, 90}, "back",
                              {.face = kit::kGold, .radius = 30, .fontSize = 34, .textColour = kit::kGoldLabel})
            ->OnClick.Add(this, [] { NativeBridge::OnMoreAppLink("quibbo://back"); });
    }
    _pageUrl = url;
}

// Returns whether a page was open. With none open it only clears the address, so calling it at any
// time does no harm.
bool NativeLayer::HideWebPage() {
    engine::Node* page = GetNode()->FindChild(kWebViewName);
    _pageUrl.clear();
    if (!page) return false;
    page->SetName("WebViewClosed");  // a new page may open before this one is gone
    page->Destroy();
    return true;
}

bool NativeLayer::WebPageShown() const { return GetNode()->FindChild(kWebViewName) != nullptr; }

std::string NativeLayer::WebPageAddress() const { return _pageUrl; }

void NativeLayer::ShowAlert(const std::string& title, const std::string& message) {
    Raise();
    // Each call adds another alert on top of those still open, and they are dismissed one by one.
    engine::Node* alert = GetNode()->AddChild(kAlertName);
    alert->Stretch();
    alert->AddComponent<engine::Image>(kDim);  // nothing beneath reacts until it is dismissed
    engine::Node* card = kit::AddNode(alert, "Card", {0, 0}, {620, 420});
    card->AddComponent<engine::Image>(Color::White())->cornerRadius = 28;
    kit::AddTitle(card, "Title", {0, 140}, {560, 70}, title, 46, kit::kInk);
    engine::Text* text = kit::AddLabel(card, "Message", {0, 10}, {560, 170}, message, 30, kit::kSoftText, false);
    text->SetWrap(true);
    // The handler holds its own alert's node, so OK closes that alert alone. The button lies
    // inside that node and goes with it.
    kit::AddKeyTextButton(card, "OkButton", {0, -140}, {260, 90}, "ok",
                          {.face = kButtonBlue, .radius = 30, .fontSize = 38, .textColour = Color::White()})
        ->OnClick.Add(this, [alert] {
            alert->SetName("AlertClosed");
            alert->Destroy();
        });
}

int NativeLayer::AlertCount() const {
    int n = 0;
    // The comparison adds 1 for each direct child still bearing the alert name; dismissed alerts
    // were renamed and do not count.
    for (size_t i = 0; i < GetNode()->ChildCount(); ++i) n += GetNode()->Child(i)->Name() == kAlertName;
    return n;
}

void NativeLayer::ShowToast(const std::string& text) {
    // The layer may still be inactive or covered by a sibling, and the toast would then not be
    // seen.
    Raise();
    engine::Toast::Show(GetNode(), text);
}

}  // namespace game
