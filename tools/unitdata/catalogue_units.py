"""The unit-type catalogue: every unit-type id the hand-written rows of unit_types.txt leave
free, by display-order group. Vehicles and aircraft are public equipment of each army; teams and
formations are plain descriptions built from the nation's kit of small arms."""
from catalogue_common import DATA, display_groups, hand_rows, format_row, write_block, fill_group
from symbol_kinds import legend
import unit_families as F
from unit_families import _slot


def kits(W):
    def w(n, name):
        return W[(n, name)]
    xx = dict(rifle=w("XX", "Rifle 7.62mm"), lmg=w("XX", "MG 7.62mm"), mg=w("XX", "MG 7.62mm"),
              hmg=w("XX", "HMG 12.7mm"), laaw=1013, sniper=w("XX", "Sniper Rifle 7.62mm"),
              manpad=1009, atgm=w("XX", "ATGM Generic"), gl40=1007)
    k = {
        "US": dict(rifle=1001, lmg=w("US", "MG 5.56mm M249"), mg=1005, hmg=1006, laaw=1013,
                   gl40=w("US", "GL 40mm M203"), atgm=1158, sniper=1010, manpad=1009),
        "OP": dict(rifle=1015, lmg=w("OP", "MG 5.45mm RPK74"), mg=1019, hmg=1022, laaw=1017,
                   gl40=w("OP", "GL 40mm GP-25"), atgm=w("OP", "ATGM AT13 Metis-M"),
                   sniper=1028, manpad=1024, opfor=True, mortars=(("82mm Light", 1021), ("82mm", 1021))),
        "GM": dict(rifle=1167, lmg=w("GM", "MG 5.56mm MG4"), mg=1168, hmg=w("GM", "HMG 12.7mm"),
                   laaw=1170, gl40=w("GM", "GL 40mm"), atgm=1166,
                   sniper=w("GM", "Sniper Rifle 7.62mm"), manpad=w("GM", "SAM Stinger")),
        "UK": dict(rifle=1184, lmg=w("UK", "MG 5.56mm Minimi"), mg=1188, hmg=w("UK", "HMG 12.7mm"),
                   laaw=1186, gl40=w("UK", "GL 40mm"), atgm=1190,
                   sniper=w("UK", "Sniper Rifle 8.6mm L115"), manpad=1189),
        "AU": dict(rifle=1100, lmg=w("AU", "MG 5.56mm F89"), mg=1005, hmg=1006, laaw=1075,
                   gl40=1007, atgm=w("AU", "ATGM Javelin"), sniper=w("AU", "Sniper Rifle 7.62mm"),
                   manpad=w("AU", "SAM RBS 70")),
        "CA": dict(rifle=1107, lmg=w("CA", "MG 5.56mm C9"), mg=w("CA", "MG 7.62mm C6"),
                   hmg=w("CA", "HMG 12.7mm"), laaw=1113, gl40=w("CA", "GL 40mm"),
                   atgm=w("CA", "ATGM Eryx"), sniper=1097, manpad=w("CA", "SAM Javelin")),
        "FR": dict(xx, rifle=w("FR", "Rifle 5.56mm FAMAS"), lmg=w("FR", "MG 7.62mm AA52"),
                   atgm=w("FR", "ATGM Eryx"), manpad=w("FR", "SAM Mistral")),
        "IT": dict(xx, rifle=w("IT", "Rifle 5.56mm ARX160"), laaw=1170, atgm=w("IT", "ATGM Spike")),
        "JP": dict(xx, rifle=w("JP", "Rifle 5.56mm Type 89"), lmg=w("JP", "MG 5.56mm Minimi"),
                   laaw=1170, atgm=w("JP", "ATGM Type 01 LMAT"), manpad=w("JP", "SAM Type 91")),
        "NL": dict(xx, rifle=w("NL", "Rifle 5.56mm C7"), atgm=w("NL", "ATGM Spike MR")),
        "RU": dict(xx, rifle=w("RU", "Rifle 5.45mm AK-12"), lmg=w("RU", "MG 7.62mm PKM"),
                   mg=w("RU", "MG 7.62mm PKM"), hmg=w("RU", "HMG 12.7mm Kord"),
                   laaw=w("RU", "LAAW RPG26"), atgm=w("RU", "ATGM 9M133 Kornet"),
                   sniper=w("RU", "Sniper Rifle 7.62mm SVD"), manpad=w("RU", "SAM 9K333 Verba"),
                   gl40=w("RU", "GL 30mm AGS-17"), mortars=(("82mm Light", 1021), ("82mm", 1021))),
        "IS": dict(xx, rifle=w("IS", "Rifle 5.56mm Tavor"), lmg=w("IS", "MG 5.56mm Negev"),
                   hmg=w("IS", "HMG 12.7mm"), laaw=w("IS", "LAAW Matador"),
                   atgm=w("IS", "ATGM Spike LR"), sniper=w("IS", "Sniper Rifle 7.62mm")),
        "XX": xx,
    }
    k["NZ"] = k["AU"]
    return k


def orgs(k, prefix, year=0, value_step=0):
    """The teams and small formations every army fields, as plain descriptions. The kit names its
    two mortars (the name's words, the artillery weapon key: an army of the OPFOR side fires the
    82 mm, a light team of three and one of five, where the others field 60 and 81 mm) and its
    grenade launcher team; a team of the Second World War fires the war's mortar keys and has no
    thermal sight or laser."""
    p, y, v = prefix, year, value_step
    T = F.team
    ww2 = F.world_war_two(y)
    sight, t = ("", "") if ww2 else (",thermal", "t")
    (light, light_key), (medium, medium_key) = k.get("mortars", (("60mm", 1009), ("81mm", 1003)))
    if ww2:
        light_key, medium_key = 1025, 1026
    gl_name, gl, gl_kind = k.get("gl_team", ("Grenade Launcher Team", k["gl40"], "mg team"))
    out = [
        (f"{p}Rifle Squad", F.infantry(k, 9, 10 + v, y, gl=True)),
        (f"{p}Rifle Squad (Reduced)", F.infantry(k, 6, 7 + v, y, laaw=False)),
        (f"{p}Rifle Fire Team", F.infantry(k, 4, 5 + v, y, laaw=False, gl=True)),
        (f"{p}Machine Gun Team", T(k, "mg team", 3, 6 + v, [_slot(k["mg"], 1500, 2), _slot(k["rifle"], 60, 2)], y)),
        (f"{p}Heavy MG Team", T(k, "mg team", 4, 7 + v, [_slot(k["hmg"], 800, 3), _slot(k["rifle"], 60, 2)], y, speed=3)),
        (f"{p}Anti-Tank Team", T(k, "atgm team", 3, 11 + v, [_slot(k["atgm"], 3, 30, t), _slot(k["rifle"], 60, 2)], y, cls=",atgm" + sight)),
        (f"{p}Sniper Team", T(k, "sniper or recon team", 2, 6 + v, [_slot(k["sniper"], 60, 6), _slot(k["rifle"], 60, 2)], y, cls=",recon")),
        (f"{p}Scout Team", T(k, "sniper or recon team", 4, 6 + v, [_slot(k["rifle"], 120, 2)], y, cls=",recon,artydir")),
        (f"{p}Forward Observer Team", T(k, "observer team", 3, 8 + v, [_slot(k["rifle"], 60, 2)], y, cls=",artydir" + ("" if ww2 else ",laser") + sight)),
        (f"{p}Platoon HQ", T(k, "headquarters team", 4, 6 + v, [_slot(k["rifle"], 100, 2)], y)),
        (f"{p}Company HQ", T(k, "headquarters team", 6, 8 + v, [_slot(k["rifle"], 150, 2), _slot(k["lmg"], 400, 2)], y)),
        (f"{p}Engineer Squad", F.engineer(k, 8, 10 + v, y)),
        (f"{p}Mortar {light} Team", F.mortar_team(k, light_key, 3, 5 + v, y)),
        (f"{p}Mortar {medium} Team", F.mortar_team(k, medium_key, 5, 8 + v, y)),
        (f"{p}Air Defence Team", F.manpads(k, k["manpad"], 14 + v, 2, y)),
        (f"{p}Medic Team", T(k, "medical", 2, 2 + v, [_slot(k["rifle"], 30, 2)], y)),
        (f"{p}{gl_name}", T(k, gl_kind, 3, 7 + v, [_slot(gl, 200, 3), _slot(k["rifle"], 60, 2)], y)),
        (f"{p}Light Anti-Armour Team", T(k, "atgm team", 2, 5 + v, [_slot(k["laaw"], 4, 20), _slot(k["rifle"], 60, 2)], y)),
    ]
    return out


def vary(entries):
    """Keeps rows of one group apart: each gets its own weight in kilograms."""
    out = []
    for i, (name, fields) in enumerate(entries):
        fields = [(k, v + i if k == "kg" else v) for k, v in fields]
        out.append((name, fields))
    return out


def write(W):
    import catalogue_unit_groups as G
    K = kits(W)
    hand = hand_rows(DATA / "unit_types.txt")
    fixed_all = G.fixed(K, W)
    seen = {}
    out = [legend()]
    for table, nation, ids in display_groups():
        if table != "units":
            continue
        n = seen.get(nation, 0)
        seen[nation] = n + 1
        free = [i for i in ids if i not in hand]
        fixed = {i: fixed_all[i] for i in free if i in fixed_all}
        need = len(free) - len(fixed)
        entries = G.group(nation, K, W) if need else []
        names = {hand[i] for i in ids if i in hand} | {e[0] for e in fixed.values()}
        entries = [e for e in entries if e[0] not in names]
        if len(entries) < need:
            raise SystemExit(f"units {nation}: {len(entries)} entries for {need} free ids")
        entries = vary(entries[:need])
        assigned = fill_group(free, fixed, entries, f"units {nation}")
        out.append(f"# ---- {nation} ----")
        for i in ids:
            if i in hand:
                continue
            name, fields = assigned[i]
            out.append(format_row(i, nation, name, fields))
    write_block(DATA / "unit_types.txt", "\n".join(out))
