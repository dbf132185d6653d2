#!/usr/bin/env bash
# Saves/s and p99 of the cloud service with 1, 2 and 4 instances behind HAProxy on one
# PostgreSQL primary (with its synchronous standby), beside pgbench running the same
# upsert on the same primary in the same run: on one connection (the floor), and on 16
# and 32 (what one and two instances' pools hold) for what the primary itself commits.
#
#   bench/cloud/cluster_scale.sh [SECONDS] [CONNECTIONS]   # default 8 s, 64 wrk connections
#
# Starts scripts/cloud-cluster.sh with four instances on ports from
# QUIBBO_CLUSTER_PORT (default 27430), and for each count an HAProxy of its own in front
# of the first instances; each wrk request is a new player's durable save. Stops the
# cluster at the end. Needs wrk and pgbench (installed when missing).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-8}"
connections="${2:-64}"
export QUIBBO_CLUSTER_PORT="${QUIBBO_CLUSTER_PORT:-27430}"
export QUIBBO_CLOUD_CREDENTIAL="${QUIBBO_CLOUD_CREDENTIAL:-cXVpYmJvOmJlbmNoLXNlY3JldC1vZi10aGUtY2xvdWQtc2F2ZQ==}"
base="$QUIBBO_CLUSTER_PORT"
cluster="$root/scripts/cloud-cluster.sh"
dir="${QUIBBO_CLUSTER_DIR:-/tmp/quibbo-cluster-$base}"
work="$(mktemp -d)"
chmod 755 "$work"  # HAProxy reads its configuration from here as nobody
haproxy_pid=
cleanup() {
  [ -n "$haproxy_pid" ] && kill "$haproxy_pid" 2>/dev/null || true
  "$cluster" stop
  rm -rf "$work"
}
trap cleanup EXIT

missing=()
command -v wrk >/dev/null || missing+=(wrk)
command -v pgbench >/dev/null || missing+=(postgresql-client)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=; [ "$(id -u)" -ne 0 ] && sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

"$cluster" start 4 >/dev/null
primary="$("$cluster" primary)"

# Each request saves a player nobody saved before: a new row, as a new player's first save.
cat >"$work/save.lua" <<'EOF'
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("tid", threads)
end
local n = 0
request = function()
  n = n + 1
  local body = string.format('{"appID":"quibbo","authP":"fb","usrID":"wrk-%d-%d","coins":%d,"no_ad":0,"pos":%d}',
    tid, n, n % 5000, n % 900)
  return wrk.format("POST", "/saveData", {["Authorization"] = "Basic " .. os.getenv("QUIBBO_CLOUD_CREDENTIAL"),
    ["Content-Type"] = "application/json"}, body)
end
EOF

# The same upsert as the service's, for pgbench; every save a new player.
positions="pos pos_de pos_es pos_fr pos_it pos_best_of_2016 pos_best_of_2017 pos_best_of_2018 pos_best_of_2019"
{
  echo '\set n random(1, 1000000000)'
  echo '\set p random(0, 899)'
  printf "INSERT INTO saves (app_id, auth_p, usr_id, coins, no_ad"
  for c in $positions; do printf ", %s" "$c"; done
  printf ", updated_at) VALUES ('quibbo', 'fb', 'pgbench-' || CAST(:n AS TEXT), CAST(:p AS BIGINT), 0"
  for _ in $positions; do printf ", CAST(:p AS INTEGER)"; done
  printf ", CAST(:n AS BIGINT)) ON CONFLICT (app_id, auth_p, usr_id) DO UPDATE SET coins = excluded.coins"
  for c in $positions; do printf ", %s = GREATEST(saves.%s, excluded.%s)" "$c" "$c" "$c"; done
  echo ", updated_at = excluded.updated_at;"
} >"$work/upsert.sql"
pgbench_rate() {
  local out
  out="$(pgbench -n -M prepared -c "$1" -j "$1" -T "$seconds" -f "$work/upsert.sql" \
    "postgresql://127.0.0.1:$primary/postgres?user=nobody" 2>&1)" || { echo "$out" >&2; return 1; }
  echo "$out" | sed -n 's/^tps = \([0-9.]*\).*/\1/p' | cut -d. -f1
}

echo "one PostgreSQL primary with a synchronous standby, durable saves of new players, $seconds s each,"
echo "wrk with $connections kept-open connections through HAProxy"
printf '%-28s %10s %10s %10s %8s\n' "" "saves/s" "p50" "p99" "errors"
# The primary keeps 100 connections; four instances hold 64 of them.
for c in 1 16 32; do printf '%-28s %10s\n' "pgbench, $c connection(s)" "$(pgbench_rate "$c")"; done
for n in 1 2 4; do
  port=$((base + 20 + n))
  {
    printf 'global\n    maxconn 8000\ndefaults\n    mode http\n    timeout connect 2s\n    timeout client 30s\n'
    printf '    timeout server 30s\n    option http-keep-alive\nfrontend cloud\n    bind 127.0.0.1:%s\n' "$port"
    printf '    default_backend instances\nbackend instances\n    balance roundrobin\n'
    for i in $(seq 1 "$n"); do printf '    server cloud%s 127.0.0.1:%s\n' "$i" $((base + 10 + i)); done
  } >"$work/haproxy-$n.cfg"
  # As the cluster's own processes: as nobody when run as root, its pid in the cluster's folder.
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- haproxy -f "$work/haproxy-$n.cfg" -D -p "$dir/bench-haproxy.pid"
  else
    haproxy -f "$work/haproxy-$n.cfg" -D -p "$dir/bench-haproxy.pid"
  fi
  haproxy_pid="$(cat "$dir/bench-haproxy.pid")"
  out="$(wrk -t4 -c"$connections" -d"${seconds}s" --latency -s "$work/save.lua" "http://127.0.0.1:$port" 2>&1)"
  kill "$haproxy_pid"
  haproxy_pid=
  rate="$(echo "$out" | sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' | cut -d. -f1)"
  p50="$(echo "$out" | awk '$1 == "50%" {print $2}')"
  p99="$(echo "$out" | awk '$1 == "99%" {print $2}')"
  errors="$(echo "$out" | sed -n 's/.*Non-2xx or 3xx responses: *\([0-9]*\).*/\1/p')"
  # Socket errors: connect, read, write and time-outs together.
  socket="$(echo "$out" | sed -n 's/.*connect \([0-9]*\), read \([0-9]*\), write \([0-9]*\), timeout \([0-9]*\).*/\1+\2+\3+\4/p')"
  printf '%-28s %10s %10s %10s %8s\n' "$n instance(s) behind HAProxy" "$rate" "$p50" "$p99" \
    "$((${errors:-0} + ${socket:-0}))"
done
