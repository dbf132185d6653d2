/*
 * Checks that a window's saved size, place and full-screen flag survive a trip through JSON, that
 * text without a usable size is refused, and that a restored state is adapted to the screens
 * present now.
 */
#include "engine/backend/sdl/window_state.h"

#include <gtest/gtest.h>

using engine::FitWindowState;
using engine::ParseWindowState;
using engine::ScreenRect;
using engine::WindowState;

TEST(WindowState, ReadsBackWhatItWrites) {
    // One state has a negative y and full screen set, the other has no place, so both the signed
    // and the absent coordinates must survive.
    for (const WindowState& s :
         {WindowState{520, 832, 40, -30, true}, WindowState{450, 720, std::nullopt, std::nullopt, false}}) {
        auto back = ParseWindowState(engine::WindowStateJson(s));
        // Stops the test here on an empty result, since the next line dereferences it.
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, s);
    }
}

TEST(WindowState, RefusesFilesWithoutAUsableSize) {
    // The size must be two positive whole numbers: a missing height, a quoted number, 520.5 and
    // 1e12 each refuse the whole text.
    for (const char* text : {"", "{\"width\":52", "[1,2]", "{\"width\":520}", "{\"width\":0,\"height\":800}",
                             "{\"width\":-5,\"height\":800}", "{\"width\":\"520\",\"height\":800}",
                             "{\"width\":1e12,\"height\":800}", "{\"width\":520.5,\"height\":800}"})
        EXPECT_FALSE(ParseWindowState(text)) << text;
    // A place with only one coordinate, or a full-screen flag of the wrong type, is dropped alone.
    auto s = ParseWindowState("{\"width\":520,\"height\":800,\"x\":10,\"fullscreen\":\"yes\"}");
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, (WindowState{520, 800, std::nullopt, std::nullopt, false}));
}

// A doubtful place is dropped while size and full screen stay. At x = 1650 a 500-wide window shows
// 270 units on a 1920-wide screen and keeps its place; at 1800 only 120 show, so it loses it.
TEST(WindowState, FitsTodaysScreens) {
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowState saved;
        std::vector<ScreenRect> screens;
        WindowState expected;
    } cases[] = {
        {"on the second screen", {500, 800, 2000, 100, false}, two, {500, 800, 2000, 100, false}},
        {"half off the right edge", {500, 800, 1650, 100, false}, {{0, 0, 1920, 1050}}, {500, 800, 1650, 100, false}},
        {"mostly off the right edge",
         {500, 800, 1800, 100, false},
         {{0, 0, 1920, 1050}},
         {500, 800, std::nullopt, std::nullopt, false}},
        {"title bar above the screen",
         {500, 800, 100, -200, false},
         two,
         {500, 800, std::nullopt, std::nullopt, false}},
        {"the second screen is gone",
         {500, 800, 2000, 100, true},
         {{0, 0, 1920, 1050}},
         {500, 800, std::nullopt, std::nullopt, true}},
        {"taller than any screen", {500, 3000, 10, 10, false}, two, {500, 1050, 10, 10, false}},
        {"below the minimum",
         {100, 100, std::nullopt, std::nullopt, false},
         two,
         {240, 384, std::nullopt, std::nullopt, false}},
        {"no screen known", {500, 800, 10, 10, false}, {}, {500, 800, std::nullopt, std::nullopt, false}},
    };
    // 240 and 384 are the least width and height, which is why the 100 x 100 case grows to them.
    for (const Case& c : cases) EXPECT_EQ(FitWindowState(c.saved, c.screens, 240, 384), c.expected) << c.what;
}
