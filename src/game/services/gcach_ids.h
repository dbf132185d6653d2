#pragma once
// The achievements, by constant. Each stands for the achievement's identifier at the
// game-services console; until the identifiers come from the deployment configuration
// (with the sign-in work) the constant's own name is what gets reported.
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

}  // namespace game::GCACHIds
