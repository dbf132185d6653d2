// emoji_render: draws every picture named in the level files from the colour
// emoji font and stores each one as a square WebP under assets/Emojis.
//
//   emoji_render --levels assets/levels --font /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
//                --out assets/Emojis [--all]
//
// A picture name is a list of lowercase hex code points joined by "-"
// ("1f355", "2764-fe0f", "1f468-200d-1f373"), optionally ending in ".webp".
// Without --all only pictures that have no file yet are drawn; with --all every
// picture is drawn again and a file is only rewritten when its bytes change.

#include <SDL.h>
#include <SDL_ttf.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/text/utf8.h"

namespace fs = std::filesystem;

namespace {

// Both the width and the height of the stored square.
constexpr int kPictureSize = 128;    // the game draws pictures from 128x128 files
constexpr int kFontPointSize = 109;  // the font's only bitmap strike (136x128 glyphs)
constexpr float kWebpQuality = 90.0f;

// The three paths are required and all is optional; parse_args hands out a filled object or
// nothing.
struct Options {
    fs::path levels;
    fs::path font;
    fs::path out;
    bool all = false;
};

void usage() {
    std::cerr << "usage: emoji_render --levels <dir> --font <NotoColorEmoji.ttf> --out <dir> [--all]\n"
                 "  --levels  folder with the level files (*.json)\n"
                 "  --font    colour emoji font to draw with\n"
                 "  --out     folder that receives <name>.webp\n"
                 "  --all     draw every picture again, not only the missing ones\n";
}

// Returns nothing for a bad command line and also for a help request; main answers both with the
// usage text and exit code 2. When an option is repeated, the last value wins.
std::optional<Options> parse_args(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. Whatever follows is taken, even if it starts with dashes.
        auto value = [&](fs::path& into) {
            if (i + 1 >= argc) {
                std::cerr << "emoji_render: " << arg << " needs a value\n";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--levels") {
            if (!value(opt.levels)) return std::nullopt;
        } else if (arg == "--font") {
            if (!value(opt.font)) return std::nullopt;
        } else if (arg == "--out") {
            if (!value(opt.out)) return std::nullopt;
        } else if (arg == "--all") {
            opt.all = true;
        } else if (arg == "-h" || arg == "--help") {
            return std::nullopt;
        } else {
            std::cerr << "emoji_render: unknown argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
    // An empty path counts as not given, so an option followed by an empty argument ends here too.
    if (opt.levels.empty() || opt.font.empty() || opt.out.empty()) {
        std::cerr << "emoji_render: --levels, --font and --out are all required\n";
        return std::nullopt;
    }
    return opt;
}

// ---------------------------------------------------------------------------
// Picture names

// Turns "1f468-200d-1f373" (or "...webp") into code points; on failure returns
// nothing and says why in `why`.
std::optional<std::vector<char32_t>> parse_name(std::string_view name, std::string& why) {
    constexpr std::string_view ext = ".webp";
    // The name must be longer than the extension. A bare ".webp" is therefore left whole and fails
    // below at the dot, which is not a hex digit.
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
        name.remove_suffix(ext.size());
    }
    if (name.empty()) {
        why = "empty picture name";
        return std::nullopt;
    }
    std::vector<char32_t> cps;
    size_t start = 0;
    // The limit includes the end of the name so that a trailing dash is caught: "1f355-" gives
    // start 6, equal to its size, and an empty part. After a proper last part start is size + 1
    // and the loop ends.
    while (start <= name.size()) {
        size_t dash = name.find('-', start);
        if (dash == std::string_view::npos) dash = name.size();
        const std::string_view part = name.substr(start, dash - start);
        // Six digits are enough for the highest code point, 10ffff, and keep the sum below from
        // overflowing.
        if (part.empty() || part.size() > 6) {
            why = "each code point needs 1 to 6 hex digits";
            return std::nullopt;
        }
        char32_t cp = 0;
        for (char c : part) {
            int digit;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                // The name is also the file name, so accepting both cases would let one picture
                // have two files.
                why = "use lowercase hex digits";
                return std::nullopt;
            } else {
                why = std::string("'") + c + "' is not a hex digit";
                return std::nullopt;
            }
            // Shifts the digits read so far by one hex place: for "1f" cp goes from 1 to 1 * 16 +
            // 15 = 31.
            cp = cp * 16 + static_cast<char32_t>(digit);
        }
        // Refuses values above the Unicode range, surrogates, which are not characters on their
        // own, and zero, which would end the C string passed to the font library.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0) {
            why = "code point " + std::string(part) + " is not a valid character";
            return std::nullopt;
        }
        cps.push_back(cp);
        start = dash + 1;
    }
    return cps;
}

// Strips ".webp" so "1f355" and "1f355.webp" name the same file.
std::string base_name(std::string_view name) {
    constexpr std::string_view ext = ".webp";
    // Uses the same length rule as parse_name, so a bare ".webp" stays as it is and is reported
    // there.
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext) {
        name.remove_suffix(ext.size());
    }
    return std::string(name);
}

std::string to_utf8(const std::vector<char32_t>& cps) {
    // The view borrows the vector's memory, which is enough for the length of this call.
    return engine::EncodeUtf8(std::u32string_view(cps.data(), cps.size()));
}

// Joiners, variation selectors and tag letters steer how a sequence is drawn
// but have no picture of their own, so the font need not map them.
bool is_invisible_format(char32_t cp) {
    // In "2764-fe0f" the second code point passes here, so only 2764 has to be in the font.
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || (cp >= 0xE0020 && cp <= 0xE007F);
}

// ---------------------------------------------------------------------------
// Level files

// Where each picture is used, for messages: name -> "file.json: answer".
using PictureUses = std::map<std::string, std::string>;

// Reads every *.json in `dir`. Returns the number of files that could not be
// used; their problems are logged and the good entries are still collected.
int collect_pictures(const fs::path& dir, PictureUses& uses) {
    // Problems with single files or entries are counted and reading goes on, while a folder that
    // is missing or cannot be listed ends the work with a count of 1.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "emoji_render: levels folder " << dir << " does not exist\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    if (ec) {
        std::cerr << "emoji_render: cannot list " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory order is not fixed. Sorting makes the messages repeatable and decides which file
    // is named for a picture used in several.
    std::sort(files.begin(), files.end());
    // An empty folder is only reported; it does not count as a bad file.
    if (files.empty()) std::cerr << "emoji_render: no level files in " << dir << "\n";

    int bad_files = 0;
    for (const auto& file : files) {
        const std::string label = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        // With exceptions off a syntax error gives a discarded value. A file that cannot be opened
        // reads as empty and ends the same way.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            std::cerr << "emoji_render: " << label << ": not valid JSON, file ignored\n";
            ++bad_files;
            continue;
        }
        if (!doc.is_array()) {
            std::cerr << "emoji_render: " << label << ": expected a list of puzzles, file ignored\n";
            ++bad_files;
            continue;
        }
        // Remembers trouble for the file as a whole, so a file with five bad entries still adds
        // one to the count.
        bool file_ok = true;
        for (size_t i = 0; i < doc.size(); ++i) {
            const auto& puzzle = doc[i];
            const auto images = puzzle.is_object() ? puzzle.find("images") : puzzle.end();
            // The order matters: the iterator may be looked into only after it is known not to be
            // the end.
            if (!puzzle.is_object() || images == puzzle.end() || !images->is_array()) {
                std::cerr << "emoji_render: " << label << ": puzzle " << i << " has no \"images\" list, skipped\n";
                file_ok = false;
                continue;
            }
            // Stands in for the answer in messages when the puzzle has none or it is not a string,
            // for example "puzzle 3".
            std::string answer = "puzzle " + std::to_string(i);
            if (auto a = puzzle.find("answer"); a != puzzle.end() && a->is_string()) answer = a->get<std::string>();
            for (const auto& image : *images) {
                if (!image.is_string()) {
                    std::cerr << "emoji_render: " << label << ": \"" << answer
                              << "\" has a picture that is not a string, skipped\n";
                    file_ok = false;
                    continue;
                }
                // emplace keeps an entry that is already there, so a picture used many times is
                // drawn once and reported with its first use.
                uses.emplace(base_name(image.get<std::string>()), label + ": \"" + answer + "\"");
            }
        }
        if (!file_ok) ++bad_files;
    }
    return bad_files;
}

// ---------------------------------------------------------------------------
// Drawing

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // R, G, B, A bytes, row after row, no padding
};

// Draws `text` and returns it as tightly packed RGBA bytes.
std::optional<Rgba> draw(TTF_Font* font, const std::string& text, std::string& why) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!drawn) {
        why = std::string("font could not draw it: ") + TTF_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is what the
    // pixel code below and the WebP encoder expect.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    // The first surface is no longer needed whether or not the conversion worked, so it is freed
    // before the check.
    SDL_FreeSurface(drawn);
    if (!rgba) {
        why = std::string("pixel conversion failed: ") + SDL_GetError();
        return std::nullopt;
    }
    Rgba out;
    out.width = rgba->w;
    out.height = rgba->h;
    // The cast comes first so that the whole product is computed as size_t instead of int.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.height; ++y) {
        // A surface row may be longer than width * 4 bytes, so the source moves on by pitch and
        // the copy by the packed width.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + out.width * 4, out.pixels.begin() + static_cast<size_t>(y) * out.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// The upper left corner and the size in pixels; a box from visible_box is at least 1 by 1.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Smallest box holding every pixel that is not fully transparent.
std::optional<Box> visible_box(const Rgba& img) {
    // The bounds start inside out, so the first visible pixel sets all four, and an x1 still at -1
    // means that there was none.
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Reads the alpha byte, the fourth of a pixel: at x 2, y 1 in a picture 136 wide that
            // is (136 + 2) * 4 + 3 = 555.
            if (img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) return std::nullopt;
    // Both edges belong to the box, hence the + 1: columns 4 to 131 make a width of 128.
    return Box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Weights for shrinking `src_len` samples to `dst_len` by area averaging: each
// output sample takes the share of every input sample its span covers.
struct Tap {
    // Index of the input sample. The weights of one output sample add up to about 1, so brightness
    // is kept.
    int src;
    float weight;
};
// From 136 to 128 the step is 1.0625: output 0 takes sample 0 with 1 / 1.0625 = 0.941 and sample 1
// with 0.0625 / 1.0625 = 0.059. With equal lengths each output takes its own sample with weight 1,
// a plain copy. dst_len must not be zero.
std::vector<std::vector<Tap>> area_taps(int src_len, int dst_len) {
    std::vector<std::vector<Tap>> taps(dst_len);
    const double step = static_cast<double>(src_len) / dst_len;
    for (int d = 0; d < dst_len; ++d) {
        const double lo = d * step;
        const double hi = lo + step;
        // The check against src_len keeps a span whose end was rounded up from reaching past the
        // last sample.
        for (int s = static_cast<int>(std::floor(lo)); s < src_len && s < hi; ++s) {
            const double cover = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
            // Leaves out slivers that exist only through rounding.
            if (cover > 1e-9) taps[d].push_back({s, static_cast<float>(cover / step)});
        }
    }
    return taps;
}

// Cuts the visible part out of `img`, shrinks it only if it does not fit, and
// centres it on a transparent size x size square. Colours are averaged with
// premultiplied alpha so edges do not pick up dark fringes.
Rgba fit_square(const Rgba& img, const Box& box, int size) {
    // The 1.0 stops small pictures from being enlarged. A box of 136 by 128 on a square of 128
    // gets 128 / 136 = 0.941, so it becomes 128 by 120.
    const double scale = std::min({1.0, static_cast<double>(size) / box.w, static_cast<double>(size) / box.h});
    // The lower limit of 1 saves very thin pictures: 1 by 600 scales by 0.213, the width rounds to
    // 0, and area_taps would divide by it.
    const int dw = std::clamp(static_cast<int>(std::lround(box.w * scale)), 1, size);
    const int dh = std::clamp(static_cast<int>(std::lround(box.h * scale)), 1, size);

    // Premultiplied floats of the visible box.
    std::vector<float> src(static_cast<size_t>(box.w) * box.h * 4);
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < box.w; ++x) {
            const uint8_t* p = &img.pixels[(static_cast<size_t>(box.y + y) * img.width + box.x + x) * 4];
            const float a = p[3] / 255.0f;
            float* q = &src[(static_cast<size_t>(y) * box.w + x) * 4];
            // Colours are weighted by their alpha while alpha itself stays on the 0 to 255 scale:
            // red 200 at alpha 128 is stored as about 100.4.
            q[0] = p[0] * a;
            q[1] = p[1] * a;
            q[2] = p[2] * a;
            q[3] = p[3];
        }
    }

    const auto htaps = area_taps(box.w, dw);
    const auto vtaps = area_taps(box.h, dh);
    // The shrinking is done in two passes, first across and then down, so this buffer already has
    // the new width but still the old height.
    std::vector<float> wide(static_cast<size_t>(dw) * box.h * 4, 0.0f);
    for (int y = 0; y < box.h; ++y) {
        for (int x = 0; x < dw; ++x) {
            float* q = &wide[(static_cast<size_t>(y) * dw + x) * 4];
            for (const Tap& t : htaps[x]) {
                const float* p = &src[(static_cast<size_t>(y) * box.w + t.src) * 4];
                for (int c = 0; c < 4; ++c) q[c] += p[c] * t.weight;
            }
        }
    }

    Rgba out;
    out.width = size;
    out.height = size;
    out.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    // An odd remainder goes to the right and the bottom: a width of 125 on 128 leaves 1 column on
    // the left and 2 on the right.
    const int ox = (size - dw) / 2;
    const int oy = (size - dh) / 2;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : vtaps[y]) {
                const float* p = &wide[(static_cast<size_t>(t.src) * dw + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * t.weight;
            }
            uint8_t* q = &out.pixels[(static_cast<size_t>(oy + y) * size + ox + x) * 4];
            const float alpha = std::clamp(acc[3], 0.0f, 255.0f);
            // Undoes the weighting by alpha: 100.4 * 255 / 128 gives 200 again. A fully
            // transparent result has no colour to recover, and the zero avoids a division by zero.
            const float unmul = alpha > 0.0f ? 255.0f / alpha : 0.0f;
            for (int c = 0; c < 3; ++c) {
                // Float rounding can carry a value slightly past 255, which would wrap around in a
                // byte without the clamp.
                q[c] = static_cast<uint8_t>(std::clamp(std::lround(acc[c] * unmul), 0L, 255L));
            }
            q[3] = static_cast<uint8_t>(std::lround(alpha));
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> encode_webp(const Rgba& img, std::string& why) {
    uint8_t* data = nullptr;
    // The fourth argument is the length of a row in bytes, which is width * 4 because Rgba has no
    // padding. The library allocates the output, so it is copied into a vector and given back with
    // WebPFree.
    const size_t size = WebPEncodeRGBA(img.pixels.data(), img.width, img.height, img.width * 4, kWebpQuality, &data);
    if (size == 0 || !data) {
        why = "WebP encoding failed";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(data, data + size);
    WebPFree(data);
    return bytes;
}

std::optional<std::vector<uint8_t>> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // No file is an ordinary case here: for a new picture the caller takes the empty result as
    // nothing to compare with.
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes through a temporary file so a half-written picture never appears.
bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& why) {
    // The temporary name lies in the target's own folder, so the rename stays on one file system
    // and can replace an older picture in one step.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The block around the stream closes it before the rename, so the buffered bytes are
        // handed over first.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            why = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        why = "cannot move into place: " + ec.message();
        // The reason was put together on the line before, because this call overwrites ec.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Skipped stands both for a file that was left alone unseen and for one drawn again with the same
// bytes; neither is an error.
enum class Outcome { Rendered, Skipped, Failed };

// Takes one picture from name to file: check the name, the glyphs and the sequence, then draw,
// crop, fit, encode and write. The first step that fails prints its reason with the place of use,
// and the other pictures still go on.
Outcome make_picture(TTF_Font* font, const Options& opt, const std::string& name, const std::string& used_in,
                     int single_width) {
    const fs::path target = opt.out / (name + ".webp");
    auto fail = [&](const std::string& why) {
        std::cerr << "emoji_render: cannot render " << name << " (" << used_in << "): " << why << "\n";
        return Outcome::Failed;
    };

    std::string why;
    // Runs before the test for an existing file, so a malformed name is reported on every run,
    // with or without --all.
    const auto cps = parse_name(name, why);
    if (!cps) return fail(why);

    std::error_code ec;
    if (!opt.all && fs::exists(target, ec)) return Outcome::Skipped;

    for (char32_t cp : *cps) {
        // Looks for each visible code point first, so the message can name the one that is
        // missing.
        if (!is_invisible_format(cp) && !TTF_GlyphIsProvided32(font, cp)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
            return fail(std::string("the font has no glyph for U+") + hex);
        }
    }

    const std::string text = to_utf8(*cps);
    // A sequence the font does not know falls apart into its pieces drawn side
    // by side; that is not the picture the level asks for.
    int w = 0, h = 0;
    // The size call returns 0 on success. If one picture is 136 wide, the limit is 204: a joined
    // sequence of normal width passes, while two glyphs side by side at 272 are refused and
    // reported as (272 + 68) / 136 = 2. A single_width of 0 switches the check off.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && single_width > 0 && w > single_width * 3 / 2) {
        return fail("the font has no single picture for this sequence (it draws " +
                    std::to_string((w + single_width / 2) / single_width) + " separate glyphs)");
    }

    const auto drawn = draw(font, text, why);
    if (!drawn) return fail(why);
    const auto box = visible_box(*drawn);
    if (!box) return fail("it draws as an empty picture");
    const auto bytes = encode_webp(fit_square(*drawn, *box, kPictureSize), why);
    if (!bytes) return fail(why);

    // Matters mostly with --all: an unchanged picture is not written again, so its file keeps its
    // modification time.
    if (const auto existing = read_file(target); existing && *existing == *bytes) return Outcome::Skipped;
    if (!write_file(target, *bytes, why)) return fail(why);
    return Outcome::Rendered;
}

}  // namespace

// Returns 0 when all went well, 1 when the setup, a picture or a level file failed, and 2 for the
// command line.
int main(int argc, char** argv) {
    const auto opt = parse_args(argc, argv);
    if (!opt) {
        usage();
        return 2;
    }

    PictureUses uses;
    // Bad level files do not stop the run; the pictures from the good entries are drawn and the
    // count is used for the exit code.
    const int bad_level_files = collect_pictures(opt->levels, uses);

    std::error_code ec;
    // A folder that exists already is not an error here.
    fs::create_directories(opt->out, ec);
    if (ec) {
        std::cerr << "emoji_render: cannot create " << opt->out << ": " << ec.message() << "\n";
        return 1;
    }

    if (TTF_Init() != 0) {
        std::cerr << "emoji_render: SDL_ttf failed to start: " << TTF_GetError() << "\n";
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(opt->font.string().c_str(), kFontPointSize);
    if (!font) {
        std::cerr << "emoji_render: cannot open font " << opt->font << ": " << TTF_GetError() << "\n";
        TTF_Quit();
        return 1;
    }

    // Width of one ordinary picture, to notice sequences that fall apart.
    int single_width = 0;
    // Without this glyph the width stays 0, and make_picture then does not look for sequences that
    // fall apart.
    if (TTF_GlyphIsProvided32(font, 0x1F600)) {
        int h = 0;
        TTF_SizeUTF8(font, to_utf8({0x1F600}).c_str(), &single_width, &h);
    }

    int rendered = 0, skipped = 0, failed = 0;
    // The map is ordered by name, so pictures and their messages come in the same order on each
    // run.
    for (const auto& [name, used_in] : uses) {
        switch (make_picture(font, *opt, name, used_in, single_width)) {
            case Outcome::Rendered:
                ++rendered;
                break;
            case Outcome::Skipped:
                ++skipped;
                break;
            case Outcome::Failed:
                ++failed;
                break;
        }
    }

    // The font has to be closed while the library is still running, so this comes before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();

    std::cout << "emoji_render: rendered " << rendered << ", skipped " << skipped << ", failed " << failed << " ("
              << uses.size() << " pictures";
    if (bad_level_files > 0) std::cout << ", " << bad_level_files << " level files with problems";
    std::cout << ")\n";
    // Lets a calling script notice trouble even when part of the pictures were stored; skipped
    // pictures do not count against the run.
    return (failed > 0 || bad_level_files > 0) ? 1 : 0;
}
