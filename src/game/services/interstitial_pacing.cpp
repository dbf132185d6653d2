/*
 * Decides whether an interstitial may show now. Begin stores the start of the first day,
 * CountSolve adds to a stored count while that day lasts, and HoldBack weighs both against the
 * rules together with the time of the last advert. The day and the count live in the preference
 * store, the last showing only in memory.
 */
#include "game/services/interstitial_pacing.h"

#include <algorithm>
#include <charconv>

#include "engine/io/pref_store.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"

namespace game {

namespace {

constexpr int64_t kDaySeconds = 24 * 60 * 60;

std::optional<int64_t> StoredNumber(const std::string& key) {
    auto text = engine::PrefStore::Main().GetString(key);
    if (!text) return std::nullopt;
    int64_t value = 0;
    auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Parsing stops at the first character that does not fit, so "12x" would yield 12; requiring
    // the end of the text refuses it.
    if (ec != std::errc{} || p != text->data() + text->size()) {
        engine::Log::Error("adverts: \"" + key + "\" holds \"" + *text + "\", not a number; read as absent");
        return std::nullopt;
    }
    return value;
}

// Zero is allowed and switches the rule off, since no count or gap is below 0.
int NonNegative(const char* key, int fallback) {
    int value = engine::Settings::Main().GetInt(key, fallback);
    if (value < 0) {
        engine::Log::Error(std::string("settings: \"") + key + "\" must be 0 or more; using the default");
        return fallback;
    }
    return value;
}

}  // namespace

InterstitialPacing::Rules InterstitialPacing::RulesFromSettings() {
    Rules rules;
    // The defaults of a fresh Rules serve as fallbacks, so they are written down in one place.
    rules.firstDaySolves = NonNegative("ads_first_day_solves", rules.firstDaySolves);
    rules.gapSeconds = NonNegative("ads_interstitial_gap_seconds", rules.gapSeconds);
    return rules;
}

void InterstitialPacing::Begin(int64_t now) {
    // A stored start that does not read as a number counts as absent, so it is replaced with
    // `now`.
    if (!StoredNumber(kFirstDayKey)) engine::PrefStore::Main().SetString(kFirstDayKey, std::to_string(now));
}

bool InterstitialPacing::InFirstDay(int64_t now) const {
    auto start = StoredNumber(kFirstDayKey);
    // A clock set back before the start counts as still the first day.
    return start && now - *start < kDaySeconds;
}

int InterstitialPacing::FirstDaySolves() const {
    auto solves = StoredNumber(kSolvesKey);
    // The cap at 2^30 keeps the cast and the + 1 in CountSolve within int; a negative count reads
    // as 0.
    return solves && *solves > 0 ? static_cast<int>(std::min<int64_t>(*solves, 1 << 30)) : 0;
}

void InterstitialPacing::CountSolve(int64_t now) {
    // Solves after the first day are not written, as HoldBack no longer looks at them.
    if (!InFirstDay(now)) return;
    engine::PrefStore::Main().SetString(kSolvesKey, std::to_string(FirstDaySolves() + 1));
}

std::optional<std::string> InterstitialPacing::HoldBack(int64_t now, double gameSeconds) const {
    if (InFirstDay(now) && FirstDaySolves() < _rules.firstDaySolves)
        return "first day, " + std::to_string(FirstDaySolves()) + " of " + std::to_string(_rules.firstDaySolves) +
               " solves";
    // With a gap of 90 and an advert at 100 s, 150 s is held back with "50 s since the last one"
    // and 190 s passes. Before the first advert of the run there is no gap to keep.
    if (_lastShown && gameSeconds - *_lastShown < _rules.gapSeconds)
        return std::to_string(static_cast<int>(gameSeconds - *_lastShown)) + " s since the last one";
    return std::nullopt;
}

}  // namespace game
