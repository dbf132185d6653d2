/*
 * Reads the argument list from left to right into an Options value, checking numbers, times and
 * sizes as they come. The first bad argument stops the reading and leaves one line in error, so
 * callers must look at error before using the options. Whether the options make sense together is
 * not checked here. The help text is a separate, fixed string.
 */
#include "app/options.h"

#include <charconv>

#include "engine/platform/clock.h"

namespace app {

namespace {
// The whole string must be the number: "12x" stops at the x and is refused, as are an empty
// string, a leading space or plus sign, and a value too large for T. An unsigned T also refuses
// "-1".
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}
}  // namespace

// A repeated option overwrites the earlier one, so "--seed 1 --seed 2" leaves 2.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It is taken whatever it looks like: after --data-dir, even "--headless" becomes the
        // folder's name.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--sample")
            o.sample = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--config") {
            if (!value(o.configFile)) return r;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return r;
        } else if (a == "--now") {
            if (!value(v)) return r;
            auto t = engine::ParseLocalIso(v);
            if (!t) {
                r.error = "bad --now \"" + v + "\" (expected \"YYYY-MM-DD HH:MM:SS\")";
                return r;
            }
            // Set only when the option is given and valid; an empty optional tells the caller that
            // there was none. The seed and the autoplay count work alike.
            o.now = *t;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                r.error = "bad --seed \"" + v + "\" (expected a whole number)";
                return r;
            }
            o.seed = s;
        } else if (a == "--autoplay") {
            if (!value(v)) return r;
            int n = 0;
            // 0 is allowed; only negative counts and text that is not a whole number are refused.
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "bad --autoplay \"" + v + "\" (expected a count of puzzles)";
                return r;
            }
            o.autoplay = n;
        } else if (a == "--window") {
            if (!value(v)) return r;
            // Splits at the first x: "720x1560" has it at index 3, giving "720" and "1560". A
            // second x stays in the height and makes it fail.
            const size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 100 || h < 100 || w > 8192 || h > 8192) {
                r.error = "bad --window \"" + v + "\" (expected WIDTHxHEIGHT, e.g. 720x1560, each 100 to 8192)";
                return r;
            }
            o.windowWidth = w;
            o.windowHeight = h;
            // Lets the caller tell a requested 800x1280 from the same numbers left as defaults.
            o.windowGiven = true;
        } else {
            // Words without dashes end here too, as no option takes a loose argument.
            r.error = "unknown option " + a + " (see --help)";
            return r;
        }
    }
    return r;
}

// Kept by hand: an option added to the parser, or a changed limit or default, has to be entered
// here as well.
std::string HelpText() {
    return R"(usage: quibbo [options]

  --data-dir DIR         persistent data directory (records, preferences, logs)
  --assets DIR           asset directory (default: assets next to the program)
  --config FILE          deployment configuration (JSON)
  --headless             no window and no audio; frames run as fast as they are stepped
  --now "YYYY-MM-DD HH:MM:SS"
                         the local clock starts at this time
  --seed N               seed for every random source
  --script FILE          run a script: wait SECONDS, waitfor NODE-PATH, tap NODE-PATH, key NAME,
                         type TEXT, screenshot FILE.png, dump, nodes, window, quit
  --autoplay N           a bot solves N puzzles, then prints a JSON summary and exits
  --window WxH           size of the window and of headless screenshots in pixels
                         (headless default 800x1280); the layout follows any shape
  --sample               show the engine's sample scene instead of the game
  --version              print the version and exit
  --help                 this text

Exit status: 0 done, 1 the game could not start or a script or autoplay fell short,
2 a bad command line or script.
)";
}

}  // namespace app
