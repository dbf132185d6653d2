#!/usr/bin/env bash
# Kill test: the game is killed with SIGKILL at random moments again and again (during
# start-up, play, saves, reward screens and purchases), and after each kill the next
# start must reach the welcome screen with nothing lost:
#   - no record file is torn (a torn one would be moved aside as "*.corrupt");
#   - the pack position never goes backwards;
#   - coins never fall, and rise only with a solve or with a purchase that was bought,
#     and a bought pack pays once (its coins and its paid mark are one write; the store
#     delivers an unfinished purchase again at the next start); a level-up left unpaid by
#     a kill pays its bonus once, when the next start opens the puzzle screen.
# Every tenth round begins on a fresh data folder, so first starts are killed too.
# Prints one line: kills, starts and the losses found; exits 1 when there is one.
#
#   tools/kill_test.sh [--kills N] [--exe build/quibbo] [--seed S] [--keep]
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills_wanted=300
exe="$root/build/quibbo"
seed=1
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills_wanted="$2"; shift 2 ;;
    --exe) exe="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--kills N] [--exe FILE] [--seed S] [--keep]" >&2; exit 2 ;;
  esac
done
[ -x "$exe" ] || { echo "kill test: no game at $exe (build it first)" >&2; exit 2; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
RANDOM=$seed

work="$(mktemp -d "${TMPDIR:-/tmp}/quibbo-kill.XXXXXX")"
[ "$keep" = 1 ] || trap 'rm -rf "$work"' EXIT
data="$work/data"

accept='tap PreloadScene/TermPanel/TermPanelBottomRT/AcceptButton
wait 0.2
tap PreloadScene/AdPanel/AdPanelBottomRT/AcceptButton
wait 3'
look='dump
tap WelcomeScene/PlayButton
wait 1
dump
quit'
printf 'wait 3\n%s\n' "$look" > "$work/check.txt"
printf 'wait 1\n%s\n%s\n' "$accept" "$look" > "$work/check-consent.txt"
# A coin purchase from the store, delivered and claimed.
cat > "$work/buy.txt" <<'EOF'
wait 3
tap WelcomeScene/PlayButton
wait 1
tap GameScene/TopPanel/CoinButton
wait 1
tap GameScene/StorePanel/RegularPanel/GOLD_MINE/BuyButton
wait 0.5
tap SandboxStore/Dialog/Card/BuyButton
wait 1
tap GameScene/ClaimCoinDialog/Body/ClaimButton
wait 8
quit
EOF

pack_coins=2000  # what the bought pack pays
kills=0 starts=0 rounds=0 losses=0 purchases=0
retried=""
coins=-1 index=-1
levels_paid=""
report=""
loss() {
  losses=$((losses + 1))
  report+=" [round $rounds: $1]"
  [ "$keep" = 1 ] && cp -a "$data" "$work/loss-$rounds"
}
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | head -1 | cut -d: -f2 | tr -d '"'; }

# Starts the game to the welcome screen and the puzzle; checks it against the last look.
check() {
  local bought=$1 out screen now_coins now_index
  starts=$((starts + 1))
  out="$("$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/check.txt" 2>/dev/null)"
  if [ "$(field screen "$(head -1 <<<"$out")")" = preload ]; then
    # Killed before the consent panels were completed: they are asked again.
    out="$("$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/check-consent.txt" 2>/dev/null)"
  fi
  screen="$(field screen "$(head -1 <<<"$out")")"
  if [ -z "$out" ]; then
    # The start printed nothing at all: say why, and try once more, so that a start that
    # failed for a passing reason is told apart from one that cannot reach the welcome.
    local why
    why="$("$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/check.txt" 2>&1 >/dev/null | tail -1)"
    out="$("$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/check.txt" 2>/dev/null)"
    [ "$(field screen "$(head -1 <<<"$out")")" = preload ] &&
      out="$("$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/check-consent.txt" 2>/dev/null)"
    screen="$(field screen "$(head -1 <<<"$out")")"
    [ "$screen" = welcome ] && retried+=" [round $rounds: a start printed nothing (${why:-no message}); the next one did]"
  fi
  if [ "$screen" != welcome ]; then
    loss "the start after the kill shows \"$screen\", not the welcome screen"
    return
  fi
  now_coins="$(field coins "$(sed -n 2p <<<"$out")")"
  now_index="$(field gameIndex "$(sed -n 2p <<<"$out")")"
  if ! [[ "$now_coins" =~ ^[0-9]+$ && "$now_index" =~ ^[0-9]+$ ]]; then
    loss "no coins or position in the dump: $out"
    return
  fi
  local torn
  torn="$(cd "$data" && ls -d ./*.corrupt* 2>/dev/null | tr '\n' ' ')"
  [ -n "$torn" ] && loss "files moved aside as damaged: $torn"
  if [ "$coins" -ge 0 ]; then
    [ "$now_index" -lt "$index" ] && loss "position went back from $index to $now_index"
    [ "$now_coins" -lt "$coins" ] && loss "coins fell from $coins to $now_coins"
    if [ "$bought" = 1 ]; then
      local paid=$((now_coins - coins))
      if [ "$paid" -eq $((2 * pack_coins)) ]; then
        loss "a purchase of $pack_coins coins was paid twice ($coins to $now_coins)"
      elif [ "$paid" -ne 0 ] && [ "$paid" -ne "$pack_coins" ]; then
        loss "a purchase of $pack_coins coins changed the balance from $coins to $now_coins"
      fi
    elif [ "$now_coins" -gt "$coins" ] && [ "$now_index" -eq "$index" ]; then
      # A level-up reached by the last solve before the kill is offered (and its bonus
      # of 5 to 20 paid) when the puzzle screen opens: once per level.
      local rise=$((now_coins - coins))
      if [ $((index % 10)) = 0 ] && [ "$index" -gt 0 ] && [ "$rise" -ge 5 ] && [ "$rise" -le 20 ] &&
        [[ " $levels_paid " != *" $index "* ]]; then
        levels_paid+=" $index"
      else
        loss "coins rose from $coins to $now_coins without a solve or a purchase"
      fi
    fi
  fi
  coins=$now_coins
  index=$now_index
}

while [ "$kills" -lt "$kills_wanted" ]; do
  if [ $((rounds % 10)) = 0 ]; then
    rm -rf "$data"
    mkdir -p "$data"
    coins=-1 index=-1 levels_paid=""
  fi
  rounds=$((rounds + 1))
  # Most rounds play; every fourth one buys coins (once the consent is settled).
  bought=0
  if [ $((rounds % 4)) = 0 ] && [ "$coins" -ge 0 ]; then
    bought=1
    purchases=$((purchases + 1))
    "$exe" --headless --data-dir "$data" --seed "$rounds" --script "$work/buy.txt" >/dev/null 2>&1 &
  else
    "$exe" --headless --data-dir "$data" --seed "$rounds" --autoplay 100000 >/dev/null 2>&1 &
  fi
  pid=$!
  starts=$((starts + 1))
  # A third of the kills fall in the first tenth of a second (start-up), the rest
  # anywhere in the first two and a half seconds (play, saves, reward screens).
  if [ $((RANDOM % 3)) = 0 ]; then delay=$((RANDOM % 100)); else delay=$((RANDOM % 2500)); fi
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then
    kills=$((kills + 1))
  fi
  wait "$pid" 2>/dev/null
  check "$bought"
done

echo "kill test: $kills kills, $starts starts, $purchases purchase rounds, $losses losses${report}${retried}"
[ "$losses" = 0 ]
