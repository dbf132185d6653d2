#!/usr/bin/env bash
# Retakes docs/screenshots/: every screen of the game, headless, from fresh data folders
# with a fixed clock and seed, so two runs give the same pictures.
#   tools/screenshots.sh            (after ./scripts/build.sh)
# Each scene below is a script for the game's --script option; a scene that needs
# progress first lets the autoplay bot solve puzzles in its data folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/quibbo"
out="$root/docs/screenshots"
now="2026-12-20 10:00:00"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
[ -x "$game" ] || { echo "build the game first: ./scripts/build.sh" >&2; exit 1; }

# Every screen is taken on a 9:16 phone screen, and the puzzle screen also on other
# shapes, when the game can be given a screen size (else at the reference 800 x 1280).
has_window=0
"$game" --help | grep -q -- "--window" && has_window=1
phone=()
[ "$has_window" = 1 ] && phone=(--window 720x1280)

# run NAME [GAME OPTIONS...] < SCRIPT: plays the script in the data folder NAME
# (created when new) on the phone screen unless the options name another;
# "OUT/" in the script stands for docs/screenshots/.
run() {
    local name="$1"; shift
    mkdir -p "$work/$name"
    sed "s#OUT/#$out/#g" > "$work/$name.txt"
    "$game" --headless --data-dir "$work/$name" --seed 1 --now "$now" "${phone[@]}" "$@" --script "$work/$name.txt" \
        > "$work/$name.log" 2>&1 || { echo "scene $name failed:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
}
autoplay() {  # autoplay NAME COUNT: the bot solves COUNT puzzles in NAME's data folder
    mkdir -p "$work/$1"
    "$game" --headless --data-dir "$work/$1" --seed 1 --now "$now" --autoplay "$2" > /dev/null 2>&1
}
consent='wait 1
tap PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton
wait 0.3
tap PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton
wait 3'
# in_language N: the side menu's language dialog chooses language N (0 English, 1 German,
# 2 Spanish, 3 French, 4 Italian); the puzzle screen stays.
in_language() {
    printf '%s\n' "tap GameScene/TopPanel/MenuButton" "wait 0.6" "tap GameScene/SlidePanel/Body/LanguageButton" \
        "wait 0.6" "tap Dialogs/LanguageDialog/Body/Language$1" "wait 1"
}
# ... and on to the puzzle screen, the tutorial skipped.
to_puzzle="$consent
tap WelcomeScene/PlayButton
wait 1
tap GameScene/TutorialPanel/Step1/Card/SkipButton"

# A first start: the consent panels, the welcome screen, a puzzle from empty to solved,
# the hint offer, the top bar's dialogs.
run first <<EOF
wait 1
screenshot OUT/consent-terms.png
tap PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton
wait 0.5
screenshot OUT/consent-ads.png
tap PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton
wait 3
screenshot OUT/welcome.png
tap WelcomeScene/PlayButton
wait 1
screenshot OUT/tutorial-1.png
tap GameScene/TutorialPanel/Step1/Card
wait 0.3
screenshot OUT/tutorial-2.png
tap GameScene/TutorialPanel/Step2/Card
wait 0.3
screenshot OUT/tutorial-3.png
tap GameScene/TutorialPanel/Step3/Card
wait 0.3
screenshot OUT/tutorial-4.png
tap GameScene/TutorialPanel/Step4/Card/NextButton
wait 0.3
screenshot OUT/puzzle.png
type STARFIHS
wait 0.38
screenshot OUT/puzzle-wrong.png
wait 1
tap GameScene/PlayPanel/AnswerPanel/HolderTile[7]
tap GameScene/PlayPanel/AnswerPanel/HolderTile[6]
tap GameScene/PlayPanel/AnswerPanel/HolderTile[5]
wait 0.6
screenshot OUT/puzzle-mid.png
type ISH
wait 1.2
screenshot OUT/puzzle-solved.png
tap GameScene/PlayPanel/SolvedButtons/ContinueButton
wait 3
tap GameScene/PlayPanel/ExposeButton
wait 0.6
screenshot OUT/hint-dialog.png
tap GameScene/HintDialog/Body/VideoButton
wait 2
screenshot OUT/house-video.png
wait 4
tap GameScene/PlayPanel/FreeCoinPanel
wait 1
screenshot OUT/daily-reward.png
quit
EOF

# The side menu and the dialogs it opens, each from a fresh start.
for entry in side-menu: language:LanguageButton support:SupportButton; do
    name="${entry%%:*}"; button="${entry#*:}"
    open=""
    [ -n "$button" ] && open="tap GameScene/SlidePanel/Body/$button
wait 0.6"
    run "$name" <<EOF
$to_puzzle
tap GameScene/TopPanel/MenuButton
wait 0.6
$open
screenshot OUT/$name.png
quit
EOF
done

# The sign-out dialog of a player signed in with an account.
printf '{"account_id": "player-1"}\n' > "$work/account-config.json"
run signout --config "$work/account-config.json" <<EOF
$to_puzzle
wait 0.5
tap GameScene/TopPanel/MenuButton
wait 0.6
tap GameScene/SlidePanel/Body/LogoutButton
wait 0.6
screenshot OUT/sign-out.png
quit
EOF

# Declining the terms: the alert that explains why they are needed.
run alert <<EOF
wait 1
tap PreloadScene/TermPanel/TermPanelBottomRT/DeclineButton
wait 0.6
screenshot OUT/alert.png
quit
EOF

# The seventh solve invites to the video channel.
autoplay channel 6
run channel <<EOF
wait 3
tap WelcomeScene/PlayButton
wait 1
tap GameScene/PlayPanel/QuickSolveButton
wait 0.5
key Return
wait 1.5
screenshot OUT/channel.png
quit
EOF

# The idle coins, after a day away.
run idle <<EOF
$to_puzzle
tap GameScene/PlayPanel/IdleCoinButton
wait 1
screenshot OUT/idle-coins.png
quit
EOF

# The idle coins in Spanish, whose title is the longest.
run idle-es <<EOF
$to_puzzle
$(in_language 2)
tap GameScene/PlayPanel/IdleCoinButton
wait 1
screenshot OUT/idle-coins-es.png
quit
EOF

# The store, a purchase in the sandbox store and the claim dialog.
run store --config "$root/docs/example-config.json" <<EOF
$to_puzzle
tap GameScene/TopPanel/CoinButton
wait 1
screenshot OUT/store.png
tap GameScene/StorePanel/RegularPanel/GOLD_MINE/BuyButton
wait 0.5
screenshot OUT/sandbox-store.png
tap SandboxStore/Dialog/Card/BuyButton
wait 1
screenshot OUT/claim-dialog.png
quit
EOF

# The sale: a remote record whose sale ends a day and two hours after the clock.
# (A remote record is taken whole or not at all: the other values are the defaults.)
cat > "$work/remote.json" <<EOF
{"starting_coin_amount": "100", "expose_a_letter_cost": "25", "remove_letters_cost": "35",
 "quick_solve_cost": "45", "secret_coins_interval": "10", "roll_for_coins_amount": "5,10,15,20",
 "critical_update": "0", "key_interval": "5", "chest_interval": "10", "idle_coin_cap": "50",
 "sale_screen": "$(( $(date -u -d "$now" +%s) + 93600 ))"}
EOF
printf '{"remote_config_url": "file://%s"}\n' "$work/remote.json" > "$work/sale-config.json"
run sale --config "$work/sale-config.json" <<EOF
$consent
tap WelcomeScene/PlayButton
wait 2
tap GameScene/TutorialPanel/Step1/Card/SkipButton
tap GameScene/TopPanel/CoinButton
wait 1
screenshot OUT/store-sale.png
quit
EOF
run sale-de --config "$work/sale-config.json" <<EOF
$to_puzzle
$(in_language 1)
tap GameScene/TopPanel/CoinButton
wait 1
screenshot OUT/store-sale-de.png
quit
EOF

# Nine solved puzzles: the tenth brings the level-up and the bonus roll.
autoplay levelup 9
run levelup <<EOF
wait 0.02
screenshot OUT/preload.png
wait 3
tap WelcomeScene/PlayButton
wait 1
tap GameScene/PlayPanel/QuickSolveButton
wait 0.5
key Return
wait 3
tap GameScene/PlayPanel/SolvedButtons/ContinueButton
wait 2.5
screenshot OUT/level-up.png
tap GameScene/LevelUpPanel/RewardButton
wait 0.5
screenshot OUT/roll.png
wait 3.9
screenshot OUT/roll-won.png
wait 4.1
screenshot OUT/roll-offer.png
tap GameScene/RollCoinPanel/WatchButton
wait 10
screenshot OUT/jackpot.png
quit
EOF

# The jackpot on a 16:9 desktop window.
if [ "$has_window" = 1 ]; then
    autoplay levelup-wide 9
    run levelup-wide --window 1920x1080 <<EOF
wait 3
tap WelcomeScene/PlayButton
wait 1
tap GameScene/PlayPanel/QuickSolveButton
wait 0.5
key Return
wait 3
tap GameScene/PlayPanel/SolvedButtons/ContinueButton
wait 2.5
tap GameScene/LevelUpPanel/RewardButton
wait 8.5
tap GameScene/RollCoinPanel/WatchButton
wait 10
screenshot OUT/jackpot-16x9.png
quit
EOF
fi

# Three keys collected, then a hidden chest: the chest room and the hidden-chest panel
# after the next solve (the counts are put straight into the preference store).
prefer() {  # prefer NAME KEY VALUE
    python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1]); c.execute("insert or replace into prefs values (?, ?)", (sys.argv[2], sys.argv[3])); c.commit()' \
        "$work/$1/prefs.sqlite" "$2" "$3"
}
solve_next='wait 3
tap WelcomeScene/PlayButton
wait 1
tap GameScene/PlayPanel/QuickSolveButton
wait 0.5
key Return
wait 3
tap GameScene/PlayPanel/SolvedButtons/ContinueButton
wait 2.5'
if command -v python3 > /dev/null; then
    autoplay chests 4
    prefer chests qbo_key_consume_counter4 3
    run chests <<EOF
$solve_next
screenshot OUT/chest-room.png
tap GameScene/ChestRoomPanel/Chest0/CloseImage
wait 0.3
tap GameScene/ChestRoomPanel/Chest4/CloseImage
wait 0.3
tap GameScene/ChestRoomPanel/Chest8/CloseImage
wait 8
screenshot OUT/chest-room-paid.png
quit
EOF
    autoplay hidden 4
    prefer hidden qbo_chest_consume_counter4 1
    run hidden <<EOF
$solve_next
screenshot OUT/hidden-chest.png
tap GameScene/SingleChestPanel/WatchButton
wait 5.6
screenshot OUT/hidden-chest-opened.png
quit
EOF
else
    echo "no python3: the chest room and hidden chest are not taken" >&2
fi

# The whole first pack played out: the end-of-pack panel.
autoplay pack 400
run pack <<EOF
wait 3
tap WelcomeScene/PlayButton
wait 1
screenshot OUT/end-of-pack.png
quit
EOF

if [ "$has_window" = 1 ]; then
    run welcome-16x9 --window 1920x1080 <<EOF
$consent
screenshot OUT/welcome-16x9.png
quit
EOF
    for shape in 600x800:puzzle-3x4 600x1300:puzzle-9x19.5 720x1280:puzzle-9x16 1920x1080:puzzle-16x9; do
        size="${shape%%:*}"; name="${shape#*:}"
        run "$name" --window "$size" <<EOF
$to_puzzle
type STARF
wait 1
screenshot OUT/$name.png
quit
EOF
    done
else
    echo "this build has no --window option: only the reference shape is taken" >&2
fi
echo "screenshots in docs/screenshots/"
