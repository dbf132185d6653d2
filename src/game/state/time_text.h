#pragma once
// Time text: how the preference entries IDLE_TIME, NEXT_DAILY and GAME_STARTED_TIME
// hold a local date and time.
//
// The game writes "YYYY-MM-DD HH:MM:SS" (engine::FormatLocal). Entries written by
// earlier versions of the game used the device culture's general date-time form, so
// the reader also takes these forms (leading and trailing blanks ignored; day, month
// and hour may have one digit):
//   "2026-12-22 19:05:09"      the game's own form
//   "12/22/2026 7:05:09 PM"    month/day/year with a 12-hour clock and AM/PM
//   "22.12.2026 19:05:09"      day.month.year, 24-hour clock
//   "22/12/2026 19:05:09"      day/month/year, 24-hour clock (a slash date without
//                              AM/PM is always read day first)
// Each reads back to the same second it was written with, in the local time zone.
//
// What a reader does with a text that does not parse:
//   - the three-day return test at start-up skips the test (and logs the text);
//   - the idle-coin and daily-reward readers decide when they are built.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

std::string TimeText(int64_t epochSeconds);
// Epoch seconds of a local time text, or nothing when the text is in none of the forms
// above or names no real time (month 13, 31 April, 25 o'clock, ...).
std::optional<int64_t> ParseTimeText(std::string_view text);

}  // namespace game
