#include "engine/ui/rich_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    // The fourth part starts at 255, so #RRGGBB is opaque.
    int parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        auto [p, ec] = std::from_chars(hex.data() + 1 + i * 2, hex.data() + 3 + i * 2, parts[i], 16);
        // from_chars stops at the first character that is no hex digit: "1g" reads as 1 without an
        // error, and only the end pointer shows it.
        if (ec != std::errc{} || p != hex.data() + 3 + i * 2) return std::nullopt;
    }
    return Color::Rgb255(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace

std::vector<RichSpan> ParseRichText(const std::string& text, bool rich) {
    std::vector<RichSpan> out;
    if (!rich) {
        if (!text.empty()) out.push_back({text});
        return out;
    }
    RichSpan cur;
    std::vector<std::optional<Color>> colors;
    int boldDepth = 0;
    auto flush = [&] {
        if (!cur.text.empty()) out.push_back(cur);
        cur.text.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                bool handled = true;
                if (tag.starts_with("sprite=")) {
                    int n = -1;
                    auto digits = tag.substr(7);
                    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                    if (ec == std::errc{} && p == digits.data() + digits.size() && n >= 0) {
                        flush();
                        RichSpan s = cur;
                        s.sprite = n;
                        out.push_back(s);
                    } else
                        handled = false;
                } else if (tag.starts_with("link=")) {
                    auto id = tag.substr(5);
                    if (id.size() >= 2 && id.front() == '"' && id.back() == '"') id = id.substr(1, id.size() - 2);
                    flush();
                    cur.link = std::string(id);
                } else if (tag == "/link") {
                    flush();
                    cur.link.clear();
                } else if (tag.starts_with("color=")) {
                    auto c = ParseHexColor(tag.substr(6));
                    if (c) {
                        flush();
                        colors.push_back(cur.color);
                        cur.color = c;
                    } else
                        handled = false;
                } else if (tag == "/color") {
                    flush();
                    cur.color = colors.empty() ? std::nullopt : colors.back();
                    if (!colors.empty()) colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    cur.bold = ++boldDepth > 0;
                } else if (tag == "/b") {
                    flush();
                    boldDepth = std::max(0, boldDepth - 1);
                    cur.bold = boldDepth > 0;
                } else
                    handled = false;
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        cur.text += text[i++];
    }
    flush();
    return out;
}

namespace {

struct Piece {  // a word, a run of spaces, a newline or a sprite
    RichSpan span;
    bool space = false, newline = false;
    float width = 0;
};

// Each span is cut on its own, so a word with a tag in the middle becomes two pieces, and a line
// may break between them.
std::vector<Piece> SplitPieces(const std::vector<RichSpan>& spans) {
    std::vector<Piece> out;
    for (const auto& s : spans) {
        if (s.sprite >= 0) {
            out.push_back({s});
            continue;
        }
        size_t i = 0;
        while (i < s.text.size()) {
            char ch = s.text[i];
            if (ch == '\n') {
                Piece p{s};
                p.span.text.clear();
                p.newline = true;
                out.push_back(p);
                ++i;
                continue;
            }
            bool sp = ch == ' ';
            size_t j = i;
            while (j < s.text.size() && s.text[j] != '\n' && (s.text[j] == ' ') == sp) ++j;
            Piece p{s};
            p.span.text = s.text.substr(i, j - i);
            p.space = sp;
            out.push_back(p);
            i = j;
        }
    }
    return out;
}

FontStyle StyleOf(const RichSpan& s, FontStyle base) { return s.bold ? FontStyle::Bold : base; }

TextLayout LayoutAt(std::vector<Piece> pieces, FontMetrics& m, Rect box, const TextLayoutOptions& o, float size) {
    float lineH = m.LineHeight(o.style, size) * o.lineSpacing;
    float spriteW = m.LineHeight(o.style, size);
    for (auto& p : pieces)
        p.width = p.newline            ? 0
                  : p.span.sprite >= 0 ? spriteW
                                       : m.MeasureText(StyleOf(p.span, o.style), size, p.span.text).x;

    // Break into lines of piece indexes.
    std::vector<std::vector<size_t>> lines(1);
    float x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.newline) {
            lines.emplace_back();
            x = 0;
            continue;
        }
        if (o.wrap && !p.space && x > 0 && x + p.width > box.width + 0.01f) {
            // Drop the trailing spaces of the full line.
            while (!lines.back().empty() && pieces[lines.back().back()].space) lines.back().pop_back();
            lines.emplace_back();
            x = 0;
        }
        if (p.space && lines.back().empty() && lines.size() > 1 && x == 0) continue;  // no leading space after a wrap
        lines.back().push_back(i);
        x += p.width;
    }

    TextLayout out;
    out.fontSize = size;
    out.lineCount = static_cast<int>(lines.size());
    float blockH = lineH * lines.size();
    float blockW = 0;
    std::vector<float> widths;
    for (auto& line : lines) {
        float w = 0;
        for (size_t i : line) w += pieces[i].width;
        widths.push_back(w);
        blockW = std::max(blockW, w);
    }
    out.size = {blockW, blockH};

    int col = static_cast<int>(o.alignment) % 3, row = static_cast<int>(o.alignment) / 3;
    float top = row == 0 ? box.y + box.height : row == 1 ? box.y + (box.height + blockH) / 2 : box.y + blockH;
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = widths[li];
        float lx = col == 0 ? box.x : col == 1 ? box.x + (box.width - w) / 2 : box.x + box.width - w;
        float ly = top - lineH * (li + 1);
        for (size_t i : lines[li]) {
            const Piece& p = pieces[i];
            Rect r{lx, ly, p.width, lineH};
            lx += p.width;
            // Merge with the previous run of the same look on this line.
            if (p.span.sprite < 0 && !out.runs.empty()) {
                auto& prev = out.runs.back();
                if (prev.span.sprite < 0 && prev.span.link == p.span.link && prev.span.color == p.span.color &&
                    prev.span.bold == p.span.bold && prev.rect.y == ly && prev.rect.x + prev.rect.width == r.x) {
                    prev.span.text += p.span.text;
                    prev.rect.width += r.width;
                    continue;
                }
            }
            out.runs.push_back({p.span, r});
        }
    }
    // Runs that are only spaces draw nothing.
    std::erase_if(out.runs, [](const LaidOutRun& r) {
        return r.span.sprite < 0 && r.span.text.find_first_not_of(' ') == std::string::npos && r.span.link.empty();
    });
    return out;
}

}  // namespace

TextLayout LayoutText(const std::vector<RichSpan>& spans, FontMetrics& metrics, Rect box, const TextLayoutOptions& o) {
    auto pieces = SplitPieces(spans);
    float size = o.fontSize;
    TextLayout full = LayoutAt(pieces, metrics, box, o, size);
    auto fits = [&box](const TextLayout& l) { return l.size.x <= box.width + 0.01f && l.size.y <= box.height + 0.01f; };
    if (!o.autoSize || fits(full) || size <= o.minFontSize) return full;
    // Too big: the largest of the sizes one whole step apart below it (down to the
    // smallest allowed) that fits, as shrinking one step at a time would find. Each size
    // tried costs a font opened and the text measured again, and labels shrink by dozens
    // of steps on a narrow screen or in a long language, so the search starts where the
    // full size's layout says (text grows with its size), widens from there until it
    // has a size that fits and one that does not, and halves the gap between them.
    const float least = o.minFontSize;
    const int last = static_cast<int>(std::ceil(size - least));  // the step that reaches the least
    auto sizeAt = [size, least](int step) { return std::max(least, size - static_cast<float>(step)); };
    TextLayout best;
    int bestStep = last + 1;
    auto fitsAt = [&](int step) {
        TextLayout l = LayoutAt(pieces, metrics, box, o, sizeAt(step));
        if (!fits(l) && step < last) return false;  // the least is taken even when it does not fit
        if (step < bestStep) best = std::move(l), bestStep = step;
        return true;
    };
    // Wrapped, the lines grow longer and more of them at once: the height goes with the
    // size squared.
    const float tall = full.size.y > 0 ? box.height / full.size.y : 1.0f;
    const float scale = std::min(full.size.x > 0 ? box.width / full.size.x : 1.0f, o.wrap ? std::sqrt(tall) : tall);
    const int guess = std::clamp(static_cast<int>(std::ceil(size * (1 - std::max(0.0f, scale)))), 1, last);
    int tooBig = 0, fitting = last;  // step 0 (the full size) is too big
    if (fitsAt(guess)) {
        fitting = guess;
        for (int d = 1; fitting - d > 0; d *= 2) {
            if (!fitsAt(fitting - d)) {
                tooBig = fitting - d;
                break;
            }
            fitting -= d;
        }
    } else {
        tooBig = guess;
        for (int d = 1; tooBig + d < last; d *= 2) {
            if (fitsAt(tooBig + d)) {
                fitting = tooBig + d;
                break;
            }
            tooBig += d;
        }
    }
    while (fitting - tooBig > 1) {
        const int mid = tooBig + (fitting - tooBig) / 2;
        if (fitsAt(mid))
            fitting = mid;
        else
            tooBig = mid;
    }
    if (bestStep != fitting) fitsAt(fitting);  // the least, never laid out on the way
    return best;
}

}  // namespace engine
