#!/usr/bin/env bash
# Runs the headless demo and checks that it exits 0 and enters the scenes given, in that order, as its
# last scene lines.
set -u
binary=$1 work=$2
shift 2
rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1
"$binary" --headless --seed 3 --prefs "$work/prefs.json" "${@:1:$#-1}" > out.txt 2> err.txt
rc=$?
want=${*: -1}
got=$(sed -n 's/^demo: scene //p' out.txt | tr '\n' ' ' | sed 's/ $//')
grep -v '^\[info\]' out.txt err.txt
if [ "$rc" -ne 0 ]; then echo "demo exit code $rc"; exit 1; fi
case "$got" in
  *"$want") exit 0 ;;
  *) echo "scenes entered: '$got', expected to end with '$want'"; exit 1 ;;
esac
