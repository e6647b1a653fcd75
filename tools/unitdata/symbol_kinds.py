"""Unit symbol kinds and their two symbol codes (thousands = sheet column, rest = row).

Style-1 codes take the left column of a pair, because the sheet shifts the column by one with the
unit's facing; the other style uses every column. Rows 0..2 of the sheets hold the posture, status
and force-colour cells, so kinds start at row 3. The three attachments sit on row 20: a vehicle
carrying one is drawn from the cell below (row 21)."""

KINDS = [
    "tank", "ifv", "apc tracked", "apc wheeled", "recon tracked", "recon wheeled",
    "infantry", "atgm team", "mortar team", "mortar vehicle", "sp artillery",
    "towed artillery", "rocket launcher", "air-defence gun", "sam vehicle", "manpads team",
    "truck", "light vehicle", "atgm vehicle", "attack helicopter", "transport helicopter",
    "light helicopter", "aircraft", "uav", "engineer team", "engineer vehicle",
    "bridge layer", "mine clearing", "minelayer", "boat", "ship", "landing craft",
    "sniper or recon team", "command vehicle", "radar", "logistics", "civilian person",
    "civilian vehicle", "explosive item", "aircraft wreck", "medical", "assault gun",
    "heavy transporter", "mg team", "recovery vehicle", "casualty", "amphibious tractor",
    "headquarters team", "observer team", "light tank", "civil building",
]
ATTACHMENTS = {"blade": 2020, "plow": 4020, "roller": 6020}


def codes(kind):
    if kind in ATTACHMENTS:
        c = ATTACHMENTS[kind]
        return c, c
    k = KINDS.index(kind)
    return (2 * (k % 11)) * 1000 + 3 + k // 11, (k % 21) * 1000 + 3 + k // 21


def legend():
    lines = ["# Symbol codes by kind (first code / second code):"]
    items = [f"{k} {codes(k)[0]}/{codes(k)[1]}" for k in KINDS + list(ATTACHMENTS)]
    cur = "#  "
    for it in items:
        if len(cur) + len(it) + 2 > 95:
            lines.append(cur.rstrip(","))
            cur = "#  "
        cur += " " + it + ","
    lines.append(cur.rstrip(","))
    return "\n".join(lines)
