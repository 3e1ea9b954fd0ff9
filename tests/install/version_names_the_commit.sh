#!/bin/sh
# --version names the checkout's commit, and a `git archive` tarball of it, built without git history,
# would stamp the same commit from cmake/commit.txt.
# usage: version_names_the_commit.sh CUBITAIRE SOURCE_DIR   (exit 77: skipped, not a git checkout)
game=$1
src=$2
out=$("$game" --version)
head=$(git -C "$src" rev-parse HEAD 2>/dev/null | cut -c1-12)
[ -n "$head" ] || { echo "not a git checkout: $out"; exit 77; }
echo "$out" | grep -Eq "^cubitaire [0-9]+\.[0-9]+\.[0-9]+ \(commit $head(-dirty)?\)\$" ||
  { echo "--version printed '$out', the checkout is at $head"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git -C "$src" archive HEAD cmake | tar -x -C "$tmp" || exit 1
cmake -DSOURCE_DIR="$tmp" -DOUT="$tmp/build_commit.h" -P "$tmp/cmake/commit_stamp.cmake" || exit 1
grep -q "CUBI_BUILD_COMMIT \"$head\"" "$tmp/build_commit.h" ||
  { echo "from a tarball:"; cat "$tmp/build_commit.h"; exit 1; }
echo "$out; a tarball stamps $head"
