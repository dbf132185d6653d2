#pragma once
// The achievements, by constant. The game names an achievement by its constant;
// SocialManager reports it under its identifier at the game-services console, taken
// from the deployment setting of the same name ("achievement_newbie": "...") or else
// the game's own default identifier below.
#include <string>

namespace game::GCACHIds {

inline constexpr const char* achievement_newbie = "achievement_newbie";
inline constexpr const char* achievement_dedicated = "achievement_dedicated";
inline constexpr const char* achievement_loves_emojis = "achievement_loves_emojis";
inline constexpr const char* achievement_emoji_connoisseur = "achievement_emoji_connoisseur";
inline constexpr const char* achievement_emoji_guru = "achievement_emoji_guru";
inline constexpr const char* achievement_game_completed = "achievement_game_completed";
inline constexpr const char* achievement_exposed = "achievement_exposed";
inline constexpr const char* achievement_removed = "achievement_removed";
inline constexpr const char* achievement_i_give_up = "achievement_i_give_up";
inline constexpr const char* achievement_i_love_coins = "achievement_i_love_coins";
inline constexpr const char* achievement_big_spender = "achievement_big_spender";
inline constexpr const char* achievement_high_rollers_club = "achievement_high_rollers_club";
inline constexpr const char* achievement_friendly = "achievement_friendly";
inline constexpr const char* achievement_tweet_tweet = "achievement_tweet_tweet";

struct Entry {
    const char* constant;
    const char* defaultId;  // 18 characters, as the console gives them
};

// Every achievement with the game's default identifier.
inline constexpr Entry kAll[] = {
    {achievement_newbie, "QBOACH000000000001"},       {achievement_dedicated, "QBOACH000000000002"},
    {achievement_loves_emojis, "QBOACH000000000003"}, {achievement_emoji_connoisseur, "QBOACH000000000004"},
    {achievement_emoji_guru, "QBOACH000000000005"},   {achievement_game_completed, "QBOACH000000000006"},
    {achievement_exposed, "QBOACH000000000007"},      {achievement_removed, "QBOACH000000000008"},
    {achievement_i_give_up, "QBOACH000000000009"},    {achievement_i_love_coins, "QBOACH000000000010"},
    {achievement_big_spender, "QBOACH000000000011"},  {achievement_high_rollers_club, "QBOACH000000000012"},
    {achievement_friendly, "QBOACH000000000013"},     {achievement_tweet_tweet, "QBOACH000000000014"},
};

// The console identifier of a constant: its setting, else its default; a text that is
// no constant is taken as an identifier already.
std::string IdentifierOf(const std::string& constant);
// The name of the achievement of this identifier (or constant) in the player's
// language; the identifier itself when it names none.
std::string LocalizedName(const std::string& id);

}  // namespace game::GCACHIds
