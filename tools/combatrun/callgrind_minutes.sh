#!/usr/bin/env bash
# Counts the instructions of each combat minute of the benchmark battles under callgrind, the
# stable measure on a shared machine: for each battle, minute 1 and the mean of minutes 2 to 5,
# in millions. Only RunCombatPhase and what it calls is counted.
#
#   tools/combatrun/callgrind_minutes.sh BUILD [BATTLE...]   (BUILD: a Release build, e.g.
#                                                             build/bench)
# A battle is move:N or contact:N (default: move:1000 move:4000 contact:400 contact:1000
# contact:4000), or the battle of mixed arms mixmove:N or mixcontact:N, written with
# `combatrun --make-battle` and played with seed 7. JOBS runs (3 unless set) go at once; PHASES
# minutes (5 unless set) are played; with KEEP set to a folder, the callgrind files are kept there
# for callgrind_annotate.
set -euo pipefail
build=${1:?usage: callgrind_minutes.sh BUILD [BATTLE...]}
shift
battles=("$@")
[ ${#battles[@]} -gt 0 ] || battles=(move:1000 move:4000 contact:400 contact:1000 contact:4000)
run=$(realpath "$build/tools/combatrun/combatrun")
samples=$(realpath "$build/samples")
out=$(mktemp -d)
for b in "${battles[@]}"; do
  kind=${b%%:*} n=${b#*:}
  file=$samples/Minutes_${kind}_$n.kvn
  case $kind in
    contact) "$run" --make-battle "$n" "$file" --contact ;;
    mixmove) "$run" --make-battle "$n" "$file" --mixed ;;
    mixcontact) "$run" --make-battle "$n" "$file" --mixed --contact ;;
    *) "$run" --make-battle "$n" "$file" ;;
  esac
  echo "$b $file"
done | xargs -P "${JOBS:-3}" -L 1 sh -c \
  'mkdir -p '"$out"'/$0 && cd '"$out"'/$0 && valgrind --tool=callgrind --toggle-collect="RunCombatPhase*" \
     --dump-after="*RunCombatPhase*" --callgrind-out-file=cg.out '"$run"' $1 --seed 7 --phases '"${PHASES:-5}"' \
     >/dev/null 2>&1'
for b in "${battles[@]}"; do
  # One dump a minute, in order; each file's totals line counts that minute.
  mapfile -t minutes < <(for i in $(seq 1 "${PHASES:-5}"); do
    sed -n 's/^totals: \([0-9]*\).*/\1/p' "$out/$b/cg.out.$i"; done)
  awk -v b="$b" -v list="${minutes[*]}" 'BEGIN { n = split(list, m, " "); s = 0;
    for (i = 2; i <= n; ++i) s += m[i];
    printf "%-14s minute 1 %8.1f M   minutes 2-%d %8.1f M\n", b, m[1] / 1e6, n, (n > 1 ? s / (n - 1) / 1e6 : 0) }'
done
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp -r "$out"/. "$KEEP"/; fi
rm -rf "$out"
