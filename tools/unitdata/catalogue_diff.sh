#!/usr/bin/env bash
# Lists every word of the catalogue (unit types, weapons, air-defence profiles, artillery
# weapons) that differs between two revisions, as the program loads them:
#
#   tools/unitdata/catalogue_diff.sh OLD NEW [BUILD]
#
# OLD and NEW are each a built program resource module (BUILD/apps/korvan4-res.dll), a folder
# of data tables (resources/data), or a git revision of this repository. A data folder is turned
# into a module by BUILD's unit data generator; a revision by its own generator, built here, from
# its own tables. BUILD (default build/test) holds korvan_catalogue_diff. Exit status 0 when
# nothing differs, 1 when something does.
set -euo pipefail
old=${1:?usage: catalogue_diff.sh OLD NEW [BUILD]}
new=${2:?usage: catalogue_diff.sh OLD NEW [BUILD]}
build=${3:-build/test}
root=$(cd "$(dirname "$0")/../.." && pwd)
diff_tool=${CATALOGUE_DIFF:-$build/tools/unitdata/korvan_catalogue_diff}
generator=${UNITDATA:-$build/tools/unitdata/korvan_unitdata}
windres=${WINDRES:-x86_64-w64-mingw32-windres}
pe_ld=${PE_LD:-x86_64-w64-mingw32-ld}
[ -x "$diff_tool" ] || { echo "build korvan_catalogue_diff first ($diff_tool)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# module SIDE SOURCE: prints the path of the module for SOURCE.
module() {
  local side=$1 source=$2 dir=$work/$1
  mkdir -p "$dir"
  if [ -f "$source" ]; then
    echo "$source"
    return
  fi
  local data=$source gen=$generator
  if [ ! -d "$source" ]; then
    git -C "$root" rev-parse --verify --quiet "$source^{commit}" >/dev/null ||
      { echo "$source: neither a module, a data folder nor a revision" >&2; exit 2; }
    git -C "$root" archive "$source" resources/data tools/unitdata tools/soundgen | tar -x -C "$dir"
    data=$dir/resources/data
    gen=$dir/korvan_unitdata
    g++ -std=c++20 -O1 -I "$dir/tools" "$dir/tools/unitdata/unitdata.cpp" -o "$gen"
  fi
  [ -x "$gen" ] || { echo "build korvan_unitdata first ($gen)" >&2; exit 2; }
  "$gen" "$data" "$dir/unitdata.rc" >&2
  "$windres" --preprocessor=cpp --preprocessor-arg=-xc -i "$dir/unitdata.rc" -O coff \
    -o "$dir/unitdata.o"
  "$pe_ld" --dll -e 0 -s -o "$dir/catalogue.dll" "$dir/unitdata.o"
  echo "$dir/catalogue.dll"
}

old_module=$(module old "$old")
new_module=$(module new "$new")
"$diff_tool" "$old_module" "$new_module"
