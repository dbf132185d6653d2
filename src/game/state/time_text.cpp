/*
 * Converts between epoch seconds and local date-time text. ParseTimeText trims the text, picks one
 * form by the separator it contains, and lets that form's function walk a Scan cursor over it from
 * start to end. The forms check only shape and digit counts, apart from the 12-hour range;
 * engine::FromLocal then judges whether the fields name a real time.
 */
#include "game/state/time_text.h"

#include <cctype>

#include "engine/platform/clock.h"

namespace game {

namespace {

// A tiny cursor over the text for the fixed forms.
class Scan {
public:
    explicit Scan(std::string_view s) : _s(s) {}
    // 1 to maxDigits decimal digits.
    bool Number(int& out, int minDigits, int maxDigits) {
        // The digit limit, at most 4 in the calls here, also keeps v from overflowing. On failure
        // the cursor may already have moved, so a scan that failed is dropped and not tried with
        // another form.
        int n = 0, v = 0;
        while (n < maxDigits && _i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i]))) {
            v = v * 10 + (_s[_i++] - '0');
            ++n;
        }
        if (n < minDigits) return false;
        // More digits than allowed is not a number of this field.
        if (_i < _s.size() && std::isdigit(static_cast<unsigned char>(_s[_i]))) return false;
        out = v;
        return true;
    }
    bool Char(char c) {
        if (_i < _s.size() && _s[_i] == c) {
            ++_i;
            return true;
        }
        return false;
    }
    bool Blanks() {  // one or more
        // Only spaces count here, so a tab between date and time is refused, although Trim removes
        // tabs at the ends.
        size_t start = _i;
        while (_i < _s.size() && _s[_i] == ' ') ++_i;
        return _i > start;
    }
    // w must be given in capitals, since only the text is raised to upper case. A mismatch leaves
    // the cursor in place, so another word can be tried at the same spot.
    bool Word(std::string_view w) {  // letter case ignored
        if (_s.size() - _i < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(_s[_i + k])) != w[k]) return false;
        _i += w.size();
        return true;
    }
    bool AtEnd() const { return _i == _s.size(); }

private:
    std::string_view _s;
    size_t _i = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "H:MM:SS", hour with one or two digits.
bool ClockTime(Scan& s, engine::LocalDateTime& t) {
    return s.Number(t.hour, 1, 2) && s.Char(':') && s.Number(t.minute, 2, 2) && s.Char(':') && s.Number(t.second, 2, 2);
}

std::optional<engine::LocalDateTime> IsoForm(std::string_view text) {
    Scan s(text);
    engine::LocalDateTime t;
    if (s.Number(t.year, 4, 4) && s.Char('-') && s.Number(t.month, 2, 2) && s.Char('-') && s.Number(t.day, 2, 2) &&
        s.Blanks() && ClockTime(s, t) && s.AtEnd())
        return t;
    return std::nullopt;
}

// Day-first with '.' or '/' and a 24-hour clock.
std::optional<engine::LocalDateTime> DayFirstForm(std::string_view text, char separator) {
    Scan s(text);
    engine::LocalDateTime t;
    if (s.Number(t.day, 1, 2) && s.Char(separator) && s.Number(t.month, 1, 2) && s.Char(separator) &&
        s.Number(t.year, 4, 4) && s.Blanks() && ClockTime(s, t) && s.AtEnd())
        return t;
    return std::nullopt;
}

// Month-first with '/' and a 12-hour clock: 12 AM is midnight, 12 PM noon.
std::optional<engine::LocalDateTime> MonthFirstForm(std::string_view text) {
    Scan s(text);
    engine::LocalDateTime t;
    if (!(s.Number(t.month, 1, 2) && s.Char('/') && s.Number(t.day, 1, 2) && s.Char('/') && s.Number(t.year, 4, 4) &&
          s.Blanks() && ClockTime(s, t) && s.Blanks()))
        return std::nullopt;
    bool pm;
    if (s.Word("AM"))
        pm = false;
    else if (s.Word("PM"))
        pm = true;
    else
        return std::nullopt;
    // The range is checked before the conversion, because the remainder would otherwise turn 13 PM
    // into a valid 13.
    if (!s.AtEnd() || t.hour < 1 || t.hour > 12) return std::nullopt;
    // 12 % 12 is 0, so 12 AM gives 0 and 12 PM gives 12, while 7 PM gives 7 + 12 = 19.
    t.hour = (t.hour % 12) + (pm ? 12 : 0);
    return t;
}

}  // namespace

std::string TimeText(int64_t epochSeconds) { return engine::FormatLocal(epochSeconds); }

std::optional<int64_t> ParseTimeText(std::string_view text) {
    text = Trim(text);
    std::optional<engine::LocalDateTime> t;
    if (text.find('-') != std::string_view::npos)
        t = IsoForm(text);
    else if (text.find('.') != std::string_view::npos)
        t = DayFirstForm(text, '.');
    else if (text.find('/') != std::string_view::npos) {
        // Any of these letters selects the 12-hour form. Without one, "12/22/2026 19:05:09" is
        // read as day 12 of month 22 and ends as nothing.
        bool hasMarker = text.find_first_of("AaPp") != std::string_view::npos;
        t = hasMarker ? MonthFirstForm(text) : DayFirstForm(text, '/');
    }
    // Also reached with text that has none of the three separators, such as an empty entry.
    if (!t) return std::nullopt;
    return engine::FromLocal(*t);  // refuses fields out of range
}

}  // namespace game
