#!/usr/bin/env python3
"""Writes the catalogue rows of resources/data/weapons.txt and unit_types.txt: every id the
hand-written rows at the top of those tables leave free, by display-order group, with names
that keep each group roughly alphabetical, and gives each new name its text number at the end
of resources/data/name_texts.txt. Run from anywhere; commit the rewritten tables."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from catalogue_common import (DATA, display_groups, hand_rows, format_row, write_block,  # noqa: E402
                              fill_group, record_name_texts)
import catalogue_weapons  # noqa: E402


def weapons():
    hand = hand_rows(DATA / "weapons.txt")
    fixed = catalogue_weapons.FIXED
    seen = {}
    out, by_name = [], {}
    for table, nation, ids in display_groups():
        if table != "weapons":
            continue
        n = seen.get(nation, 0)
        seen[nation] = n + 1
        entries = catalogue_weapons.GROUPS.get((nation, n), [])
        free_fixed = {i: fixed[i] for i in ids if i in fixed}
        taken = {i for i in ids if i in hand}
        assigned = fill_group([i for i in ids if i not in taken], free_fixed, entries,
                              f"weapons {nation} {n}")
        out.append(f"# ---- {nation} ----")
        for i in ids:
            if i in taken:
                by_name[(nation, hand[i])] = i
                continue
            name, fields = assigned[i]
            by_name[(nation, name)] = i
            out.append(format_row(i, nation, name, fields))
    write_block(DATA / "weapons.txt", "\n".join(out))
    return by_name


def main():
    names = weapons()
    if "--units" in sys.argv:
        import catalogue_units
        catalogue_units.write(names)
    record_name_texts()


if __name__ == "__main__":
    main()
