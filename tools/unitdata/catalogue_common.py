"""Shared pieces of the catalogue helper: reading the display order and the landed rows,
formatting rows, and writing the generated block of a data table.

The helper writes readable rows into resources/data/; those tables stay the source the build
reads. Run it again after changing a family and commit the tables it rewrites."""
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DATA = ROOT / "resources" / "data"
BEGIN = "# >>> catalogue rows written by tools/unitdata/catalogue.py; edit there and run it again"
END = "# <<< end of catalogue rows"


def display_groups():
    """[(table, nation, [ids])] in display order."""
    groups, table = [], None
    for line in (DATA / "display_order.txt").read_text().splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] in ("units", "weapons"):
            table = words[0]
            continue
        if words[0] == "group":
            groups.append((table, "XX" if words[1] == "PSEUDO" else words[1], []))
            continue
        for item in line.split(","):
            item = item.strip()
            if not item:
                continue
            if "-" in item:
                a, b = map(int, item.split("-"))
                step = 1 if b >= a else -1
                groups[-1][2].extend(range(a, b + step, step))
            else:
                groups[-1][2].append(int(item))
    return groups


def hand_rows(path):
    """{id: name} of the rows outside the generated block."""
    text = path.read_text()
    if BEGIN in text:
        text = text[: text.index(BEGIN)]
    return {int(m.group(1)): m.group(2)
            for m in re.finditer(r'^(\d{4}) \w\w "([^"]*)"', text, re.M)}


def format_row(rid, nation, name, fields):
    """One row, wrapped before 96 columns with indented continuation lines."""
    head = f'{rid} {nation} "{name}"'
    parts = [f"{k}={v}" for k, v in fields
             if v is not None and v != "" and not (k == "year" and v == 0)]
    lines, cur = [], head
    for p in parts:
        if len(cur) + 1 + len(p) > 95:
            lines.append(cur)
            cur = "     " + p
        else:
            cur += " " + p
    lines.append(cur)
    return "\n".join(lines)


def write_block(path, text):
    old = path.read_text()
    if BEGIN in old:
        old = old[: old.index(BEGIN)].rstrip("\n") + "\n"
    path.write_text(old + "\n" + BEGIN + "\n" + text.rstrip("\n") + "\n" + END + "\n")


def fill_group(ids, fixed, new_entries, label):
    """Assigns the group's new entries to its free ids in display order, alphabetically by
    name; `fixed` maps ids whose identity is set elsewhere to their entries."""
    free = [i for i in ids if i not in fixed]
    if len(free) != len(new_entries):
        raise SystemExit(f"{label}: {len(new_entries)} entries for {len(free)} free ids")
    ordered = sorted(new_entries, key=lambda e: e[0].lower())
    out = dict(fixed)
    for i, e in zip(free, ordered):
        out[i] = e
    return out


UNIT_FIXED_TEXTS = {36, 47, 51, 64, 65, 693, 799}


def record_name_texts():
    """Adds the names the tables use that name_texts.txt lacks at the end of their list, in the
    order the build meets them, so that every name keeps its text number for good."""
    path = DATA / "name_texts.txt"
    text = path.read_text()
    listed = {"unit": {}, "weapon": {}}
    for m in re.finditer(r'^(unit|weapon) (\d+) "([^"]*)"', text, re.M):
        listed[m.group(1)][m.group(3)] = int(m.group(2))
    row = re.compile(r'^\d{4} \w\w "([^"]*)"(?: "([^"]*)")?', re.M)
    used = {"weapon": [], "unit": []}
    for table, kind in (("weapons.txt", "weapon"), ("awpn.txt", "weapon"),
                        ("unit_types.txt", "unit")):
        for m in row.finditer((DATA / table).read_text()):
            used[kind] += [n for n in m.groups() if n is not None]
    added = []
    for kind in ("unit", "weapon"):
        numbers = listed[kind]
        nxt = max(numbers.values(), default=0) + 1
        for name in used[kind]:
            if name in numbers:
                continue
            while kind == "unit" and nxt in UNIT_FIXED_TEXTS:
                nxt += 1
            numbers[name] = nxt
            added.append(f'{kind} {nxt} "{name}"')
            nxt += 1
    if added:
        path.write_text(text.rstrip("\n") + "\n" + "\n".join(added) + "\n")
