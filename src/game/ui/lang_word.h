/*
 * Names each interface text once, in a macro list, and builds the LangWord record from that list
 * with one string member per key. The list takes the name of another macro and applies it to each
 * key, so declarations, names or lookups can come from the same list with no second copy to keep
 * in step. FromJson fills a record from a parsed language object; Find then reaches a text by a
 * key known only at run time, while code that knows the key when compiled can read the member
 * directly. A new text needs a line in one of the two blocks and a value in each language file.
 */
#pragma once
// Every interface text of the game, by key. A language file (assets/lang/<LANG>.json)
// is one JSON object whose member names are these keys and whose values are the texts.
//
// The first block is the full text list of the interface, in its fixed order; the
// second holds the texts of our own screens that the first has no fitting key for.
// Texts that carry a number write it as the offer texts expect: "10" in the video
// offers (replaced by the drawn amount), "{0}" everywhere else.
#include <array>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// X(key) for every text, in declaration order.
#define QUIBBO_LANG_WORDS(X)    \
    X(about)                    \
    X(create_account)           \
    X(privacy_policy)           \
    X(fb_login)                 \
    X(fb_logout)                \
    X(email_login)              \
    X(play_guest)               \
    X(play_now)                 \
    X(best_of)                  \
    X(quick_solve)              \
    X(support)                  \
    X(watchorcoins)             \
    X(coinsonly)                \
    X(enjoy_coins)              \
    X(claim_your_coins)         \
    X(use_coins)                \
    X(watch_video)              \
    X(help_message)             \
    X(send_email)               \
    X(bonus_coin)               \
    X(bonus_coins)              \
    X(todays_reward)            \
    X(claim_coins_now)          \
    X(come_back_tomorrow)       \
    X(achievements_lower)       \
    X(ad)                       \
    X(ask_friend_message)       \
    X(ask_friend_title)         \
    X(askfb)                    \
    X(beat_the_game)            \
    X(buy_coins_lower)          \
    X(buycoins)                 \
    X(claim)                    \
    X(close_menu)               \
    X(congratulations)          \
    X(connect_fb)               \
    X(continuetxt)              \
    X(earn_coins)               \
    X(earn_free_coins)          \
    X(emojisinfo)               \
    X(exposealetter)            \
    X(fb_share)                 \
    X(fbdialog_message)         \
    X(fbdialog_title)           \
    X(free)                     \
    X(getcoins)                 \
    X(help)                     \
    X(hints)                    \
    X(home)                     \
    X(install)                  \
    X(invite)                   \
    X(invite_friend)            \
    X(invite_message)           \
    X(invite_title)             \
    X(invite_to_play)           \
    X(leaderboard)              \
    X(level)                    \
    X(messages)                 \
    X(more_levels_message)      \
    X(moreapps)                 \
    X(no_messages)              \
    X(play)                     \
    X(play_as_guest)            \
    X(puzzle_solved)            \
    X(rate1)                    \
    X(rate2)                    \
    X(rate_app)                 \
    X(removeletters)            \
    X(reply)                    \
    X(request_coins)            \
    X(request_from_all)         \
    X(request_message)          \
    X(request_title)            \
    X(send)                     \
    X(send_coins)               \
    X(send_message)             \
    X(send_title)               \
    X(send_to_all)              \
    X(share)                    \
    X(share_lowercase)          \
    X(share_message)            \
    X(share_on_fb_capital)      \
    X(share_on_twitter_capital) \
    X(sku1_title)               \
    X(sku2_title)               \
    X(sku3_title)               \
    X(sku4_title)               \
    X(sku5_title)               \
    X(social_msg1)              \
    X(social_msg10)             \
    X(social_msg11)             \
    X(social_msg2)              \
    X(social_msg3)              \
    X(social_msg4)              \
    X(social_msg5)              \
    X(social_msg6)              \
    X(social_msg7)              \
    X(social_msg8)              \
    X(social_msg9)              \
    X(solvethequestion)         \
    X(sound_off)                \
    X(sound_on)                 \
    X(toggle_sound)             \
    X(trophy)                   \
    X(tweet)                    \
    X(twitter_share)            \
    X(useahint)                 \
    X(view)                     \
    X(youarecorrect)            \
    X(your_friends)             \
    X(daily_rewards)            \
    X(language)                 \
    X(dailyreward1)             \
    X(dailyreward2)             \
    X(dailyreward3)             \
    X(dailyreward4)             \
    X(dailyreward5)             \
    X(dailyreward6)             \
    X(dailyreward7)             \
    X(dailyreward8)             \
    X(fbconnect1)               \
    X(fbconnect2)               \
    X(fbconnect3)               \
    X(ok)                       \
    X(rate3)                    \
    X(chooseyourlanguage)       \
    X(moreappsnormal)           \
    X(sku1)                     \
    X(sku2)                     \
    X(sku3)                     \
    X(sku4)                     \
    X(sku5)                     \
    X(dailyreward9)             \
    X(dailyreward10)            \
    X(fblogin)                  \
    X(canyousolve)              \
    X(askdialog1)               \
    X(askdialog2)               \
    X(askdialog3)               \
    X(askdialog4)               \
    X(tut1)                     \
    X(tut2)                     \
    X(tut3)                     \
    X(tut4)                     \
    X(tut5)                     \
    X(tut6)                     \
    X(tut7)                     \
    X(tut_next)                 \
    X(tut_skip)                 \
    X(consent_decline)          \
    X(consent_no_thanks)        \
    X(consent_accept)           \
    X(rate_the_app)             \
    X(send_email_2)             \
    X(having_fun)               \
    X(enjoying)                 \
    X(feedback)                 \
    X(feedback_2)               \
    X(data_settings)            \
    X(my_data)                  \
    X(change_consent)           \
    X(share_msg)                \
    X(day1)                     \
    X(day2)                     \
    X(day3)                     \
    X(day4)                     \
    X(day5)                     \
    X(watch_ad_10)              \
    X(watch_ad_10_text)         \
    X(level_up)                 \
    X(get_reward)               \
    X(roll_again_text)          \
    X(roll_title)               \
    X(nice)                     \
    X(good_job)                 \
    X(excellent)                \
    X(wonderful)                \
    X(nice_job)                 \
    X(great)                    \
    X(fantastic)                \
    X(chest_your_reward)        \
    X(chest_open)               \
    X(chest_watch_video)        \
    X(chest_lost_chest)         \
    X(chest_room)               \
    X(best_reward)              \
    X(choose_a_chest)           \
    X(idle_coins)               \
    X(idle_coins_txt)           \
    X(signout)                  \
    X(delete_cloud_progress)    \
    X(signout_info)             \
    X(proceed)                  \
    X(cancel)                   \
    QUIBBO_LANG_WORDS_OWN(X)

// The 84 keys of the second block, applied by QUIBBO_LANG_WORDS after its own 194, which makes 278
// in all; loading, the first one here, thus has index 194 in declaration order. Defining this
// macro after the one that names it works because a macro body is expanded only where it is used,
// and that happens further down, in LangWord. Each line but the last must end in a backslash: a //
// comment placed before one would swallow the keys that follow. A key added to the first block
// needs kListedKeyCount raised as well; a key added here does not.
#define QUIBBO_LANG_WORDS_OWN(X)     \
    X(loading)                       \
    X(tagline)                       \
    X(other_packs)                   \
    X(pack_complete_text)            \
    X(pack_broken_title)             \
    X(pack_broken_text)              \
    X(hint_letter)                   \
    X(hint_remove)                   \
    X(hint_solve)                    \
    X(save_failed)                   \
    X(vibration)                     \
    X(restore_purchases)             \
    X(youtube_menu)                  \
    X(youtube_title)                 \
    X(youtube_text)                  \
    X(subscribe)                     \
    X(account)                       \
    X(are_you_sure)                  \
    X(achievement_unlocked)          \
    X(achievement_newbie)            \
    X(achievement_dedicated)         \
    X(achievement_loves_emojis)      \
    X(achievement_emoji_connoisseur) \
    X(achievement_emoji_guru)        \
    X(achievement_game_completed)    \
    X(achievement_exposed)           \
    X(achievement_removed)           \
    X(achievement_i_give_up)         \
    X(achievement_i_love_coins)      \
    X(achievement_big_spender)       \
    X(achievement_high_rollers_club) \
    X(achievement_friendly)          \
    X(achievement_tweet_tweet)       \
    X(coins_amount)                  \
    X(no_ads_caption)                \
    X(store_footer)                  \
    X(sale_badge)                    \
    X(thank_you)                     \
    X(owned)                         \
    X(no_letters_to_remove)          \
    X(level_up_text)                 \
    X(roll)                          \
    X(more_keys_text)                \
    X(three_keys)                    \
    X(hidden_chest)                  \
    X(hidden_chest_offer)            \
    X(collect)                       \
    X(consent_terms_title)           \
    X(consent_terms_line)            \
    X(consent_terms_links)           \
    X(consent_ads_title)             \
    X(consent_ads_line)              \
    X(alert_important)               \
    X(alert_terms_declined)          \
    X(restore_ok_title)              \
    X(restore_ok_text)               \
    X(restore_failed_title)          \
    X(restore_failed_text)           \
    X(share_copied)                  \
    X(web_page_caption)              \
    X(open_in_browser)               \
    X(back)                          \
    X(free_with_video)               \
    X(ad_best_of)                    \
    X(ad_best_of_line)               \
    X(ad_languages)                  \
    X(ad_languages_line)             \
    X(ad_daily)                      \
    X(ad_daily_line)                 \
    X(ad_keys)                       \
    X(ad_keys_line)                  \
    X(ad_reward_in)                  \
    X(ad_closed_early)               \
    X(ad_tag)                        \
    X(ad_video_tag)                  \
    X(save_reason_disk_full)         \
    X(save_reason_read_only)         \
    X(save_reason_unwritable)        \
    X(save_reason_unreadable)        \
    X(consent_form_partner)          \
    X(consent_form_title)            \
    X(consent_form_text)             \
    X(consent_form_yes)              \
    X(consent_form_no)

namespace game {

// One language's texts, held by value: a copy of the record has its own strings, and a new record
// starts with every text empty until something fills it. Since each key becomes a member name, it
// must be a valid C++ identifier and no keyword; continue, for one, could not be a key, while
// continuetxt can. A key listed twice, in the same block or once in each, stops the build as a
// repeated member, and so does one that clashes with Keys, Find or kListedKeyCount. Renaming a key
// renames the member, so the language files and the code that reads it must change together.
struct LangWord {
// Turns one key into one member: QUIBBO_LANG_FIELD(about) becomes "std::string about;". The
// semicolon has to be part of this macro, because the list puts nothing but spaces between its
// entries. The helper is undefined right after its single use, so it does not reach the files that
// include this header. The two list macros stay defined, which lets other code expand the same
// keys with a macro of its own, for example one that turns each key into a quoted name.
#define QUIBBO_LANG_FIELD(key) std::string key;
    // The helper is passed by name, without parentheses, so it is not expanded yet; it takes the
    // place of X in the list and is then expanded once per key. The result begins "std::string
    // about; std::string create_account;" and goes on to cancel, the last key of the first block.
    // There QUIBBO_LANG_WORDS_OWN receives the same helper and adds loading to consent_form_no.
    // The members are laid out and constructed in that order. As the whole expansion stands on
    // this one line, a compile error in any key is reported here, with the list line given at best
    // as a note.
    QUIBBO_LANG_WORDS(QUIBBO_LANG_FIELD)
#undef QUIBBO_LANG_FIELD

    // The keys in declaration order.
    static const std::vector<std::string_view>& Keys();
    // Number of keys of the fixed list (the first block).
    static constexpr size_t kListedKeyCount = 194;

    // The text of a key; nullptr for a key that is no field.
    const std::string* Find(std::string_view key) const;
    // The writable form, picked when the record is not const, so that a text can be set by a key
    // held in a string; a const record gets the read-only form above. As there, test the result
    // for nullptr before using it, since a key read from a file may match no field. A field that
    // exists but has not been filled is a different case: its text is simply empty. The pointer
    // refers to this record's own text, so it must not be used once the record is gone, and
    // writing through it leaves copies of the record unchanged.
    std::string* Find(std::string_view key);
};

// Fills the fields from a JSON object, member by member. Members that are not strings
// or are empty are left out and named in `missing`, as are fields the object lacks.
// Members the record has no field for are ignored.
void FromJson(const nlohmann::json& object, LangWord& words, std::vector<std::string>* missing);

}  // namespace game
