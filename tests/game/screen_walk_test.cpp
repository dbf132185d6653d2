// Every screen and panel of the game, in every language, checked the way a player would
// see it: no text cut off or outside its box, no text under another text or control, no
// two controls on top of each other, no control too small for a finger, no text too
// faint against what lies beneath it, no backdrop that leaves part of the window open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/io/assets_dir.h"
#include "engine/platform/clock.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/toast.h"
#include "game/puzzle/answer_panel.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/holder_tile.h"
#include "game/puzzle/letter_tile.h"
#include "game/puzzle/play_panel.h"
#include "game/puzzle/tray_panel.h"
#include "game/rewards/chest.h"
#include "game/rewards/chest_panel.h"
#include "game/rewards/chest_room_panel.h"
#include "game/rewards/level_up_panel.h"
#include "game/rewards/roll_coin_panel.h"
#include "game/rewards/single_chest_panel.h"
#include "game/rewards/store_panel.h"
#include "game/services/advert_manager.h"
#include "game/services/native_layer.h"
#include "game/state/config.h"
#include "game/ui/dialog.h"
#include "game/ui/layout_kit.h"
#include "game/ui/localization_manager.h"
#include "game/ui/save_notice.h"
#include "game/ui/slide_panel.h"
#include "game_fixture.h"
#include "sdk/ads/house_ads.h"
#include "sdk/game_services/local_game_services.h"

using namespace game;

namespace {

constexpr LangType kLanguages[] = {LangType::EN, LangType::DE, LangType::ES, LangType::FR, LangType::IT};

// The panels a player meets, each shown alone over its screen (paths from the root).
const char* const kPanels[] = {
    "PreloadScene/TermPanel",
    "PreloadScene/AdPanel",
    "WelcomeScene",
    "GameScene/PlayPanel",
    "GameScene/EndLevelPanel",
    "GameScene/BrokenPackPanel",
    "GameScene/StorePanel",
    "GameScene/StorePanel/SalePanel",
    "GameScene/LevelUpPanel",
    "GameScene/RollCoinPanel",
    "GameScene/ChestRoomPanel",
    "GameScene/SingleChestPanel",
    "GameScene/DailyRewardDialog",
    "GameScene/IdleCoinDialog",
    "GameScene/HintDialog",
    "GameScene/ClaimCoinDialog",
    "GameScene/TopPanel",
    "GameScene/SlidePanel",
    "Dialogs/LanguageDialog",
    "Dialogs/SupportDialog",
    "Dialogs/YoutubeDialog",
    "Dialogs/SignoutDialog",
    "SaveNotice/Strip",
    "HouseAds/RewardedVideo",
    "HouseAds/Interstitial",
};

// The letter tiles and slots stand ten to a row across the screen, so they are as
// wide as a tenth of it allows; everything else meets the full size.
bool DenseGridCell(const engine::Node* node) { return node->Name() == "LetterTile" || node->Name() == "HolderTile"; }

bool InGridCell(const engine::Node* node) {
    for (; node; node = node->Parent())
        if (DenseGridCell(node)) return true;
    return false;
}

std::string PathOf(const engine::Node* node) {
    std::string path = node->Name();
    for (const engine::Node* p = node->Parent(); p && p->Parent(); p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Relative luminance and contrast ratio of two opaque colours.
float Luminance(engine::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
engine::Color Over(engine::Color below, engine::Color top) {
    return {below.r + (top.r - below.r) * top.a, below.g + (top.g - below.g) * top.a,
            below.b + (top.b - below.b) * top.a, 1};
}

// The advertising banner's strip along the bottom of the puzzle screen.
constexpr float kBannerTop = 100;

// A control that only catches the touches around a dialog or on the menu column.
bool Catcher(engine::Rect r, float screenHeight) { return r.height >= screenHeight * 0.85f; }

bool IsAncestor(const engine::Node* a, const engine::Node* b) {
    for (const engine::Node* p = b->Parent(); p; p = p->Parent())
        if (p == a) return true;
    return false;
}

bool Intersect(engine::Rect a, engine::Rect b) {
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// What one look at a panel finds wrong, one line each.
class PanelCheck {
public:
    PanelCheck(engine::Color screen, bool underBanner, float screenHeight, engine::Rect safe, engine::Rect window)
        : _screen(screen), _underBanner(underBanner), _screenHeight(screenHeight), _safe(safe), _window(window) {}

    // Walks in drawing order: a node's own graphics, then its children.
    void Walk(engine::Node* node, bool enabled = true) {
        if (!node->ActiveInHierarchy()) return;
        for (const auto& component : node->Components()) {
            if (auto* image = dynamic_cast<engine::Image*>(component.get())) {
                if (image->IsActiveAndEnabled() && image->GetSprite().empty() && !image->HasTexture())
                    _flats.push_back({node->WorldRect(), image->DrawColor(1)});
                if (image->IsActiveAndEnabled()) CheckCover(*image);
            }
            if (auto* text = dynamic_cast<engine::Text*>(component.get()))
                if (text->IsActiveAndEnabled() && !text->GetText().empty()) CheckText(*text, enabled);
            if (auto* button = dynamic_cast<engine::Button*>(component.get())) {
                if (!button->IsActiveAndEnabled()) continue;
                if (!button->IsInteractable()) enabled = false;
                CheckTarget(*button);
            }
        }
        for (size_t i = 0; i < node->ChildCount(); ++i) Walk(node->Child(i), enabled);
    }

    std::string Faults() const { return _faults.str(); }

private:
    struct Flat {
        engine::Rect rect;
        engine::Color colour;
    };

    // A picture or backdrop as big as the whole column of the reference screen stands
    // for the screen: it reaches every edge of the window, whatever its shape.
    void CheckCover(const engine::Image& image) {
        const engine::Node* node = image.GetNode();
        const engine::Rect r = node->WorldRect();
        if (r.width < 799.5f || r.height < 1100 || image.DrawColor(1).a < 0.01f) return;
        // The strips behind a notch and a home bar belong to the system: the safe area counts.
        const engine::Rect w{_window.x, _safe.y, _window.width, _safe.height};
        if (r.x > w.x + 0.5f || r.y > w.y + 0.5f || r.x + r.width < w.x + w.width - 0.5f ||
            r.y + r.height < w.y + w.height - 0.5f)
            _faults << PathOf(node) << " covers " << r.width << " x " << r.height << " of a window of " << _window.width
                    << " x " << _window.height << "\n";
    }

    // Where the label's letters really are, in world units.
    static engine::Rect Ink(engine::Text& text) {
        const engine::Node* node = text.GetNode();
        const engine::Rect local = node->LocalRect(), world = node->WorldRect();
        const float sx = local.width > 0 ? world.width / local.width : 1,
                    sy = local.height > 0 ? world.height / local.height : 1;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::LaidOutRun& run : text.Layout().runs) {
            x0 = std::min(x0, run.rect.x);
            y0 = std::min(y0, run.rect.y);
            x1 = std::max(x1, run.rect.x + run.rect.width);
            y1 = std::max(y1, run.rect.y + run.rect.height);
        }
        if (x1 < x0) return {};
        // A line's box holds the leading above and below the letters: a sixth of it each way.
        const float lead = (y1 - y0) / 6;
        return {world.x + (x0 - local.x) * sx, world.y + (y0 + lead - local.y) * sy, (x1 - x0) * sx,
                (y1 - y0 - 2 * lead) * sy};
    }

    // Letters under another label's letters or another control are hidden or hard to read.
    void CheckInk(const engine::Node* node, engine::Rect ink, const std::string& text) {
        if (InGridCell(node)) return;  // a tile set into its slot covers the slot's letter, as it should
        for (const auto& [other, otherRect] : _targets)
            if (!IsAncestor(other, node) && Intersect(ink, otherRect))
                _faults << PathOf(node) << ": \"" << text << "\" lies under " << PathOf(other) << "\n";
        for (const auto& [other, otherInk] : _inks)
            if (other != node && Intersect(ink, otherInk))
                _faults << PathOf(node) << ": \"" << text << "\" touches the text of " << PathOf(other) << "\n";
        _inks.emplace_back(node, ink);
    }

    void CheckText(engine::Text& text, bool enabled) {
        const engine::Node* node = text.GetNode();
        const engine::TextLayout& layout = text.Layout();
        const engine::Vector2 box = node->LocalRect().Size();
        if (layout.size.x > box.x + 1 || layout.size.y > box.y + 1)
            _faults << PathOf(node) << ": \"" << text.GetText() << "\" needs " << layout.size.x << " x "
                    << layout.size.y << ", its box is " << box.x << " x " << box.y << "\n";
        CheckInk(node, Ink(text), text.GetText());
        if (!enabled) return;  // a disabled control is meant to look faint
        engine::Color colour = text.DrawColor(1);
        if (colour.a < 0.99f) return;  // fading in or out
        engine::Color beneath = _screen;
        engine::Vector2 centre = node->WorldRect().Center();
        for (const Flat& flat : _flats)
            if (flat.rect.Contains(centre)) beneath = Over(beneath, flat.colour);
        // The label's colour and every colour its rich text gives a part of it (links).
        std::vector<engine::Color> colours{colour};
        for (const engine::LaidOutRun& run : layout.runs)
            if (run.span.color && !run.span.text.empty()) colours.push_back(*run.span.color);
        for (engine::Color c : colours) {
            float ratio = Contrast(Over(beneath, c), beneath);
            if (ratio < 4.5f)
                _faults << PathOf(node) << ": \"" << text.GetText() << "\" has a contrast of " << ratio << " : 1\n";
        }
    }

    void CheckTarget(engine::Button& button) {
        const engine::Node* node = button.GetNode();
        engine::Rect rect = node->WorldRect();
        if (rect.width < 0.5f || rect.height < 0.5f) return;  // folded away: nothing to touch
        if (!DenseGridCell(node) && (rect.width < kit::kMinTouch - 0.5f || rect.height < kit::kMinTouch - 0.5f))
            _faults << PathOf(node) << ": a touch target of " << rect.width << " x " << rect.height << "\n";
        if (Catcher(rect, _screenHeight)) return;
        if (rect.x < _safe.x - 0.5f || rect.y < _safe.y - 0.5f || rect.x + rect.width > _safe.x + _safe.width + 0.5f ||
            rect.y + rect.height > _safe.y + _safe.height + 0.5f)
            _faults << PathOf(node) << " leaves the safe area\n";
        if (_underBanner && rect.y < kBannerTop - 0.5f)
            _faults << PathOf(node) << " reaches under the banner (bottom at " << rect.y << ")\n";
        for (const auto& [other, otherRect] : _targets)
            if (!IsAncestor(other, node) && Intersect(rect, otherRect))
                _faults << PathOf(node) << " overlaps " << PathOf(other) << "\n";
        for (const auto& [label, ink] : _inks)
            if (!IsAncestor(node, label) && !DenseGridCell(node) && Intersect(rect, ink))
                _faults << PathOf(node) << " lies over the text of " << PathOf(label) << "\n";
        _targets.emplace_back(node, rect);
    }

    engine::Color _screen;
    bool _underBanner;
    float _screenHeight;
    engine::Rect _safe;
    engine::Rect _window;
    std::vector<Flat> _flats;
    std::vector<std::pair<const engine::Node*, engine::Rect>> _targets;
    std::vector<std::pair<const engine::Node*, engine::Rect>> _inks;
    std::ostringstream _faults;
};

// Phone screens of 9 : 16 and 9 : 19.5, tablets of 3 : 4 and 10 : 16, a desktop window of
// 16 : 9, in pixels.
struct Shape {
    int width, height;
    float topInset = 0, bottomInset = 0;  // a notch and a home bar, in pixels
};

class ScreenWalkTest : public game_test::GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    }
};

class ScreenWalkWayOutTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SetAssetsDir(QUIBBO_ASSETS_DIR);
    }
};

}  // namespace

TEST(ScreenWalkRules, ContrastFollowsTheLuminanceRatio) {
    struct Case {
        engine::Color a, b;
        float low, high;
    } cases[] = {
        {engine::Color::Black(), engine::Color::White(), 20.9f, 21.1f},
        {engine::Color::White(), engine::Color::White(), 0.99f, 1.01f},
        {kit::kGoldLabel, kit::kGold, 4.5f, 21},                    // text on the gold buttons
        {engine::Color::Rgb255(50, 50, 50), kit::kGold, 4.5f, 21},  // letters on the tiles
        {engine::Color::Rgb255(119, 119, 119), engine::Color::White(), 4.4f, 4.6f},
    };
    for (const Case& c : cases) {
        float ratio = Contrast(c.a, c.b);
        EXPECT_GE(ratio, c.low);
        EXPECT_LE(ratio, c.high);
    }
}

// Each panel alone over its screen, in each language: the faults found, all at once.
TEST_P(ScreenWalkTest, EveryPanelInEveryLanguageIsReadableAndTouchable) {
    engine::SdlBackend backend;
    std::string why;
    ASSERT_TRUE(backend.Init({.headless = true,
                              .assetsDir = QUIBBO_ASSETS_DIR,
                              .headlessWidth = GetParam().width,
                              .headlessHeight = GetParam().height},
                             &why))
        << why;
    engine::Screen::SetSafeInsets(0, GetParam().bottomInset, 0, GetParam().topInset);
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    engine::Node* root = scene->Root();
    const float screenHeight = root->WorldRect().height;
    // The safe area in the canvas's units.
    const float unitsPerPixel = screenHeight / static_cast<float>(GetParam().height);
    const engine::Rect safe{0, GetParam().bottomInset * unitsPerPixel, root->WorldRect().width,
                            screenHeight - (GetParam().topInset + GetParam().bottomInset) * unitsPerPixel};
    const engine::Rect window = root->WorldRect();
    std::vector<engine::Node*> screens;
    for (size_t i = 0; i < root->ChildCount(); ++i) screens.push_back(root->Child(i));

    for (const char* path : kPanels) {
        SCOPED_TRACE(path);
        engine::Node* panel = scene->Find(path);
        ASSERT_TRUE(panel);
        // Only the panel's own screen shows, and on it the panel over the play view
        // and the top bar.
        engine::Node* screen = panel;
        while (screen->Parent() != root) screen = screen->Parent();
        std::vector<std::pair<engine::Node*, bool>> was;
        for (engine::Node* s : screens) {
            was.emplace_back(s, s->ActiveSelf());
            s->SetActive(s == screen);
        }
        // The panel and everything between it and its screen show.
        std::vector<std::pair<engine::Node*, bool>> chain;
        for (engine::Node* n = panel; n != screen; n = n->Parent()) chain.emplace_back(n, n->ActiveSelf());
        for (auto& [n, active] : chain) n->SetActive(true);
        // A screen or panel slid aside (the welcome screen behind the puzzle, the store)
        // comes back to the middle, where it shows.
        std::vector<std::pair<engine::Node*, engine::Vector2>> slid;
        for (engine::Node* n = panel;; n = n->Parent()) {
            if (!Intersect(n->WorldRect(), root->WorldRect())) {
                slid.emplace_back(n, n->AnchoredPosition());
                n->SetAnchoredPosition({0, n->AnchoredPosition().y});
            }
            if (n == screen) break;
        }
        // A dialog's body is folded to nothing while it is closed; open, it stands full size.
        engine::Node* body = panel->FindChild("Body");
        engine::Vector3 bodyScale = body ? body->LocalScale() : engine::Vector3{1, 1, 1};
        if (body) body->SetLocalScale({1, 1, 1});
        // The side menu's column stands off the right edge until it slides in.
        engine::Vector2 bodyAt = body ? body->AnchoredPosition() : engine::Vector2{};
        if (body && panel->Name() == "SlidePanel") body->SetAnchoredPosition({0, 0});
        // A panel between the top bar and the banner leaves no strip of the screen open.
        const std::string name = panel->Name();
        const bool between = name == "LevelUpPanel" || name == "RollCoinPanel" || name == "ChestRoomPanel" ||
                             name == "SingleChestPanel" || name == "EndLevelPanel" || name == "BrokenPackPanel";
        EXPECT_TRUE(!between || panel->FindChild("Backdrop")) << "no backdrop";
        if (engine::Node* backdrop = panel->FindChild("Backdrop")) {
            engine::Rect b = backdrop->WorldRect(), r = root->WorldRect();
            EXPECT_TRUE(b.x <= r.x && b.y <= r.y && b.x + b.width >= r.x + r.width && b.y + b.height >= r.y + r.height)
                << "the backdrop leaves part of the screen open";
        }
        for (LangType lang : kLanguages) {
            SCOPED_TRACE(LangTypeName(lang));
            SwitchLanguage(lang);
            // The save-failure notice with its longest reason.
            if (auto* notice = panel->Parent()->GetComponent<SaveNotice>())
                notice->Show("the data folder can't be written");
            engine::Color beneath = engine::Color::White();
            if (auto* backdrop = screen->GetComponent<engine::Image>()) beneath = Over(beneath, backdrop->DrawColor(1));
            // The banner shows over the puzzle screen and the dialogs above it.
            PanelCheck check(beneath, screen->Name() == "GameScene" || screen->Name() == "Dialogs", screenHeight, safe,
                             window);
            check.Walk(panel);
            EXPECT_EQ(check.Faults(), "");
        }
        if (body) {
            body->SetLocalScale(bodyScale);
            body->SetAnchoredPosition(bodyAt);
        }
        for (auto& [n, active] : chain) n->SetActive(active);
        for (auto& [n, at] : slid) n->SetAnchoredPosition(at);
        for (auto& [s, active] : was) s->SetActive(active);
    }

    // The reward screens in the states a player meets them: the roll's two faces (the
    // bonus roll over four gifts and the jackpot offer), each payout with its win named,
    // the chest room with chests opened and paid, the hidden chest opened.
    RollCoinPanel* roll = scene->Find("GameScene/RollCoinPanel")->GetComponent<RollCoinPanel>();
    ChestRoomPanel* room = scene->Find("GameScene/ChestRoomPanel")->GetComponent<ChestRoomPanel>();
    SingleChestPanel* hidden = scene->Find("GameScene/SingleChestPanel")->GetComponent<SingleChestPanel>();
    ASSERT_TRUE(roll && room && hidden);
    const auto paidVideo = [] { AdvertManager::Instance->OnRewardedVideoSuccess.Raise(); };
    // Frames until the condition holds (at most ten seconds).
    const auto until = [this](const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) Frames(1);
        return done();
    };
    struct State {
        const char* name;
        engine::Node* panel;
        std::function<void()> show;
        std::function<bool()> shown;  // the state has been reached
        std::function<void()> hide;
    };
    const auto winNamed = [roll] { return roll->WinText->GetNode()->ActiveInHierarchy(); };
    const State states[] = {
        {"the bonus roll", roll->GetNode(), [roll] { roll->ShowAsBonus(false, std::nullopt, 0); }, nullptr,
         [roll] { roll->Hide(); }},
        {"the jackpot offer", roll->GetNode(), [roll] { roll->ShowAsJackpot(); }, nullptr, [roll] { roll->Hide(); }},
        {"the daily roll's win", roll->GetNode(),
         [roll] {
             roll->ShowAsBonus(true, std::array<int, 4>{50, 80, 100, 150}, 3, true);
         },
         winNamed, [roll] { roll->Hide(); }},
        {"the jackpot's win", roll->GetNode(),
         [roll, paidVideo] {
             roll->ShowAsJackpot();
             paidVideo();
         },
         [roll] { return roll->GetState() == RollCoinPanel::State::JACKPOT_PAID; }, [roll] { roll->Hide(); }},
        {"the chest room, three chests paid", room->GetNode(),
         [room] {
             room->Show();
             for (int i : {0, 4, 8}) room->ChestArray[static_cast<size_t>(i)]->OnClick();
         },
         [room] { return room->MoreKeysGO->ActiveSelf(); },
         [room] { room->GetNode()->SetActive(false); }},  // no gate: the walk stays on this puzzle
        {"the hidden chest opened", hidden->GetNode(),
         [hidden, paidVideo] {
             hidden->Show();
             paidVideo();
         },
         [hidden] { return hidden->OpenedGO->ActiveInHierarchy(); }, [hidden] { hidden->GetNode()->SetActive(false); }},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        state.show();
        Frames(1);
        if (state.shown) {
            ASSERT_TRUE(until(state.shown));
        }
        for (LangType lang : kLanguages) {
            SCOPED_TRACE(LangTypeName(lang));
            SwitchLanguage(lang);
            PanelCheck check(kit::kNight, true, screenHeight, safe, window);
            check.Walk(state.panel);
            EXPECT_EQ(check.Faults(), "");
        }
        state.hide();
        until([this] { return !scene->Find("GameScene/EarnCoinAnimPanel")->ActiveSelf(); });
        engine::Node* bar = scene->Find("GameScene/TopPanel/Overlay");
        if (bar) bar->SetActive(false);
    }

    // The solved view, reached as a player does: the answer's tiles tapped in order.
    PlayPanel* play = scene->Find("GameScene/PlayPanel")->GetComponent<PlayPanel>();
    ASSERT_TRUE(play);
    for (HolderTile* slot : play->AnswerPanel->HolderList())
        for (LetterTile* tile : play->TrayPanel->Tiles())
            if (!tile->Moved() && tile->Letter() == slot->Letter()) {
                tile->OnButtonClick();
                break;
            }
    Frames(60);
    ASSERT_TRUE(play->InSolvedView());
    // An achievement unlocked by the solve shows its toast over the solved view.
    engine::Node* notices = scene->Find("AchievementNotices");
    ASSERT_TRUE(notices);
    for (LangType lang : kLanguages) {
        SCOPED_TRACE(LangTypeName(lang));
        SwitchLanguage(lang);
        engine::Toast::ShowAtTop(notices,
                                 Localized("achievement_unlocked") + ": " + Localized("achievement_emoji_connoisseur"),
                                 sdk::game_services::LocalGameServices::kToastTop);
        Frames(20);  // faded in
        PanelCheck check(engine::Color::White(), true, screenHeight, safe, window);
        check.Walk(play->GetNode());
        check.Walk(scene->Find("GameScene/TopPanel"));
        check.Walk(notices);
        EXPECT_EQ(check.Faults(), "") << "the solved view";
    }

    // The alerts the game raises, over the puzzle screen.
    const std::pair<const char*, const char*> alerts[] = {{"alert_important", "alert_terms_declined"},
                                                          {"restore_ok_title", "restore_ok_text"},
                                                          {"restore_failed_title", "restore_failed_text"}};
    ASSERT_TRUE(NativeLayer::Instance);
    engine::Node* layer = NativeLayer::Instance->GetNode();
    for (LangType lang : kLanguages) {
        SCOPED_TRACE(LangTypeName(lang));
        SwitchLanguage(lang);
        for (const auto& [title, message] : alerts) {
            NativeLayer::Instance->ShowAlert(Localized(title), Localized(message));
            engine::Node* alert = layer->FindChild(NativeLayer::kAlertName);
            ASSERT_TRUE(alert);
            PanelCheck check(engine::Color::White(), false, screenHeight, safe, window);
            check.Walk(alert);
            EXPECT_EQ(check.Faults(), "") << title;
            alert->Destroy();
            Frames(1);
        }
    }
    // A web page with a long address, as the consent panels open it.
    NativeLayer::Instance->ShowWebPage("https://privacy.quibbo.example/a/rather/long/path/to/the/terms/of/use", 40, 260,
                                       40, 340);
    engine::Node* page = layer->FindChild(NativeLayer::kWebViewName);
    ASSERT_TRUE(page);
    PanelCheck pageCheck(engine::Color::White(), false, screenHeight, safe, window);
    pageCheck.Walk(page);
    EXPECT_EQ(pageCheck.Faults(), "");
    StopGame();
    engine::Canvas::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenWalkTest,
                         ::testing::Values(Shape{720, 1280}, Shape{960, 1280}, Shape{720, 1560, 90, 60},
                                           Shape{800, 1280}, Shape{1920, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(shape.param.width) + "x" + std::to_string(shape.param.height);
                         });

// Every panel of the walk and every state of the reward screens has a way out that a
// player finds (a control on top, which the tap reaches, or the back key), and it leads
// on to the next puzzle or back where the player came from.
TEST_F(ScreenWalkWayOutTest, EveryPanelAndStateHasAWayOutThatLeadsOnOrBack) {
    ASSERT_TRUE(StartGame());
    OpenPuzzle();
    GameScene& game = *GameScene::Instance;
    auto* houseAds = scene->Find("HouseAds")->GetComponent<sdk::HouseAds>();
    ASSERT_TRUE(houseAds);
    const auto until = [this](const std::function<bool()>& done) {
        for (int i = 0; i < 900 && !done(); ++i) Frames(1);
        return done();
    };
    // An interstitial due on the way closes by its ×, as the player closes it.
    const auto closeAds = [&] {
        for (int i = 0; i < 3 && houseAds->InterstitialShowing(); ++i) {
            engine::Input::Tap(*scene, scene->Find("HouseAds/Interstitial/Card/CloseButton")->WorldRect().Center());
            Frames(30);
        }
    };
    const auto shown = [this](const char* path) { return scene->Find(path)->ActiveInHierarchy(); };
    const auto dialogOpen = [this](const char* path) {
        auto* dialog = scene->Find(path)->GetComponent<Dialog>();
        return dialog && dialog->IsOpen();
    };
    const auto inView = [&] {
        const engine::Node* node = game.GetNode();
        return node->ActiveInHierarchy() && std::fabs(node->AnchoredPosition().x) < 0.5f &&
               !houseAds->InterstitialShowing() && !houseAds->RewardedVideoShowing();
    };
    // On a puzzle, nothing over it: play goes on.
    const auto playing = [&] {
        return inView() && !game.IsPuzzleSolved() && shown("GameScene/PlayPanel") && !shown("GameScene/LevelUpPanel") &&
               !shown("GameScene/RollCoinPanel") && !shown("GameScene/ChestRoomPanel") &&
               !shown("GameScene/SingleChestPanel") && !(game.StorePanel && game.StorePanel->IsShowing());
    };
    const auto onWelcome = [&] {
        engine::Node* welcome = scene->Find("WelcomeScene");
        return welcome->ActiveInHierarchy() && std::fabs(welcome->AnchoredPosition().x) < 0.5f;
    };
    const auto solved = [&game] { game.PuzzleSolved(); };
    const auto dialog = [this](const char* path) {
        return [this, path] { scene->Find(path)->GetComponent<Dialog>()->Show(); };
    };
    const auto closed = [&](const char* path) {
        return [&, path] { return !dialogOpen(path) && !shown(path) && playing(); };
    };
    RollCoinPanel* roll = game.RollCoinPanel;
    struct Way {
        const char* panel;            // the panel of the walk
        const char* state;            // which of its states
        std::function<void()> open;   // as the game opens it
        const char* control;          // tapped; none: the back key
        std::function<bool()> there;  // where the way out leads
    };
    const Way ways[] = {
        {"GameScene/PlayPanel", "a puzzle", [] {}, nullptr, onWelcome},
        {"WelcomeScene", "", [] {}, "WelcomeScene/PlayButton", playing},
        {"GameScene/StorePanel", "",
         [this] { engine::Input::Tap(*scene, scene->Find("GameScene/TopPanel/CoinButton")->WorldRect().Center()); },
         nullptr, playing},
        {"GameScene/LevelUpPanel", "",
         [&] {
             solved();
             game.LevelUpPanel->Show();
         },
         "GameScene/LevelUpPanel/RewardButton", [&] { return shown("GameScene/RollCoinPanel"); }},
        {"GameScene/RollCoinPanel", "the bonus roll", [] {}, nullptr,
         [roll] { return roll->GetState() == RollCoinPanel::State::JACKPOT_OFFER; }},
        {"GameScene/RollCoinPanel", "the jackpot offer", [] {}, "GameScene/RollCoinPanel/ContinueButton", playing},
        {"GameScene/RollCoinPanel", "the jackpot paid",
         [&] {
             solved();
             roll->ShowAsJackpot();
             AdvertManager::Instance->OnRewardedVideoSuccess.Raise();
             until([roll] { return roll->GetState() == RollCoinPanel::State::JACKPOT_PAID; });
         },
         "GameScene/RollCoinPanel/ContinueButton", playing},
        {"GameScene/RollCoinPanel", "the daily roll",
         [roll] {
             roll->ShowAsBonus(true, std::array<int, 4>{10, 20, 30, 40}, 1, true);
         },
         nullptr, playing},
        {"GameScene/ChestRoomPanel", "choosing",
         [&] {
             solved();
             game.ChestRoomPanel->Show();
         },
         nullptr, playing},
        {"GameScene/ChestRoomPanel", "out of keys",
         [&] {
             solved();
             game.ChestRoomPanel->Show(0);
         },
         "GameScene/ChestRoomPanel/MoreKeys/LeaveButton", playing},
        {"GameScene/SingleChestPanel", "the offer",
         [&] {
             solved();
             game.PlayPanel->ChestPanel->SingleChestPanel->Show();
         },
         "GameScene/SingleChestPanel/CloseButton", playing},
        {"GameScene/SingleChestPanel", "the offer, the back key",
         [&] {
             solved();
             game.PlayPanel->ChestPanel->SingleChestPanel->Show();
         },
         nullptr, playing},
        {"GameScene/DailyRewardDialog", "", dialog("GameScene/DailyRewardDialog"), nullptr,
         closed("GameScene/DailyRewardDialog")},
        {"GameScene/IdleCoinDialog", "", dialog("GameScene/IdleCoinDialog"),
         "GameScene/IdleCoinDialog/Body/CloseButton", closed("GameScene/IdleCoinDialog")},
        {"GameScene/HintDialog", "", dialog("GameScene/HintDialog"), nullptr, closed("GameScene/HintDialog")},
        {"GameScene/SlidePanel", "",
         [this] { engine::Input::Tap(*scene, scene->Find("GameScene/TopPanel/MenuButton")->WorldRect().Center()); },
         nullptr, [&] { return !game.SlidePanel->IsOpen() && playing(); }},
        {"Dialogs/LanguageDialog", "", dialog("Dialogs/LanguageDialog"), nullptr, closed("Dialogs/LanguageDialog")},
        {"Dialogs/SupportDialog", "", dialog("Dialogs/SupportDialog"), nullptr, closed("Dialogs/SupportDialog")},
        {"Dialogs/YoutubeDialog", "", dialog("Dialogs/YoutubeDialog"), nullptr, closed("Dialogs/YoutubeDialog")},
        {"Dialogs/SignoutDialog", "", dialog("Dialogs/SignoutDialog"), nullptr, closed("Dialogs/SignoutDialog")},
        {"GameScene/StorePanel/SalePanel", "",
         [this] {
             Config::Instance().RemoteData->SaleScreen = engine::Clock::Main().NowSeconds() + 86400;
             engine::Input::Tap(*scene, scene->Find("GameScene/TopPanel/CoinButton")->WorldRect().Center());
         },
         nullptr, [&] { return playing() && !shown("GameScene/StorePanel/SalePanel"); }},
        {"GameScene/EndLevelPanel", "", [&] { game.EndLevelPanel->SetActive(true); }, nullptr, onWelcome},
        {"WelcomeScene", "back from the end of a pack", [] {}, "WelcomeScene/PlayButton",
         [&] {
             game.EndLevelPanel->SetActive(false);
             return inView();
         }},
        {"GameScene/BrokenPackPanel", "", [&] { game.BrokenPackPanel->SetActive(true); }, nullptr, onWelcome},
        {"WelcomeScene", "back from a pack that did not load", [] {}, "WelcomeScene/PlayButton",
         [&] {
             game.BrokenPackPanel->SetActive(false);
             return inView();
         }},
        {"HouseAds/Interstitial", "", [houseAds] { houseAds->ShowInterstitial("walk"); },
         "HouseAds/Interstitial/Card/CloseButton", [houseAds] { return !houseAds->InterstitialShowing(); }},
        {"HouseAds/RewardedVideo", "", [houseAds] { houseAds->ShowRewardedVideo("walk"); },
         "HouseAds/RewardedVideo/Card/CloseButton", [houseAds] { return !houseAds->RewardedVideoShowing(); }},
    };
    // Panels of the walk that are no place to leave, or are left on another walk.
    const std::pair<const char*, const char*> noWay[] = {
        {"PreloadScene/TermPanel", "a first start only: the consent tests take ACCEPT on to the next panel"},
        {"PreloadScene/AdPanel", "a first start only: the consent tests take ACCEPT on to the welcome screen"},
        {"GameScene/ClaimCoinDialog", "closes by itself once its coins have flown"},
        {"GameScene/TopPanel", "the bar over the puzzle screen"},
        {"SaveNotice/Strip", "a notice that lets every touch through and goes by itself"},
    };
    for (const char* path : kPanels) {
        const bool hasWay = std::any_of(std::begin(ways), std::end(ways),
                                        [path](const Way& w) { return std::string(w.panel) == path; });
        const bool exempt = std::any_of(std::begin(noWay), std::end(noWay),
                                        [path](const auto& n) { return std::string(n.first) == path; });
        EXPECT_TRUE(hasWay || exempt) << path << " has no way out in the table";
    }
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string(way.panel) + " " + way.state);
        way.open();
        Frames(30);
        ASSERT_TRUE(scene->Find(way.panel)->ActiveInHierarchy()) << "the panel does not show";
        if (way.control) {
            engine::Node* control = scene->Find(way.control);
            ASSERT_TRUE(control && control->ActiveInHierarchy()) << way.control << " does not show";
            // The tap reaches it: nothing lies over it.
            EXPECT_EQ(engine::Input::HandlerAt(*scene, control->WorldRect().Center()),
                      control->GetComponent<engine::Button>())
                << way.control << " is covered";
            engine::Input::Tap(*scene, control->WorldRect().Center());
        } else {
            engine::Input::KeyDown("Escape");
        }
        Frames(30);
        closeAds();
        EXPECT_TRUE(until(way.there)) << "the way out does not lead on or back";
        closeAds();
    }
}
