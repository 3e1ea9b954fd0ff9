#!/usr/bin/env bash
# The level in progress kept in resume.json beside the prefs: one case per run, named by the third
# argument. Each case drives the game headless with short scripts written here and looks at the file.
set -u
binary=$1 work=$2 case=$3
rm -rf "$work" && mkdir -p "$work"
cd "$work" || exit 1
prefs=$work/prefs.json
save=$work/resume.json
fail() { echo "$case: $*"; for f in *.txt; do echo "--- $f"; grep -v '^\[info\] \(RandomStartup\|CopyLevelBuffer0\|rmaxz\| Max\|InitPathVal\)' "$f"; done; exit 1; }
run() {  # run NAME [flags...] < script
  cat > "$1.scn"
  local name=$1
  shift
  "$binary" --headless --seed 1 --prefs "$prefs" "$@" --script "$name.scn" > "$name.txt" 2>&1
}
start_level='set MenuScript.SelNewVer true
set MenuScript.SelThemes 10
until MakeCube.StartFlag == true 10'

case $case in
  killed)
    # A run killed after three matches is continued to the same board, time and zoom.
    cat > a.scn <<SCN
$start_level
seconds 0.5
wheel 1
seconds 1
play 3
seconds 0.6
dump board
seconds 100000
SCN
    "$binary" --headless --seed 1 --prefs "$prefs" --scene MainGame --script a.scn > a.txt 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
      grep -q '^pairs ' a.txt 2> /dev/null && [ -f "$save" ] && break
      sleep 0.1
    done
    sleep 0.3
    kill -9 "$pid"
    wait "$pid" 2> /dev/null
    [ -f "$save" ] || fail "no resume.json after three matches"
    seconds=$(python3 -c 'import json,sys; print("%.1f" % json.load(open(sys.argv[1]))["seconds"])' "$save")
    distance=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["camera"]["distance"])' "$save")
    minsec=$(python3 -c 'import json,sys; s=int(json.load(open(sys.argv[1]))["seconds"]); print("%02d:%02d" % (s // 60, s % 60))' "$save")
    run b --continue <<SCN || fail "the continued run failed"
frames 1
expect scene == MainGame
expect label:MenuPanel/Canvas/MenuPanel/TopObject/TimeText == $minsec
until MakeCube.StartFlag == true 10
expect MakeCube.CardAmount == 78
dump board
frames 2
expect ProtectCameraFromWallClip.closestDistance1 == $distance
SCN
    diff <(grep -E '^(tile|pairs) ' a.txt) <(grep -E '^(tile|pairs) ' b.txt) > /dev/null ||
      fail "the continued board differs from the killed one"
    grep -q "^\[info\] resume: continuing level 1 with 78 tiles at $seconds s$" b.txt ||
      fail "the continued run did not go on from $seconds s"
    ;;
  menu)
    # Quitting mid-level keeps it; the menu offers it, and its button plays it on. Leaving it by the
    # exit button deletes the save, and the menu no longer offers it.
    run a --scene MainGame <<SCN || fail "first run"
$start_level
play 1
seconds 1
SCN
    [ -f "$save" ] || fail "quitting mid-level left no resume.json"
    run b --scene Menu <<SCN || fail "the menu did not offer the level or did not continue it"
frames 2
expect label:MenuCanvas/MenuObjects/PbContinue/Caption == CONTINUE LEVEL 1
click MenuCanvas/MenuObjects/PbContinue
until scene == MainGame 2
until MakeCube.StartFlag == true 10
expect MakeCube.CardAmount == 82
seconds 0.6
click MenuPanel/Canvas/MenuPanel/ExitButton
until scene == LevelSingle 2
SCN
    [ -f "$save" ] && fail "leaving the level by its exit button kept resume.json"
    run c --scene Menu <<SCN || fail "the menu offered a level after it was left"
frames 2
expect exists:MenuCanvas/MenuObjects/PbContinue == 0
SCN
    ;;
  finished)
    # A level played to its end is not continued.
    run a --scene MainGame <<SCN || fail "playing the level"
$start_level
play 1
seconds 1
SCN
    [ -f "$save" ] || fail "no resume.json after a match"
    run b --continue <<SCN || fail "playing the level to its end"
until MakeCube.StartFlag == true 10
play all
until exists:MenuPanel/Canvas/FinalPanel == 1 5
SCN
    [ -f "$save" ] && fail "a finished level kept resume.json"
    ;;
  corrupt)
    # A save that is no save, or names no level of the game, is moved aside and never blocks play.
    echo '{"format": 1, "cells": [' > "$save"
    run a --continue <<SCN || fail "a corrupt save stopped the game"
frames 1
expect scene == Boot
SCN
    grep -q '^\[error\] resume: .*resume.json is unusable (.*); moved it to .*resume.json.corrupt-' a.txt ||
      fail "no error line for the corrupt save"
    [ -f "$save" ] && fail "the corrupt save was left in place"
    ls resume.json.corrupt-* > /dev/null 2>&1 || fail "the corrupt save was not kept aside"
    rm -f resume.json.corrupt-*
    # A save whose tiles do not fit its level: the level is played afresh.
    cat > "$save" <<JSON
{"format":1,"source":0,"theme":10,"newThemes":true,"level":0,"levelNumber":1,"style":0,"seconds":12.5,
 "hints":2,"reshuffles":1,"camera":{"distance":19,"look":0,"tilt":-5},
 "cells":[[0,0,0,1],[0,0,1,1]],"undo":[],"redo":[]}
JSON
    run b --continue <<SCN || fail "a mismatched save stopped the level"
frames 1
expect scene == MainGame
until MakeCube.StartFlag == true 10
expect MakeCube.CardAmount == 84
expect PlayScript.HintCount == 5
SCN
    grep -q '^\[error\] resume: the saved level does not fit level 1 (cell 0 0 0 .*); moved the save to ' b.txt ||
      fail "no error line for the mismatched save"
    [ -f "$save" ] && fail "the mismatched save was left in place"
    # A save naming a theme the game does not have.
    echo '{"format":1,"source":0,"theme":7,"newThemes":true,"level":0,"levelNumber":1,"style":0,"seconds":1,"hints":1,"reshuffles":1,"camera":{"distance":19,"look":0,"tilt":0},"cells":[],"undo":[],"redo":[]}' > "$save"
    run c --continue <<SCN || fail "a save of an unknown theme stopped the game"
frames 1
expect scene == Boot
SCN
    grep -q '^\[error\] resume: .* names no level of this game (theme 7 is not one of the new themes)' c.txt ||
      fail "no error line for the unknown theme"
    ;;
  *)
    echo "unknown case $case"
    exit 2
    ;;
esac
exit 0
