#!/usr/bin/env bash
# scripts/check-layers on a small tree: each wrong-way include is reported by file and line, the right
# ways pass, and a clean tree exits 0.
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/platform/core "$tree"/levels "$tree"/board "$tree"/play "$tree"/selection "$tree"/app
printf '#include <vector>\n#include "platform/core/b.h"\n' > "$tree"/platform/core/a.h
printf '#include "platform/core/a.h"\n' > "$tree"/levels/l.h
printf '#include "levels/l.h"\n#include "platform/core/a.h"\n' > "$tree"/board/b.cpp
printf '#include "board/b.h"\n' > "$tree"/play/p.cpp
printf '#include "play/p.h"\n' > "$tree"/selection/s.cpp
printf '#include "content/c.h"\n#include "board/b.h"\n' > "$tree"/app/main.cpp
if ! out=$("$check" "$tree"); then
  echo "a clean tree failed:"; echo "$out"; exit 1
fi

printf '#include "platform/core/a.h"\n#include "board/x.h"\n' > "$tree"/platform/core/bad.h
printf '#include "selection/s.h"\n' > "$tree"/play/bad.cpp
printf '  #  include <app/game.h>\n' > "$tree"/levels/bad.cpp
printf '#include "../board/b.h"\n' > "$tree"/selection/rel.cpp
out=$("$check" "$tree")
rc=$?
echo "$out"
[ "$rc" -eq 1 ] || { echo "exit $rc, expected 1"; exit 1; }
for want in "platform/core/bad.h:2: platform/ includes board/x.h" "play/bad.cpp:1: play/ includes selection/s.h" \
    "levels/bad.cpp:1: levels/ includes app/game.h" "selection/rel.cpp:1: includes \"../board/b.h\" by a relative path"; do
  grep -qF "$want" <<<"$out" || { echo "missing: $want"; exit 1; }
done
[ "$(grep -c 'a layer above it\|relative path' <<<"$out")" -eq 4 ] || { echo "expected exactly 4 findings"; exit 1; }
exit 0
