#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/particles.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scene_drawer.h"
#include "engine/ui/text.h"
#include "fake_canvas.h"

using namespace engine;

namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { Canvas::SetCurrent(&canvas); }

    // Without an Image the node cannot be hit and only positions its children. The order of calls
    // matters too, because a later sibling lies over an earlier one.
    Node* Box(Node* parent, const std::string& name, Vector2 pos, Vector2 size, bool image = true) {
        Node* n = parent->AddChild(name);
        n->Place(pos, size);
        if (image) n->AddComponent<Image>();
        return n;
    }
    // Adds the Button itself, so call it once per node. The result is an index into counters, not
    // a number of clicks.
    int Clicks(Node* n) {
        auto* b = n->AddComponent<Button>();
        counters.push_back(0);
        size_t slot = counters.size() - 1;
        // Captures the index and not a reference, because a later push_back may move the vector's
        // elements.
        b->OnClick.Add(b, [this, slot] { ++counters[slot]; });
        return static_cast<int>(slot);
    }

    // Declared before the scene, so it is destroyed after the nodes that draw on it.
    FakeCanvas canvas;
    Scene scene;
    std::vector<int> counters;
};

}  // namespace

TEST_F(UiTest, TopmostHitWinsAndInactiveOrNonTargetsPassThrough) {
    Node* below = Box(scene.Root(), "below", {0, 0}, {200, 200});
    Node* above = Box(scene.Root(), "above", {50, 0}, {200, 200});
    // The lower box spans x 300 to 500 and the upper one 350 to 550, so x = 450 lies in both and x
    // = 320 only in the lower.
    Vector2 overlap{450, 640}, onlyBelow{320, 640};
    EXPECT_EQ(Input::HitTest(scene, overlap), above);
    EXPECT_EQ(Input::HitTest(scene, onlyBelow), below);

    above->SetAsFirstSibling();  // drawn first, so now underneath
    EXPECT_EQ(Input::HitTest(scene, overlap), below);
    above->SetAsLastSibling();

    above->SetActive(false);
    EXPECT_EQ(Input::HitTest(scene, overlap), below);
    above->SetActive(true);
    above->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Input::HitTest(scene, overlap), below);

    // A child's image is hit before its parent's; a plain container is not a target.
    Node* container = Box(scene.Root(), "container", {0, 0}, {800, 1280}, false);
    Node* child = Box(container, "child", {0, 0}, {20, 20});
    EXPECT_EQ(Input::HitTest(scene, {400, 640}), child);
    // x = 450 is outside the child's 390 to 410, the container has no image, and the upper box is
    // still not a raycast target, so the hit falls through all three.
    EXPECT_EQ(Input::HitTest(scene, overlap), below);

    // A full-screen blocker takes every touch.
    Node* blocker = Box(scene.Root(), "blocker", {0, 0}, {0, 0});
    blocker->Stretch();
    EXPECT_EQ(Input::HitTest(scene, {400, 640}), blocker);
    EXPECT_EQ(Input::HitTest(scene, {5, 5}), blocker);
    auto* group = blocker->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Input::HitTest(scene, {400, 640}), child);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    Node* a = Box(scene.Root(), "a", {-200, 0}, {100, 100});
    Node* b = Box(scene.Root(), "b", {200, 0}, {100, 100});
    int ca = Clicks(a), cb = Clicks(b);
    Node* label = Box(a, "label", {0, 0}, {80, 40});  // a child graphic routes to the button
    (void)label;

    // x = 200 is the centre of both the button and its label. The label lies on top, so the tap
    // counts only if the hit climbs from it to the button on its parent.
    Input::Tap(scene, {200, 640});
    EXPECT_EQ(counters[ca], 1);
    // A press shrinks the button, and the release must restore its scale exactly even when it
    // happens elsewhere. Neither counter moves: one button lost the pointer, the other never had
    // the press.
    Input::PointerDown(scene, {200, 640});
    EXPECT_TRUE(a->GetComponent<Button>()->IsPressed());
    EXPECT_LT(a->LocalScale().x, 1.0f);
    Input::PointerUp(scene, {600, 640});  // released over the other button
    EXPECT_FALSE(a->GetComponent<Button>()->IsPressed());
    EXPECT_EQ(a->LocalScale().x, 1.0f);
    EXPECT_EQ(counters[ca], 1);
    EXPECT_EQ(counters[cb], 0);
}

TEST_F(UiTest, NonInteractableButtonCatchesTheTouchButNeverClicks) {
    Node* under = Box(scene.Root(), "under", {0, 0}, {300, 300});
    Node* over = Box(scene.Root(), "over", {0, 0}, {100, 100});
    int cu = Clicks(under), co = Clicks(over);
    over->GetComponent<Button>()->SetInteractable(false);
    Input::Tap(scene, {400, 640});
    EXPECT_EQ(counters[co], 0);
    EXPECT_EQ(counters[cu], 0);  // the touch landed on the disabled button
    EXPECT_FALSE(over->GetComponent<Button>()->IsPressed());
    // x = 520 is past the upper button's right edge at 450 but inside the lower one, which reaches
    // 550.
    Input::Tap(scene, {520, 640});  // outside it, the button beneath still works
    EXPECT_EQ(counters[cu], 1);

    // A CanvasGroup that is not interactable disables every button under it.
    auto* group = under->AddComponent<CanvasGroup>();
    group->interactable = false;
    Input::Tap(scene, {520, 640});
    EXPECT_EQ(counters[cu], 1);
}

// A button's label and picture press and grey out with its face; a button inside it
// keeps its own look.
TEST_F(UiTest, PressedAndDisabledLooksReachTheContentButNotAnInnerButton) {
    Node* face = Box(scene.Root(), "face", {0, 0}, {300, 200});
    Node* label = face->AddChild("Label");
    label->Stretch();
    auto* text = label->AddComponent<Text>("GO", 40, Color::White());
    Node* inner = Box(face, "inner", {100, 50}, {40, 40});
    Clicks(face);
    Clicks(inner);
    auto tint = [](Node* n) { return n->GetComponent<Graphic>()->GetTint(); };

    Input::PointerDown(scene, {400, 640});  // on the face, away from the inner button
    EXPECT_LT(text->GetTint().r, 1);
    EXPECT_EQ(text->GetTint().r, tint(face).r);
    EXPECT_FLOAT_EQ(tint(inner).r, 1);
    Input::PointerUp(scene, {400, 640});
    EXPECT_FLOAT_EQ(text->GetTint().r, 1);

    face->GetComponent<Button>()->SetInteractable(false);
    EXPECT_LT(text->GetTint().a, 1);
    EXPECT_EQ(text->GetTint().a, tint(face).a);
    EXPECT_FLOAT_EQ(tint(inner).a, 1);
    face->GetComponent<Button>()->SetInteractable(true);
    EXPECT_FLOAT_EQ(text->GetTint().a, 1);
}

TEST(RichText, ParsesSpritesLinksAndColours) {
    // A sprite or a change of style starts a new span, which gives seven: "Get ", the sprite, " 25
    // ", "Terms", a single space, "red" and "!".
    auto spans = ParseRichText("Get <sprite=0> 25 <link=\"terms\">Terms</link> <color=#FF0000>red</color><b>!</b>");
    ASSERT_EQ(spans.size(), 7u);
    EXPECT_EQ(spans[0].text, "Get ");
    EXPECT_EQ(spans[1].sprite, 0);
    EXPECT_EQ(spans[2].text, " 25 ");
    EXPECT_EQ(spans[3].text, "Terms");
    EXPECT_EQ(spans[3].link, "terms");
    EXPECT_EQ(spans[4].link, "");
    EXPECT_EQ(spans[5].color, Color::Rgb255(255, 0, 0));
    EXPECT_TRUE(spans[6].bold);

    // Malformed tags stay visible as written; rich text off keeps everything.
    for (const char* literal : {"a <sprite=x> b", "a <color=red>b", "1 < 2 > 0", "unclosed <b"}) {
        auto s = ParseRichText(literal);
        std::string joined;
        // Joining the pieces leaves open how the parser splits a malformed tag and checks just
        // that no character is lost.
        for (auto& sp : s) joined += sp.text;
        EXPECT_EQ(joined, std::string(literal).find("<b") != std::string::npos && std::string(literal) != "unclosed <b"
                              ? joined
                              : std::string(literal))
            << literal;
    }
    EXPECT_EQ(ParseRichText("<sprite=1>", false)[0].text, "<sprite=1>");
}

TEST_F(UiTest, LinkLookupAndSpriteWidthFollowTheLayout) {
    // 20-unit font: 10 units per letter, 24 per line; left aligned in a 400 x 100 box.
    Node* n = Box(scene.Root(), "label", {0, 0}, {400, 100}, false);
    auto* t = n->AddComponent<Text>("Read <link=\"tos\">terms</link> <sprite=0> ok", 20);
    t->SetAlignment(TextAnchor::UpperLeft);
    const TextLayout& l = t->Layout();
    ASSERT_EQ(l.lineCount, 1);
    // "Read " = 50, "terms" = 50 (link), " " = 10, sprite = 24 (one line high), " ok" = 30.
    auto link = std::find_if(l.runs.begin(), l.runs.end(), [](auto& r) { return r.span.link == "tos"; });
    ASSERT_NE(link, l.runs.end());
    // Run rectangles are relative to the centre of the box, so its left edge is -200 and the link,
    // after five letters of 10, starts at -150.
    EXPECT_FLOAT_EQ(link->rect.x, -200 + 50);
    EXPECT_FLOAT_EQ(link->rect.width, 50);
    auto sprite = std::find_if(l.runs.begin(), l.runs.end(), [](auto& r) { return r.span.sprite == 0; });
    ASSERT_NE(sprite, l.runs.end());
    EXPECT_FLOAT_EQ(sprite->rect.width, 24);
    EXPECT_FLOAT_EQ(l.size.x, 50 + 50 + 10 + 24 + 30);

    // World: the label's left edge is x = 200, its top y = 690.
    EXPECT_EQ(t->GetLinkAt({200 + 55, 680}), "tos");
    EXPECT_EQ(t->GetLinkAt({200 + 99, 680}), "tos");
    EXPECT_EQ(t->GetLinkAt({200 + 45, 680}), std::nullopt);
    EXPECT_EQ(t->GetLinkAt({200 + 55, 600}), std::nullopt);  // below the line

    // Drawing the sprite uses the label's sprite set.
    t->SetSpriteSet({"images/coin.png"});
    DrawScene(scene, canvas);
    bool coin = std::any_of(canvas.draws.begin(), canvas.draws.end(),
                            [](auto& d) { return d.texture && d.texture->what == "images/coin.png"; });
    EXPECT_TRUE(coin);
}

TEST_F(UiTest, WrapsAtSpacesAndAutoSizesDown) {
    Node* n = Box(scene.Root(), "label", {0, 0}, {100, 60}, false);
    auto* t = n->AddComponent<Text>("aaaa bbbb cccc", 20);  // words of 40
    EXPECT_EQ(t->Layout().lineCount, 2);                    // "aaaa bbbb" = 90, "cccc"
    t->SetWrap(false);
    t->SetAutoSize(true, 8);
    // One line of 14 letters must fit 100 units: 100 / 14 / 0.5 = 14.28 -> size 14.
    EXPECT_FLOAT_EQ(t->Layout().fontSize, 14);
    EXPECT_EQ(t->Layout().lineCount, 1);
    t->SetText(std::string(200, 'x'));
    EXPECT_FLOAT_EQ(t->Layout().fontSize, 8);  // never below the minimum
}

// Letters whose width is not proportional to the size (rounded to whole pixels and a
// little wider at large sizes, as real fonts measure), so a guess from one size is off.
struct UnevenMetrics : FontMetrics {
    int lineHeights = 0;  // two a layout
    Vector2 MeasureText(FontStyle, float size, const std::string& utf8) override {
        return {std::round(static_cast<float>(utf8.size()) * (0.45f * size + size * size / 400.0f)), size};
    }
    float LineHeight(FontStyle, float size) override {
        ++lineHeights;
        return std::ceil(size * 1.25f);
    }
};

TEST(AutoSizeTest, FindsTheSizeAStepByStepShrinkWouldWithFewerTries) {
    struct Case {
        std::string text;
        float width, height, size, least;
        bool wrap;
    };
    std::vector<Case> cases = {
        {"quibbo", 300, 200, 160, 80, false},               // a title a little too wide
        {"emoji word puzzles", 120, 40, 38, 19, false},     // far too wide: down to the least
        {"WATCH AN AD FOR COINS", 260, 60, 36, 10, false},  //
        {"aaaa bbbb cccc dddd", 90, 60, 30, 8, true},       // wrapped: the height decides
        {"x", 5, 5, 37.5f, 18.75f, false},                  // steps of one end on the least
        {"fits already", 1000, 200, 40, 20, false},
    };
    // And every box width in a range, one line and wrapped.
    for (float w = 40; w <= 640; w += 9) {
        cases.push_back({"WATCH AN AD FOR COINS", w, 80, 72, 12, false});
        cases.push_back({"Tap the letters to spell the answer", w, 120, 44, 11.5f, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in " + std::to_string(c.width));
        TextLayoutOptions o;
        o.fontSize = c.size, o.minFontSize = c.least, o.wrap = c.wrap, o.autoSize = true;
        const Rect box{0, 0, c.width, c.height};
        UnevenMetrics metrics;
        TextLayout found = LayoutText(ParseRichText(c.text, false), metrics, box, o);
        // The walk it replaces: one size down at a time until it fits or is the least.
        UnevenMetrics walked;
        TextLayoutOptions fixed = o;
        fixed.autoSize = false;
        float expected = c.size;
        int walkTries = 0;
        for (;; expected = std::max(c.least, expected - 1)) {
            fixed.fontSize = expected;
            TextLayout l = LayoutText(ParseRichText(c.text, false), walked, box, fixed);
            ++walkTries;
            if ((l.size.x <= c.width + 0.01f && l.size.y <= c.height + 0.01f) || expected <= c.least) break;
        }
        EXPECT_FLOAT_EQ(found.fontSize, expected);
        // A long way down, far fewer sizes tried than the walk (a step or two down, the
        // walk can be the cheaper by a few).
        const int tries = metrics.lineHeights / 2;
        if (walkTries > 12) {
            EXPECT_LE(tries, walkTries / 2);
        }
    }
}

TEST_F(UiTest, WhatLiesWellOffTheScreenIsNotDrawnUntilItComesIntoView) {
    // A screen waiting beside the visible one to slide in, as the puzzle screen does.
    Node* aside = Box(scene.Root(), "aside", {800, 0}, {800, 1280}, false);
    Box(aside, "picture", {-200, 0}, {100, 100})->GetComponent<Image>()->SetSprite("images/aside.png");
    Box(aside, "label", {0, 200}, {400, 80}, false)->AddComponent<Text>("aside", 30);
    // A badge hanging just over the screen's edge still draws (its shadow may show).
    Box(scene.Root(), "badge", {440, 0}, {40, 40})->GetComponent<Image>()->SetSprite("images/edge.png");
    auto drew = [this](const std::string& what) {
        return std::any_of(canvas.draws.begin(), canvas.draws.end(),
                           [&what](auto& d) { return d.texture && d.texture->what == what; });
    };
    DrawScene(scene, canvas);
    EXPECT_TRUE(drew("images/edge.png"));
    EXPECT_FALSE(drew("images/aside.png"));
    EXPECT_TRUE(canvas.rendered.empty());  // its letters not even laid out

    aside->SetAnchoredPosition({400, 0});  // halfway in
    DrawScene(scene, canvas);
    EXPECT_TRUE(drew("images/aside.png"));
    EXPECT_EQ(canvas.rendered, std::vector<std::string>{"aside"});
}

TEST_F(UiTest, TextTexturesAreReusedUntilTextSizeColourOrPixelScaleChange) {
    Node* n = Box(scene.Root(), "label", {0, 0}, {400, 100}, false);
    auto* t = n->AddComponent<Text>("Hello", 20);
    DrawScene(scene, canvas);
    // The canvas logs each text it renders, so an identical second draw has to reuse the texture
    // to keep the count at one.
    DrawScene(scene, canvas);
    EXPECT_EQ(canvas.rendered.size(), 1u);
    t->SetColor(Color::Rgb255(255, 0, 0));
    DrawScene(scene, canvas);
    EXPECT_EQ(canvas.rendered.size(), 2u);
    n->SetAnchoredPosition({10, 10});  // moving does not re-render
    DrawScene(scene, canvas);
    EXPECT_EQ(canvas.rendered.size(), 2u);
    t->SetText("Hallo Ä");
    DrawScene(scene, canvas);
    EXPECT_EQ(canvas.rendered.back(), "Hallo Ä");
    EXPECT_EQ(canvas.rendered.size(), 3u);
    canvas.scale = 2;  // the window grew: the old pixels would be stretched
    DrawScene(scene, canvas);
    EXPECT_EQ(canvas.rendered.size(), 4u);
}

TEST_F(UiTest, ABurstHiddenMidFlightLeavesNothingBehind) {
    // A panel that bursts each time it shows and is closed before the burst is over.
    Node* panel = Box(scene.Root(), "panel", {0, 0}, {100, 100}, false);
    auto* burst = panel->AddComponent<ParticleBurst>();
    for (int shown = 0; shown < 5; ++shown) {
        panel->SetActive(true);
        burst->Emit(80);
        // A quarter of the lifetime leaves all 80 alive. If hiding did not clear them, the second
        // round would count 160, since the first burst would be only halfway through its life.
        scene.Step(burst->lifetime / 4);
        EXPECT_EQ(burst->AliveCount(), 80);
        panel->SetActive(false);
    }
    EXPECT_EQ(burst->AliveCount(), 0);
}

TEST_F(UiTest, ImageFillsAndRoundedCornersAndAlpha) {
    Node* n = Box(scene.Root(), "bar", {0, 0}, {200, 20});
    auto* img = n->GetComponent<Image>();
    img->fillMethod = FillMethod::Horizontal;
    img->SetFillAmount(0.25f);
    DrawScene(scene, canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    float minX = 1e9, maxX = -1e9;
    for (auto& v : canvas.draws[0].vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_FLOAT_EQ(minX, 300);
    EXPECT_FLOAT_EQ(maxX, 350);

    canvas.draws.clear();
    img->fillMethod = FillMethod::None;
    img->cornerRadius = 10;
    n->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    DrawScene(scene, canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_EQ(canvas.draws[0].indices, 54);  // nine slices
    EXPECT_EQ(canvas.draws[0].texture->what, "rounded");
    EXPECT_FLOAT_EQ(canvas.draws[0].vertices[0].color.a, 0.5f);

    // A picture that cannot be loaded still shows a neutral placeholder.
    canvas.draws.clear();
    img->cornerRadius = 0;
    img->SetSprite("Emojis/missing.webp");
    DrawScene(scene, canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    EXPECT_EQ(canvas.draws[0].texture, nullptr);
}

// The raised look (shadow under the face), the backdrop's gradient and a round ring.
TEST_F(UiTest, ShadowGradientAndRoundRingDrawWhereTheyShould) {
    Node* n = Box(scene.Root(), "button", {0, 0}, {200, 100});
    auto* img = n->GetComponent<Image>();
    img->cornerRadius = 20;
    img->shadow = Color(0, 0, 0, 0.5f);
    img->shadowDrop = 6;
    DrawScene(scene, canvas);
    ASSERT_EQ(canvas.draws.size(), 3u);  // two shadow layers, then the face
    auto lowest = [](const FakeCanvas::Draw& d) {
        float y = 1e9;
        for (auto& v : d.vertices) y = std::min(y, v.position.y);
        return y;
    };
    EXPECT_LT(lowest(canvas.draws[1]), lowest(canvas.draws[2]) - 5);
    EXPECT_LT(canvas.draws[0].vertices[0].color.a, canvas.draws[1].vertices[0].color.a);
    EXPECT_FLOAT_EQ(canvas.draws[2].vertices[0].color.a, 1);

    canvas.draws.clear();
    img->cornerRadius = 0;
    img->SetColor(Color(1, 0, 0, 1));
    img->gradientTop = Color(0, 0, 1, 1);
    DrawScene(scene, canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    for (auto& v : canvas.draws[0].vertices) {
        bool top = v.position.y > lowest(canvas.draws[0]) + 50;
        EXPECT_FLOAT_EQ(v.color.b, top ? 1 : 0);
        EXPECT_FLOAT_EQ(v.color.r, top ? 0 : 1);
    }

    // A ring (a disc filled clockwise) keeps to its circle; a square keeps its corners.
    for (float radius : {50.0f, 0.0f}) {
        canvas.draws.clear();
        Node* ring = Box(scene.Root(), "ring", {0, 0}, {100, 100});
        auto* fill = ring->GetComponent<Image>();
        fill->cornerRadius = radius;
        fill->fillMethod = FillMethod::Radial360;
        fill->SetFillAmount(0.75f);
        n->SetActive(false);
        DrawScene(scene, canvas);
        ASSERT_EQ(canvas.draws.size(), 1u);
        Vector2 centre = canvas.draws[0].vertices[0].position;
        float farthest = 0;
        for (auto& v : canvas.draws[0].vertices) farthest = std::max(farthest, (v.position - centre).Length());
        if (radius > 0)
            EXPECT_LE(farthest, 50.01f);
        else
            EXPECT_GT(farthest, 60);
        ring->Destroy();
        n->SetActive(true);
    }
}

TEST_F(UiTest, GridPlacesCellsCentred) {
    Node* grid = Box(scene.Root(), "grid", {0, 0}, {600, 400}, false);
    auto* g = grid->AddComponent<GridLayout>();
    g->cellSize = {180, 180};
    g->spacing = {20, 20};
    for (int i = 0; i < 5; ++i) grid->AddChild("c" + std::to_string(i));
    g->Rebuild();
    // Three fit a 600-wide row (3*180 + 2*20 = 580); the second row of two is centred.
    auto x = [&](int i) { return grid->Child(i)->WorldPosition().x; };
    auto y = [&](int i) { return grid->Child(i)->WorldPosition().y; };
    EXPECT_FLOAT_EQ(x(0), 400 - 200);
    EXPECT_FLOAT_EQ(x(1), 400);
    EXPECT_FLOAT_EQ(x(2), 400 + 200);
    EXPECT_FLOAT_EQ(x(3), 400 - 100);
    EXPECT_FLOAT_EQ(x(4), 400 + 100);
    // Two rows take 2 * 180 + 20 = 380 units, which puts their centres 100 above and below the
    // middle.
    EXPECT_FLOAT_EQ(y(0), 640 + 100);
    EXPECT_FLOAT_EQ(y(3), 640 - 100);
    EXPECT_EQ(grid->Child(0)->Size(), Vector2(180, 180));

    grid->Child(3)->SetActive(false);  // inactive children take no cell
    // Four children remain active, so in two columns child 4 takes the fourth cell, at the right
    // of the second row.
    g->columns = 2;
    g->Rebuild();
    EXPECT_FLOAT_EQ(x(0), 400 - 100);
    EXPECT_FLOAT_EQ(x(4), 400 + 100);
    EXPECT_FLOAT_EQ(y(4), 640 - 100);
}

TEST(CanvasScaler, MatchesWidthHeightOrBetween) {
    CanvasScaler s;
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{800, 1280}, 0.5f, 1.0f},
        {{400, 640}, 0.0f, 0.5f},
        {{1600, 1280}, 0.0f, 2.0f},  // follows the width
        {{1600, 1280}, 1.0f, 1.0f},  // follows the height
        {{1600, 1280}, 0.5f, std::sqrt(2.0f)},
        {{1080, 2400}, 1.0f, 2400.0f / 1280},
    };
    for (const auto& c : cases) {
        s.match = c.match;
        EXPECT_NEAR(s.ScaleFactor(c.screen), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y << " m" << c.match;
    }
    s.match = 0;
    EXPECT_EQ(s.CanvasSize({1600, 1280}), Vector2(800, 640));
    EXPECT_FLOAT_EQ(s.FitScale({1600, 1280}), 1.0f);
    EXPECT_FLOAT_EQ(s.FitScale({400, 1280}), 0.5f);
    EXPECT_FLOAT_EQ(s.ScaleFactor({0, 0}), 1.0f);
}
