#pragma once
// The quibbo command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool sample = false;    // the engine's sample scene instead of the game
    std::string dataDir;    // empty: the platform's per-user folder
    std::string assetsDir;  // empty: next to the executable
    std::string configFile;
    std::optional<int64_t> now;  // epoch seconds of --now
    std::optional<uint64_t> seed;
    std::string scriptFile;
    std::optional<int> autoplay;
    // --window: the window's size (else the remembered one, or 450 x 720) and the
    // headless screen's (else 800 x 1280).
    int windowWidth = 800, windowHeight = 1280;
    bool windowGiven = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the bad argument; empty on success
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
