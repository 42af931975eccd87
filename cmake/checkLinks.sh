#!/usr/bin/env bash
# The layer walls at link time: fails when a layer's library uses a symbol that only a layer
# it may not see defines (a function of the scenes declared by hand in the match layer links
# into the game, though no include of it would compile there).
#   checkLinks.sh NM LAYER=LIBRARY=SEEN,SEEN ...
# A symbol counts as the upper layer's when that layer defines it strongly (code or data,
# not an inline or template copy, which every layer that uses it holds) and neither the
# layer itself nor any it sees defines it at all.
set -euo pipefail
export LC_ALL=C  # one order for sort and comm
nm="$1"
shift
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

names=()
declare -A library seen
for given in "$@"; do
  IFS='=' read -r name path sees <<<"$given"
  names+=("$name")
  library[$name]="$path"
  seen[$name]="${sees//,/ }"
done

# Each library's external symbols as "TYPE<tab>NAME", demangled.
for name in "${names[@]}"; do
  "$nm" -g -C "${library[$name]}" 2>/dev/null |
    awk '{
      if (match($0, /^[0-9a-fA-F]+ [A-Za-z] /)) { t = substr($0, RLENGTH - 1, 1); s = substr($0, RLENGTH + 1) }
      else if (match($0, /^ +U /)) { t = "U"; s = substr($0, RLENGTH + 1) }
      else next
      print t "\t" s
    }' >"$tmp/$name.symbols"
  awk -F'\t' '$1 == "U" { print $2 }' "$tmp/$name.symbols" | sort -u >"$tmp/$name.uses"
  awk -F'\t' '$1 != "U" { print $2 }' "$tmp/$name.symbols" | sort -u >"$tmp/$name.defines"
  awk -F'\t' '$1 ~ /^[TDBRGSC]$/ { print $2 }' "$tmp/$name.symbols" | sort -u >"$tmp/$name.owns"
done

failed=0
for name in "${names[@]}"; do
  allowed=" $name ${seen[$name]} "
  seen_list="${seen[$name]// /, }"
  # What the layer uses that neither it nor a layer below it defines.
  cat "$tmp/$name.defines" >"$tmp/allowed"
  for below in ${seen[$name]}; do cat "$tmp/$below.defines" >>"$tmp/allowed"; done
  sort -u "$tmp/allowed" -o "$tmp/allowed"
  comm -23 "$tmp/$name.uses" "$tmp/allowed" >"$tmp/missing"
  for other in "${names[@]}"; do
    [[ "$allowed" == *" $other "* ]] && continue
    comm -12 "$tmp/missing" "$tmp/$other.owns" >"$tmp/upward"
    while IFS= read -r symbol; do
      echo "error: the $name layer uses $symbol, defined in the $other layer," \
        "which $name may not see (it sees ${seen_list:-none of the others})" >&2
      failed=1
    done <"$tmp/upward"
  done
done
if [[ $failed != 0 ]]; then
  echo "error: a layer links to a layer it may not see (cmake/Layers.cmake): move the code down, or hand it in from above" >&2
  exit 1
fi
