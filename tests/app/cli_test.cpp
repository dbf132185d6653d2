// The quibbo command line, run as a real process.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/options.h"
#include "app/script.h"
#include "quibbo_process.h"

namespace fs = std::filesystem;

namespace {

using app_test::Quibbo;
using CliTest = app_test::QuibboTest;

// The row start comes from pitch, since SDL may pad rows. Only BytesPerPixel bytes are copied, so
// a 24-bit picture reads as well as a 32-bit one, and px starts at zero to leave the unused byte
// clear. The caller must keep x and y inside the surface.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 px = 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&px, row, s->format->BytesPerPixel);
    SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Each channel may be off by up to 6, so an expected red of 230 accepts 224 to 236. Alpha is not
// compared.
void ExpectColour(SDL_Surface* s, int x, int y, int r, int g, int b) {
    SDL_Color c = PixelAt(s, x, y);
    EXPECT_NEAR(c.r, r, 6) << "at " << x << "," << y;
    EXPECT_NEAR(c.g, g, 6) << "at " << x << "," << y;
    EXPECT_NEAR(c.b, b, 6) << "at " << x << "," << y;
}

}  // namespace

TEST_F(CliTest, ScreenshotShowsTheSampleScene) {
    std::string png = (dir / "shot.png").string();
    std::string png2 = (dir / "shot2.png").string();
    // Both pictures come from one run, before and after the tap, so any difference between them
    // arose within that run. The wait of a second lets the tap take effect before the second
    // picture.
    auto r = Quibbo(
        Common() + "--sample --script '" +
        Script("wait 0.2\nscreenshot " + png + "\ntap Sample/SampleButton\nwait 1\nscreenshot " + png2 + "\nquit\n") +
        "'");
    ASSERT_EQ(r.status, 0) << r.out;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 1280);
    // Reference y is up, image rows go down: row = 1280 - y.
    ExpectColour(s, 200 - 50, 1280 - 900 - 50, 230, 57, 70);    // red tile, away from its letter
    // The tile's centre is at reference (400, 900). Going 50 left and 50 up gives column 350 and
    // row 1280 - 900 - 50 = 330, clear of the letter.
    ExpectColour(s, 400 - 50, 1280 - 900 - 50, 42, 157, 143);   // green
    ExpectColour(s, 600 - 50, 1280 - 900 - 50, 38, 84, 180);    // blue
    ExpectColour(s, 20, 20, 244, 241, 234);                     // background
    // Column 131, row 311 lies 69 from the tile's centre on both axes, in the corner that the
    // rounding cuts away. A square tile would show red here.
    ExpectColour(s, 200 - 69, 1280 - 900 - 69, 244, 241, 234);  // rounded corner stays background
    ExpectColour(s, 255, 1280 - 300, 249, 203, 3);              // button face
    // The tile's letter is white, drawn over the tile's centre region.
    bool white = false;
    // Searches rows 340 to 419 and columns 170 to 229. The break leaves only the inner loop, so
    // the outer condition also has to test white.
    for (int y = 1280 - 940; y < 1280 - 860 && !white; ++y)
        for (int x = 170; x < 230; ++x) {
            SDL_Color c = PixelAt(s, x, y);
            // Neither the tile's red (57 and 70 in green and blue) nor the background (234 in
            // blue) passes all three limits, so only the letter can.
            if (c.r > 240 && c.g > 240 && c.b > 240) {
                white = true;
                break;
            }
        }
    EXPECT_TRUE(white);
    SDL_FreeSurface(s);

    // After the tap the counter label reads "Taps: 1": its pixels changed.
    SDL_Surface* s2 = IMG_Load(png2.c_str());
    ASSERT_NE(s2, nullptr);
    // Loaded again because the first surface was freed above.
    s = IMG_Load(png.c_str());
    int changed = 0;
    for (int y = 1280 - 200; y < 1280 - 140; ++y)
        for (int x = 300; x < 500; ++x) {
            SDL_Color a = PixelAt(s, x, y), b = PixelAt(s2, x, y);
            // The comparisons join into one bool, so a pixel adds 1 however many of its channels
            // differ. The area holds 200 x 60 = 12000 pixels, of which more than 20 must change.
            changed += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(changed, 20);
    SDL_FreeSurface(s);
    SDL_FreeSurface(s2);

    // --window sets the screenshot's size too.
    r = Quibbo(Common() + "--sample --window 720x1560 --script '" + Script("screenshot " + png + "\nquit\n") + "'");
    // The run writes over the first picture. Had it written nothing, the old 800 x 1280 file would
    // still be there and fail the size checks below.
    ASSERT_EQ(r.status, 0) << r.out;
    s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1560);
    SDL_FreeSurface(s);
}

TEST_F(CliTest, BadArgumentsAndScriptLinesEndWithOneLineAndNonZero) {
    struct Case {
        std::string args;
        std::string mentions;
    };
    // The second text is what the message must quote: the value at fault, or the option itself
    // when it is unknown or has no value.
    const Case cases[] = {
        {"--frobnicate", "--frobnicate"},
        {"--seed", "--seed"},
        {"--seed abc", "abc"},
        {"--now \"22/12/2026\"", "22/12/2026"},
        {"--autoplay -3", "-3"},
        {"--window 720", "720"},
        {"--window 0x1280", "0x1280"},
        {"--window 10x99999", "10x99999"},
    };
    for (const auto& c : cases) {
        auto r = Quibbo(Common() + c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << r.out;
        // Exactly one newline: the message is a complete line with nothing after it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
    auto r = Quibbo(Common() + "--sample --script '" + Script("wait 0.1\n\n# note\nfly away\n") + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("script line 4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fly away"), std::string::npos) << r.out;

    // This line parses, since any path is accepted there. It fails only when the tap looks for the
    // node.
    r = Quibbo(Common() + "--sample --script '" + Script("tap Sample/Nowhere\n") + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("Sample/Nowhere"), std::string::npos) << r.out;

    // Waiting for a node that never shows gives up with its line.
    r = Quibbo(Common() + "--sample --script '" + Script("waitfor Sample\nwaitfor Sample/Never\n") + "'");
    // The first waitfor finds Sample and passes, so the line reported is the second.
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("script line 2"), std::string::npos) << r.out;

    r = Quibbo("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--autoplay"), std::string::npos);
}

// ParseScript gives either all the commands or an error with no commands, so a script with a bad
// line never runs in part.
TEST(Script, ParsesEveryCommandAndRejectsBadLines) {
    // The input mixes a \r\n ending, leading blanks and a letter outside ASCII. None of these may
    // end up in, or damage, the arguments checked below.
    auto ok = app::ParseScript("wait 1.5\r\n  tap A/B[2]/C\nkey Escape\ntype ÄPFEL\nscreenshot x.png\ndump\nquit\n");
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.commands.size(), 7u);
    EXPECT_DOUBLE_EQ(ok.commands[0].seconds, 1.5);
    EXPECT_EQ(ok.commands[1].arg, "A/B[2]/C");
    EXPECT_EQ(ok.commands[3].arg, "ÄPFEL");
    EXPECT_EQ(ok.commands[6].kind, app::ScriptCommand::Quit);

    auto listed = app::ParseScript("nodes\nwindow\n");
    ASSERT_EQ(listed.commands.size(), 2u) << listed.error;
    EXPECT_EQ(listed.commands[0].kind, app::ScriptCommand::Nodes);
    EXPECT_EQ(listed.commands[1].kind, app::ScriptCommand::Window);
    // Covers missing arguments, waits that are no usable number, arguments to commands that take
    // none, and an unknown command. The good "wait 1" in front makes each bad line the second, and
    // even that good command must not be returned.
    for (const char* bad : {"wait", "wait soon", "wait -1", "wait nan", "tap", "waitfor", "dump now", "nodes all",
                            "window 2", "jump 3"}) {
        auto r = app::ParseScript(std::string("wait 1\n") + bad + "\n");
        EXPECT_NE(r.error.find("script line 2"), std::string::npos) << bad << ": " << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
    // A key name of half a megabyte names no key: refused at once, and quoted short.
    auto huge = app::ParseScript("key " + std::string(500 * 1024, 'x') + "\n");
    // 500 * 1024 is the 512000 bytes named in the message. The limit of 400 characters proves that
    // the key is not quoted whole, and the failure text here is cut for the same reason.
    EXPECT_NE(huge.error.find("key names no key (512000 bytes"), std::string::npos) << huge.error.substr(0, 300);
    EXPECT_LT(huge.error.size(), 400u);
    EXPECT_TRUE(huge.commands.empty());
}

TEST(Options, ParsesValues) {
    auto r =
        app::ParseOptions({"--headless", "--data-dir", "d", "--seed", "7", "--now", "2026-12-22 19:05:09", "--autoplay",
                           "12", "--script", "s.txt", "--assets", "a", "--config", "c.json", "--window", "720x1560"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.seed, 7u);
    // Checks only that a time was read, not which moment it stands for.
    EXPECT_TRUE(r.options.now.has_value());
    EXPECT_EQ(r.options.autoplay, 12);
    EXPECT_EQ(r.options.scriptFile, "s.txt");
    EXPECT_EQ(r.options.assetsDir, "a");
    EXPECT_EQ(r.options.configFile, "c.json");
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1560);
    // With no arguments the size falls back to 800 x 1280, the reference size the screenshot test
    // relies on.
    EXPECT_EQ(app::ParseOptions({}).options.windowWidth, 800);
    EXPECT_EQ(app::ParseOptions({}).options.windowHeight, 1280);
}

TEST_F(CliTest, NodesListsWhatToTapAndATapOnAnInactiveOrHiddenNodeFailsAtItsLine) {
    auto r = Quibbo(Common() + "--seed 1 --script '" +
                    Script("wait 1\ntap WelcomeScene/PlayButton\nwait 1\nnodes\nquit\n") + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    // The newline in front ties the path to the start of a line, so it cannot match the tail of a
    // longer path. The last word says whether the node takes a tap.
    EXPECT_NE(r.out.find("\nGameScene/TopPanel/BackButton 22 1176 96 88 tap\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nGameScene/PlayPanel/TrayPanel/LetterTile[19] "), std::string::npos);
    // The welcome screen slid out to the left: still active, but nothing there takes a tap.
    const size_t welcome = r.out.find("\nWelcomeScene/PlayButton ");
    ASSERT_NE(welcome, std::string::npos) << r.out;
    // welcome is the position of the newline before the entry. The search for the end starts one
    // further on, or it would find that same newline again.
    const std::string line = r.out.substr(welcome + 1, r.out.find('\n', welcome + 1) - welcome - 1);
    EXPECT_TRUE(line.ends_with(" -")) << line;

    struct Case {
        const char* tap;
        const char* why;
    };
    const Case cases[] = {
        {"GameScene/PlayPanel/SolvedButtons/ContinueButton", "script line 4: node is not active"},
        {"WelcomeScene/PlayButton", "script line 4: node is off the screen"},
        {"GameScene/Nowhere", "script line 4: no node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        auto bad =
            Quibbo(Common() + "--seed 1 --script '" +
                   Script(std::string("wait 1\ntap WelcomeScene/PlayButton\nwait 1\ntap ") + c.tap + "\nquit\n") + "'");
        EXPECT_NE(bad.status, 0);
        EXPECT_NE(bad.out.find(c.why), std::string::npos) << bad.out;
    }
}

// Without a display the game does not sit in a window that draws nowhere: one line says
// so and how to play headless, and it ends with status 1; with no runtime folder either
// that line is all it prints. Headless needs no display.
TEST_F(CliTest, WithoutADisplayTheGameSaysSoAndExitsOne) {
    struct Case {
        const char* name;
        std::string env;
        std::string args;
        int status;
        bool told;
    };
    // The window cases spell out their arguments instead of using Common(), which serves the
    // headless case.
    const std::string window = "--data-dir '" + (dir / "data").string() + "' --seed 1";
    const Case cases[] = {
        {"a window", "", window, 1, true},
        {"a window, no runtime folder", "-u XDG_RUNTIME_DIR", window, 1, true},
        {"headless", "", Common() + "--script '" + Script("wait 0.5\nquit\n") + "'", 0, false},
    };
    const std::string line = "quibbo: no display to open the window on";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // env removes the display variables even if the test itself runs on a desktop, and c.env
        // sits where env still reads options, so it can remove one more. timeout turns a hanging
        // game into a wrong status instead of a stuck test, and 2>&1 puts both streams into out.
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + c.env +
                                " SDL_AUDIODRIVER=dummy timeout 60 '" + QUIBBO_EXE + "' " + c.args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
        const int st = pclose(p);
        // WEXITSTATUS means something only after a normal exit, so this is checked first.
        ASSERT_TRUE(WIFEXITED(st)) << out;
        EXPECT_EQ(WEXITSTATUS(st), c.status) << out;
        EXPECT_EQ(out.find(line) != std::string::npos, c.told) << out;
        if (c.told) {
            EXPECT_NE(out.find("--headless plays without a window"), std::string::npos) << out;
        }
        // Only the case without a runtime folder sets env. rfind from position 0 matches only at
        // the very start, and with a single newline the hint about --headless must be on that same
        // line.
        if (!c.env.empty()) {
            EXPECT_EQ(out.rfind(line, 0), 0u) << out;
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        }
    }
}
