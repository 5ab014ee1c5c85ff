#!/usr/bin/env bash
# Two players race each other on loopback: one relay (dustline-rooms --port 0),
# two `dustline --play SCRIPT` processes, each on its own data directory
# (NAME.data/one and NAME.data/two) with a host_config.json naming the relay.
# The relay is stopped by its pid whatever happens. Checks: both exit 0,
# exactly one shows place 1, the winner is paid 1000/50 and the loser 500/10,
# and each lobby names the other.
#   RunRace.sh DUSTLINE RELAY SCRIPT WORK
set -u
dustline=$1 relay=$2 script=$3 work=$4
name=$(basename "$script" .play)
dir=$(dirname "$script")
rm -rf "$work"
mkdir -p "$work"

"$relay" --port 0 --host 127.0.0.1 >"$work/relay.log" 2>&1 &
relay_pid=$!
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  kill "$relay_pid" 2>/dev/null
  wait "$relay_pid" 2>/dev/null
}
trap cleanup EXIT

# The relay prints its port once bound; a busy machine gets up to a minute.
port=""
for _ in $(seq 1 600); do
  port=$(sed -n 's/.*listening on [^:]*:\([0-9][0-9]*\).*/\1/p' "$work/relay.log" | head -n 1)
  [ -n "$port" ] && break
  kill -0 "$relay_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "$name: the relay did not start"
  cat "$work/relay.log"
  exit 1
fi

seed=1
for player in one two; do
  data="$work/$player"
  mkdir -p "$data"
  cp -r "$dir/$name.data/$player/." "$data/"
  printf '{"version": 1, "rooms": {"host": "127.0.0.1", "port": %s, "connectTimeoutSeconds": 30}}\n' "$port" \
    >"$data/host_config.json"
  "$dustline" --data "$data" --seed "$seed" --play "$script" >"$work/$player.out" 2>"$work/$player.err" &
  pids+=($!)
  seed=$((seed + 1))
done

failed=0
codes=()
for p in "${pids[@]}"; do
  wait "$p"
  codes+=($?)
done
pids=()
for i in 0 1; do
  player=$([ "$i" = 0 ] && echo one || echo two)
  echo "=== $player (exit ${codes[$i]}) ==="
  cat "$work/$player.out"
  if [ "${codes[$i]}" != 0 ]; then
    failed=1
    echo "--- $player stderr ---"
    tail -n 40 "$work/$player.err"
  fi
done
[ "$failed" = 0 ] || exit 1

place() { grep -m1 -o 'txt_result_placeMy: [12]' "$work/$1.out" | grep -o '[12]$'; }
money() { grep -m1 -o 'txt_result_rewardMoney: [0-9]*' "$work/$1.out" | grep -o '[0-9]*$'; }
gold() { grep -m1 -o 'txt_result_rewardGold: [0-9]*' "$work/$1.out" | grep -o '[0-9]*$'; }
enemy() { grep -m1 -o 'username_Enemy: .*' "$work/$1.out" | sed 's/^username_Enemy: //'; }
me() { grep -m1 -o 'username_My: .*' "$work/$1.out" | sed 's/^username_My: //'; }

one=$(place one) two=$(place two)
if [ -z "$one" ] || [ -z "$two" ] || [ "$one" = "$two" ]; then
  echo "$name: expected exactly one winner, places \"$one\" and \"$two\""
  exit 1
fi
for player in one two; do
  p=$(place $player) m=$(money $player) g=$(gold $player)
  if [ "$p" = 1 ]; then want="1000 50"; else want="500 10"; fi
  if [ "$m $g" != "$want" ]; then
    echo "$name: $player placed $p and was paid $m/$g, expected $want"
    exit 1
  fi
done
if [ -z "$(me one)" ] || [ "$(enemy one)" != "$(me two)" ] || [ "$(enemy two)" != "$(me one)" ]; then
  echo "$name: the lobbies do not name each other: one sees \"$(enemy one)\" (is \"$(me one)\"), two sees \"$(enemy two)\" (is \"$(me two)\")"
  exit 1
fi
echo "$name: player $([ "$one" = 1 ] && echo one || echo two) won"
