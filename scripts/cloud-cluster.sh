#!/usr/bin/env bash
# The cloud save service in the shape a deployment runs, on this machine's loopback:
# PostgreSQL with a synchronous standby under pg_auto_failover (a monitor and two
# nodes), several quibbo-cloud instances that find the primary themselves (a two-host
# connection string with target_session_attrs=read-write), and HAProxy in front of them,
# checking each instance's /health.
#
#   scripts/cloud-cluster.sh start [INSTANCES]   # default 2; prints the address to use
#   scripts/cloud-cluster.sh status
#   scripts/cloud-cluster.sh primary              # the port of the node that takes writes
#   scripts/cloud-cluster.sh kill primary|N       # SIGKILL the primary node (its manager
#                                                 # too) or instance N, as a crash would
#   scripts/cloud-cluster.sh stop
#
# Its sockets are in that folder; PostgreSQL listens on 127.0.0.1 only.
# Everything runs as a normal user (as root: as "nobody") in QUIBBO_CLUSTER_DIR (default
# a folder under /tmp), on ports from QUIBBO_CLUSTER_PORT (default 25430) upwards, and is
# started and stopped by this script alone: nothing is enabled at boot. The packages it
# needs (haproxy, pg_auto_failover) are installed on the first start when missing.
# The service needs QUIBBO_CLOUD_CREDENTIAL in the environment.
set -euo pipefail
ulimit -n "$(ulimit -Hn)"  # HAProxy and the instances hold a descriptor per connection
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="${QUIBBO_CLUSTER_PORT:-25430}"
dir="${QUIBBO_CLUSTER_DIR:-/tmp/quibbo-cluster-$base}"
cloud="${QUIBBO_CLOUD_EXE:-$root/build/quibbo-cloud}"
pgbin=/usr/lib/postgresql/15/bin
monitor_port=$base
node_ports=($((base + 1)) $((base + 2)))
proxy_port=$((base + 10))
first_instance_port=$((base + 11))

as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- env PATH="$pgbin:$PATH" HOME="$dir" PG_REGRESS_SOCK_DIR="$dir" PGHOST="$dir" "$@"
  else
    env PATH="$pgbin:$PATH" HOME="$dir" PG_REGRESS_SOCK_DIR="$dir" PGHOST="$dir" "$@"
  fi
}

install_packages() {
  local missing=()
  for p in haproxy postgresql-15-auto-failover pg-auto-failover-cli; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=; [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
  # The package's own HAProxy is not this cluster's: keep it from starting at boot.
  if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    $sudo systemctl disable --now haproxy >/dev/null 2>&1 || true
  fi
}

monitor_uri() { echo "postgres://autoctl_node@127.0.0.1:$monitor_port/pg_auto_failover?sslmode=disable"; }
service_url() {
  echo "postgresql://127.0.0.1:${node_ports[0]},127.0.0.1:${node_ports[1]}/postgres?user=nobody&target_session_attrs=read-write&connect_timeout=2"
}

# Waits until `pg_autoctl show state` lists one node alone (single), or a primary and
# its secondary.
wait_for_state() {
  local want="$1"
  for _ in $(seq 1 120); do
    local state
    state="$(as_user pg_autoctl show state --pgdata "$dir/monitor" 2>/dev/null || true)"
    if [ "$want" = single ] && echo "$state" | grep -qE "\| *single *\| *single *$"; then return 0; fi
    if echo "$state" | grep -qE "\| *primary *\| *primary *$" && echo "$state" | grep -qE "\| *secondary *\| *secondary *$"; then
      return 0
    fi
    sleep 1
  done
  echo "the cluster did not reach the state wanted ($want):" >&2
  as_user pg_autoctl show state --pgdata "$dir/monitor" >&2 || true
  return 1
}

# How fast a lost primary is replaced. pg_auto_failover's defaults (20 s until a node
# counts as unhealthy, 30 s more before its standby may take writes) keep writes away
# for about 50 s; here a node is unhealthy after 6 s of failed checks every 2 s, and a
# primary cut off from the monitor demotes itself after 6 s, which the monitor waits out
# (10 s) before promoting, so two primaries never take writes at once.
failover_settings() {
  local set
  for set in health_check_period=2s health_check_retry_delay=1s node_considered_unhealthy_timeout=6s \
    primary_demote_timeout=10s; do
    as_user psql -h 127.0.0.1 -p "$monitor_port" -d pg_auto_failover -qc \
      "ALTER SYSTEM SET pgautofailover.${set%%=*} = '${set#*=}'" >/dev/null
  done
  as_user psql -h 127.0.0.1 -p "$monitor_port" -d pg_auto_failover -qc "SELECT pg_reload_conf()" >/dev/null
}

start_node() {
  local name="$1" port="$2"
  as_user pg_autoctl create postgres --pgdata "$dir/$name" --pgport "$port" --pgctl "$pgbin/pg_ctl" \
    --hostname 127.0.0.1 --listen 127.0.0.1 --name "$name" --auth trust --no-ssl --username nobody --dbname postgres \
    --monitor "$(monitor_uri)" </dev/null >"$dir/$name.log" 2>&1
  as_user pg_autoctl config set --pgdata "$dir/$name" timeout.network_partition_timeout 6 >/dev/null
  as_user setsid pg_autoctl run --pgdata "$dir/$name" </dev/null >>"$dir/$name.log" 2>&1 &
  echo $! >"$dir/$name.pid"
}

start() {
  local instances="${1:-2}"
  [ -n "${QUIBBO_CLOUD_CREDENTIAL:-}" ] || { echo "set QUIBBO_CLOUD_CREDENTIAL first" >&2; exit 2; }
  [ -x "$cloud" ] || { echo "build quibbo-cloud first (./scripts/build.sh)" >&2; exit 2; }
  [ -e "$dir" ] && { echo "$dir exists: stop the cluster first" >&2; exit 2; }
  install_packages
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
  as_user setsid pg_autoctl create monitor --pgdata "$dir/monitor" --pgport "$monitor_port" --pgctl "$pgbin/pg_ctl" \
    --hostname 127.0.0.1 --listen 127.0.0.1 --auth trust --no-ssl --run </dev/null >"$dir/monitor.log" 2>&1 &
  echo $! >"$dir/monitor.pid"
  for _ in $(seq 1 60); do as_user pg_autoctl show uri --pgdata "$dir/monitor" --monitor >/dev/null 2>&1 && break; sleep 1; done
  failover_settings
  start_node node1 "${node_ports[0]}"
  wait_for_state single
  start_node node2 "${node_ports[1]}"
  wait_for_state secondary

  local servers=""
  for i in $(seq 1 "$instances"); do
    local port=$((first_instance_port + i - 1))
    # The pid file names the service itself, which takes the stop signal.
    as_user setsid sh -c 'echo $$ >"$1"; shift; exec "$@"' sh "$dir/cloud$i.pid" \
      "$cloud" --db "$(service_url)" --host 127.0.0.1 --port "$port" --rate 0 --trust-forwarded-for \
      </dev/null >"$dir/cloud$i.log" 2>&1 &
    servers+="    server cloud$i 127.0.0.1:$port check inter 500ms fall 2 rise 1"$'\n'
  done
  cat >"$dir/haproxy.cfg" <<EOF
global
    maxconn 8000
defaults
    mode http
    timeout connect 2s
    timeout client 30s
    timeout server 30s
    timeout http-request 10s
    option http-keep-alive
    retries 2
    option redispatch
frontend cloud
    bind 127.0.0.1:$proxy_port
    option forwardfor
    default_backend instances
backend instances
    balance roundrobin
    option httpchk GET /health
    http-check expect status 200
$servers
EOF
  as_user haproxy -f "$dir/haproxy.cfg" -D -p "$dir/haproxy.pid"
  for _ in $(seq 1 50); do
    curl -sf "http://127.0.0.1:$proxy_port/health" >/dev/null 2>&1 && break
    sleep 0.2
  done
  echo "quibbo-cloud cluster: http://127.0.0.1:$proxy_port ($instances instances; primary and synchronous standby under pg_auto_failover)"
}

stop() {
  [ -d "$dir" ] || return 0
  [ -f "$dir/haproxy.pid" ] && kill "$(cat "$dir/haproxy.pid")" 2>/dev/null || true
  for f in "$dir"/cloud*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null || true; done
  for name in node2 node1 monitor; do
    [ -d "$dir/$name" ] && as_user pg_autoctl stop --pgdata "$dir/$name" >/dev/null 2>&1 || true
  done
  for name in node2 node1 monitor; do
    local pid; pid="$(cat "$dir/$name.pid" 2>/dev/null || true)"
    for _ in $(seq 1 50); do [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  done
  rm -rf "$dir"
}

# The port of the node that is not in recovery, if one answers.
primary() {
  for port in "${node_ports[@]}"; do
    if [ "$(as_user psql -h 127.0.0.1 -p "$port" -d postgres -Atqc 'SELECT pg_is_in_recovery()' 2>/dev/null)" = f ]; then
      echo "$port"
      return 0
    fi
  done
  echo "no node takes writes" >&2
  return 1
}

# Kills a node as a lost machine would go: its postgres and its pg_autoctl (one process
# group), so that nothing restarts it in place and the standby has to take over.
kill_primary() {
  local port name pid
  port="$(primary)"
  for i in 0 1; do [ "${node_ports[$i]}" = "$port" ] && name="node$((i + 1))"; done
  pid="$(head -1 "$dir/$name/postmaster.pid")"
  kill -KILL -- "-$(ps -o pgid= -p "$pid" | tr -d ' ')"
  echo "killed $name (port $port)"
}

kill_instance() {
  kill -KILL "$(cat "$dir/cloud$1.pid")"
  echo "killed instance $1 (port $((first_instance_port + $1 - 1)))"
}

case "${1:-}" in
  start) start "${2:-2}" ;;
  stop) stop ;;
  status) as_user pg_autoctl show state --pgdata "$dir/monitor" ;;
  primary) primary ;;
  kill) if [ "${2:-}" = primary ]; then kill_primary; else kill_instance "${2:?primary or an instance number}"; fi ;;
  *) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
