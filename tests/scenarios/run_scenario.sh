#!/usr/bin/env bash
# Runs one scenario script headless and checks its exit code against the script's "# expect-exit: N".
set -u
binary=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
expected=$(sed -n 's/^# expect-exit: *\([0-9]*\).*/\1/p' "$script" | head -n 1)
flags=$(sed -n 's/^# flags: *//p' "$script" | head -n 1)
cd "$work" || exit 1
# shellcheck disable=SC2086
"$binary" --headless --seed 1 --prefs "$work/prefs.json" $flags --script "$script" > "$work/out.txt" 2> "$work/err.txt"
rc=$?
cat "$work/out.txt" "$work/err.txt"
if [ "$rc" -ne "${expected:-0}" ]; then
  echo "exit code $rc, expected ${expected:-0}"
  exit 1
fi
exit 0
