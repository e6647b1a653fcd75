#!/usr/bin/env bash
# Plays the benchmark battles headless on every seat and prints one line per run: the battle,
# the seat, the seed, the phases and the hash of the resulting state. A change that must keep
# every result bit for bit records the lines before and compares after:
#
#   tools/combatrun/hashes.sh BUILD > before.txt      (BUILD: e.g. build/bench)
#   tools/combatrun/hashes.sh BUILD | diff before.txt -
#
# The battles are Battle400 and `--make-battle` movement and contact battles of 100, 400, 1,000
# and 4,000 units, seeds 3 and 7, phases 1, 3 and 10. JOBS runs (3 unless set) go at once.
set -euo pipefail
build=${1:?usage: hashes.sh BUILD}
run=$build/tools/combatrun/combatrun
samples=$build/samples
[ -x "$run" ] && [ -f "$samples/Battle400.kvn" ] || { echo "build combatrun and battle400 first" >&2; exit 1; }
for n in 100 400 1000 4000; do
  "$run" --make-battle "$n" "$samples/HashMove$n.kvn"
  "$run" --make-battle "$n" "$samples/HashContact$n.kvn" --contact
done
for battle in Battle400 HashMove100 HashMove400 HashMove1000 HashMove4000 HashContact100 \
              HashContact400 HashContact1000 HashContact4000; do
  for seat in blue red observer umpire; do
    for seed in 3 7; do
      for phases in 1 3 10; do
        echo "$battle $seat $seed $phases"
      done
    done
  done
done | xargs -P "${JOBS:-3}" -L 1 sh -c \
  'echo "$0 $1 $2 $3 $('"$run"' '"$samples"'/$0.kvn --seat $1 --seed $2 --phases $3 | sed -n "s/^sha256 //p")"' |
  sort
