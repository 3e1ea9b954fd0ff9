#!/usr/bin/env bash
# Runs one scenario script headless and checks its exit code against the script's "# expect-exit: N"
# (default 0). A script that expects to fail also says how, on "# expect-error: TEXT" lines: each TEXT
# must appear in what the run wrote to stderr, with the script's path shortened to its file name, e.g.
# "# expect-error: runner_bad_number.scn:4: frames: bad frame count 'three'".
set -u
binary=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
expected=$(sed -n 's/^# expect-exit: *\([0-9]*\).*/\1/p' "$script" | head -n 1)
flags=$(sed -n 's/^# flags: *//p' "$script" | head -n 1)
mapfile -t errors < <(sed -n 's/^# expect-error: *//p' "$script")
cd "$work" || exit 1
# shellcheck disable=SC2086
"$binary" --headless --seed 1 --prefs "$work/prefs.json" $flags --script "$script" > "$work/out.txt" 2> "$work/err.txt"
rc=$?
cat "$work/out.txt" "$work/err.txt"
if [ "$rc" -ne "${expected:-0}" ]; then
  echo "exit code $rc, expected ${expected:-0}"
  exit 1
fi
if [ "${expected:-0}" -ne 0 ] && [ ${#errors[@]} -eq 0 ]; then
  echo "a script that expects exit ${expected} must say which error on a '# expect-error: TEXT' line"
  exit 1
fi
said=$(sed "s|$script|$(basename "$script")|g" "$work/err.txt")
for want in "${errors[@]}"; do
  if ! grep -qF -- "$want" <<<"$said"; then
    echo "missing on stderr: $want"
    exit 1
  fi
done
exit 0
