#!/usr/bin/env bash
# Three bots play a battle-mode match across processes on 127.0.0.1; one guest is killed with SIGKILL once the
# match is under way, and the host and the other guest must still play it to its end and exit 0.
#   tests/scripts/online_match.sh path/to/brawnel
set -uo pipefail
brawnel="$1"
source "$(dirname "$0")/free_port.sh"
work="$(mktemp -d)"
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  for name in host alice bob; do
    echo "--- $name (stdout)"; tail -n 20 "$work/$name.out" 2>/dev/null
    echo "--- $name (log)"; tail -n 30 "$work/$name.err" 2>/dev/null
  done
  exit 1
}

# Runs one bot with its own data folder and profile name; its exit status lands in $work/<name>.rc.
bot() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  ( XDG_DATA_HOME="$work/$name" BRAWNEL_PROFILE_NAME="$name" SDL_AUDIODRIVER=dummy \
      timeout 400 "$brawnel" --autoplay --headless "$@" >"$work/$name.out" 2>"$work/$name.err" &
    echo $! >"$work/$name.pid"
    wait $!
    echo $? >"$work/$name.rc" ) &
}

# Waits until the file holds the pattern, or fails after the given seconds.
wait_for() {
  local file="$1" pattern="$2" seconds="$3"
  for ((i = 0; i < seconds * 10; i++)); do
    grep -q "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no \"$pattern\" in $(basename "$file") within $seconds s"
}

port="$(free_udp_port)" || fail "no free port for the host"
bot host --host 3 --port "$port" --prep 2 --hero knight --seed 11
wait_for "$work/host.err" "Hosting room" 30
bot alice --join "127.0.0.1:$port" --hero knight --seed 12
bot bob --join "127.0.0.1:$port" --hero knight --seed 13

wait_for "$work/bob.out" "^layer 2:" 240
# Bob's own game (the child of its timeout), then the timeout itself: nothing else on the machine.
pkill -9 -P "$(cat "$work/bob.pid")" || fail "bob was not running when it was to be killed"
kill -9 "$(cat "$work/bob.pid")" 2>/dev/null

for name in host alice; do wait_for "$work/$name.rc" "." 300; done
for name in host alice; do
  [ "$(cat "$work/$name.rc")" = "0" ] || fail "$name exited with $(cat "$work/$name.rc")"
  grep -q "^run over: \(won the match\|the match is over\|out of the match\)" "$work/$name.out" ||
    fail "$name did not see the match end"
done
grep -q "^run over" "$work/bob.out" && fail "bob finished before it was killed: the kill did not come mid-match"
grep -q "Network: connection [0-9]* left" "$work/host.err" || fail "the host never dropped the killed guest"
echo "PASS: the host and alice finished the match after bob was killed"
tail -n 2 "$work/host.out" "$work/alice.out"
