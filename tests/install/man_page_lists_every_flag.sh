#!/bin/sh
# Every option the program's --help lists must be documented in the manual page.
# usage: man_page_lists_every_flag.sh CUBITAIRE MAN_PAGE
game=$1
page=$2
flags=$("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$flags" ] || { echo "no options found in --help"; exit 1; }
missing=""
for flag in $flags; do
  name=${flag#--}
  # The page spells a flag as \-\-name.
  grep -Eq "\\\\-\\\\-$name([^a-z-]|\$)" "$page" || missing="$missing $flag"
done
[ -z "$missing" ] || { echo "the manual page does not document:$missing"; exit 1; }
echo "all $(echo "$flags" | wc -l) options documented"
