"""Weapon families: each returns the fields of one 'WPNN' row from a few public figures
(calibre class, effective range, penetration in mm of rolled steel).

A weapon fires at aircraft only through an air-defence profile (aawp.txt): besides the
air-defence weapons, the rifles, machine guns, cannon, tank guns and anti-tank missiles a
ground unit turns on a helicopter or a strike aircraft overhead each name the profile of their
kind. Pistols, sub-machine guns, grenade launchers, light anti-armour weapons, sniper rifles,
flamethrowers and the area weapons have none and never fire at aircraft."""

# Casualty thresholds of the anti-tank weapons against dismounted troops: a kinetic round wounds
# fewer than a shaped charge's blast.
KINETIC_VS_TROOPS = "1,1,1,1,1,2,2,2"
SHAPED_CHARGE_VS_TROOPS = "1,1,2,2,3,3,3,4"

# Air-defence profiles of the weapons that are not air-defence weapons (aawp.txt).
RIFLE_VS_AIR = 35
MG_VS_AIR = 8
HMG_VS_AIR = 7
LIGHT_CANNON_VS_AIR = 31  # 20-25 mm
MEDIUM_CANNON_VS_AIR = 10  # 30 mm and above
TANK_GUN_VS_AIR = 30
ATGM_VS_AIR = 29
AIRCRAFT_CANNON_VS_AIR = 22


def _rows(points):
    """The range rows of the points, each reaching past the one before it (a range of -1 reads
    32,500 m). The hit chance is read on the line between two rows, and below the first on the
    line through the first two, so a point out of order is a family to mend, never one to drop:
    dropping it bends the line and can read far above 100 % near the muzzle."""
    reach = [32500 if r < 0 else r for r, _, _ in points]
    if any(b <= a for a, b in zip(reach, reach[1:])):
        raise SystemExit(f"range rows that do not rise: {points}")
    return ",".join(f"{r}/{h}/{p}" for r, h, p in points)


def km(n):
    """A maximum range of n whole kilometres (the range word reads below 100 as kilometres)."""
    return f"{n}km"


def rifle(maxr=500, hit=60, year=0, price=2):
    # A carbine that reaches no farther than 300 m falls to hit - 20 two thirds of the way.
    middle = 300 if maxr > 300 else maxr * 2 // 3
    return [("max", maxr), ("rows", _rows([(100, hit, 2), (middle, hit - 20, 1), (maxr, 15, 0)])),
            ("aawp", RIFLE_VS_AIR), ("cover", -20), ("town", -15), ("fmove", -30), ("tmove", -10),
            ("cas", "1,1,1,1,2,2,2,3"), ("year", year), ("price", price)]


def smg(maxr=200, year=0):
    return [("max", maxr), ("rows", _rows([(50, 60, 1), (100, 45, 1), (maxr, 20, 0)])),
            ("cover", -20), ("town", -5), ("fmove", -20), ("tmove", -10),
            ("cas", "1,1,1,1,1,2,2,2"), ("year", year), ("price", 2)]


# Short-range weapons: no maximum range below 100 m can be stored (the word would read as
# kilometres), so they reach 100 m with a last row of little chance beyond their effective range.

def shotgun():
    return [("max", 100), ("rows", _rows([(25, 70, 2), (50, 45, 1), (100, 15, 0)])),
            ("cover", -20), ("town", -5), ("fmove", -20), ("tmove", -10),
            ("cas", "1,1,1,1,1,2,2,2"), ("price", 2)]


def pistol(reach=50):
    return [("max", 100), ("rows", _rows([(25, 40, 1), (reach, 20, 0), (100, 5, 0)])),
            ("cover", -20), ("fmove", -20), ("tmove", -15), ("cas", "1,1,1,1,1,1,1,2"),
            ("price", 1)]


def lmg(maxr=800, rps=4, year=0):
    return [("max", maxr), ("rows", _rows([(200, 55, 3), (500, 38, 2), (maxr, 15, 1)])),
            ("aawp", MG_VS_AIR), ("rps", rps), ("cover", -20), ("town", -15),
            ("cas", "1,1,1,2,2,2,3,3"), ("year", year), ("price", 4)]


def mg(maxr=1100, rps=5, year=0, pen=6):
    return [("max", maxr), ("rows", _rows([(200, 55, pen), (600, 35, pen // 2), (maxr, 15, 1)])),
            ("aawp", MG_VS_AIR), ("rps", rps), ("cover", -20), ("town", -15),
            ("cas", "1,1,2,2,2,3,3,3"), ("year", year), ("price", 5)]


def hmg(maxr=1800, rps=3, pen=25, year=0):
    return [("max", maxr),
            ("rows", _rows([(300, 55, pen), (900, 40, pen * 7 // 10), (maxr, 18, pen * 4 // 10)])),
            ("aawp", HMG_VS_AIR), ("rps", rps), ("cover", -15), ("cas", "1,1,1,2,2,2,3,3"),
            ("year", year), ("price", 10)]


def autocannon(pen, maxr=2500, rps=3, year=0, price=40, hit=74, aawp=LIGHT_CANNON_VS_AIR):
    """An autocannon of 20 or 25 mm (30 mm and more: medium_cannon)."""
    return [("max", maxr),
            ("rows", _rows([(300, hit, pen), (800, hit - 13, pen * 85 // 100),
                            (1500, hit - 30, pen * 65 // 100), (maxr, hit - 50, pen * 45 // 100)])),
            ("aawp", aawp), ("rps", rps), ("cover", -15), ("tmove", -10), ("fmove", -15),
            ("cas", "1,1,2,2,2,3,3,4"), ("year", year), ("price", price)]


def medium_cannon(pen, maxr=2500, rps=3, year=0, price=40, hit=74):
    """An autocannon of 30 mm or more."""
    return autocannon(pen, maxr, rps, year, price, hit, MEDIUM_CANNON_VS_AIR)


def tank_gun(pen, maxr=3500, year=0, price=600, hit=85):
    # Rows at half and three quarters of the reach; a gun of 2,000 m or less spreads them
    # evenly beyond 1,000 m instead.
    step = maxr // 4
    far = (2 * step, 3 * step) if 2 * step > 1000 else \
        (1000 + (maxr - 1000) // 3, 1000 + 2 * (maxr - 1000) // 3)
    points = [(500, hit, pen), (1000, hit - 9, pen * 96 // 100),
              (far[0], hit - 22, pen * 9 // 10), (far[1], hit - 38, pen * 84 // 100),
              (maxr, hit - 50, pen * 78 // 100)]
    # Below 500 m the chance rises on, 9 points a 500 m, and a halted target facing the gun
    # adds up to 5 more: a gun that would pass 95 at the muzzle flattens out from 250 m.
    if hit + 9 > 95:
        points.insert(0, (250, (95 + hit) // 2, pen))
    return [("max", maxr), ("rows", _rows(points)),
            ("aawp", TANK_GUN_VS_AIR), ("same", 10),
            ("fmove", -15 if year == 0 or year >= 1980 else -30), ("tmove", -10),
            ("inf", -30), ("cover", -15), ("town", -10), ("cas", KINETIC_VS_TROOPS), ("year", year),
            ("price", price)]


def heat_gun(pen, maxr=1300, year=0, price=300):
    """Low-velocity gun or recoilless rifle firing shaped charges."""
    return [("max", maxr), ("rows", _rows([(300, 55, pen), (maxr * 6 // 10, 42, pen), (maxr, 25, pen)])),
            ("aawp", TANK_GUN_VS_AIR), ("ce", 1), ("tmove", -10), ("inf", -20),
            ("cas", SHAPED_CHARGE_VS_TROOPS), ("year", year), ("price", price)]


def atgm(pen, maxr, mspeed, minr=65, mount="nomove", hit=82, year=0, price=6000):
    flags = ["guided"] + ([mount] if mount else [])
    return [("max", maxr), ("min", minr), ("mspeed", mspeed),
            ("rows", _rows([(maxr // 4, hit - 4, pen), (maxr * 6 // 10, hit, pen),
                            (maxr, hit - 6, pen)])),
            ("flags", ",".join(flags)), ("aawp", ATGM_VS_AIR), ("ce", 1), ("sound", 19005),
            ("inf", -40), ("cover", -20), ("cas", SHAPED_CHARGE_VS_TROOPS), ("year", year),
            ("price", price)]


def laaw(pen, maxr=300, year=0, price=600):
    # A launcher of 200 m or less keeps its first row well short of its second.
    near = min(100, maxr * 2 // 5)
    return [("max", maxr),
            ("rows", _rows([(near, 58, pen), (maxr * 2 // 3, 42, pen), (maxr, 28, pen)])),
            ("ce", 1), ("tmove", -15), ("inf", -30), ("cas", SHAPED_CHARGE_VS_TROOPS), ("year", year),
            ("price", price)]


def sam(aawp, maxr, minr=300, year=0, price=9000, *, mspeed):
    """A surface-to-air missile. Its speed (m/s) sets its flight: a strike aircraft is over its
    target for one step only, so a missile must reach it within the step's 15 s out to 4,000 m
    (or its own reach, if shorter), at least 267 m/s."""
    return [("max", maxr), ("min", minr), ("mspeed", mspeed), ("flags", "ad,guided"),
            ("aawp", aawp), ("inf", 99), ("sound", 19005), ("year", year), ("price", price)]


def aa_gun(aawp, pen, maxr=2500, rps=6, year=0, price=40):
    return [("max", maxr),
            ("rows", _rows([(500, 60, pen), (maxr * 6 // 10, 45, pen * 3 // 4), (maxr, 25, pen // 2)])),
            ("flags", "ad"), ("aawp", aawp), ("rps", rps), ("cas", "1,1,2,2,3,3,3,4"),
            ("year", year), ("price", price)]


def sniper(maxr=800, pen=4, hit=78, year=0, price=8):
    # A rifle of less than 800 m reach (a silenced one) has its first row nearer.
    near = min(300, maxr * 3 // 8)
    return [("max", maxr),
            ("rows", _rows([(near, hit, pen), (maxr * 3 // 4, hit - 20, pen // 2 or 1),
                            (maxr, hit - 38, 1)])),
            ("flags", "single"), ("maxcas", 1), ("cover", -10), ("cas", "1,1,1,1,1,1,1,1"),
            ("year", year), ("price", price)]


def grenade_launcher(maxr=1500, rps=2, pen=50, year=0):
    # A launcher under a rifle (350-400 m) has its first row at a fifth of its reach.
    near = min(300, maxr // 5)
    return [("max", maxr),
            ("rows", _rows([(near, 50, pen), (maxr // 2, 40, pen), (maxr, 25, pen)])),
            ("ce", 1), ("rps", rps), ("inf", 10), ("cas", "1,1,2,2,3,3,3,4"), ("year", year),
            ("price", 60)]


def rocket_pod(maxr, pen=80, rps=7, year=0):
    return [("max", maxr), ("min", 500),
            ("rows", _rows([(maxr // 4, 40, pen), (maxr * 2 // 3, 30, pen), (maxr, 20, pen)])),
            ("flags", "area,fixed"), ("ce", 1), ("rps", rps), ("cas", "1,2,2,3,3,4,4,5"),
            ("year", year), ("price", 900)]


def area_rocket(max_km, min_m, pen=60, rps=1, year=0, price=4000):
    """A rocket an artillery unit fires as a fire mission (direct lay is not possible)."""
    return [("max", km(max_km)), ("min", min_m),
            ("rows", _rows([(max(min_m, min(max_km * 300, 32000)), 35, pen), (min(max_km * 600, 32400), 30, pen),
                            (max_km * 1000 if max_km * 1000 <= 32500 else -1, 22, pen)])),
            ("flags", "area,nomove"), ("ce", 1), ("rps", rps), ("cas", "2,3,3,4,4,5,5,6"),
            ("year", year), ("price", price)]


def tube(reach, minimum, pen, year=0, price=500):
    """The tube of a mortar or howitzer, in the first slot of its indirect-fire types: the reach
    and minimum range of its fire missions, and the salvo it lays on an enemy in sight. Its rows
    run out to the reach, so a battery lays on whatever it sees beyond its minimum; the warhead
    counts as kinetic, so every shot is a salvo, laid on soft and armoured targets whose armour
    the penetration reaches (never a single direct hit); it does not fire on the move."""
    return [("max", reach), ("min", minimum),
            ("rows", _rows([(reach // 4, 45, pen), (reach // 2, 40, pen), (reach, 30, pen)])),
            ("flags", "area,nomove"), ("note", 5), ("cas", "2,3,3,4,4,5,5,6"), ("year", year),
            ("price", price)]


def direct_howitzer(maxr=2000, pen=150, year=0):
    return [("max", maxr), ("min", 100), ("rows", _rows([(maxr * 4 // 10, 45, pen), (maxr, 30, pen)])),
            ("flags", "area"), ("ce", 1), ("cas", "2,3,3,4,4,5,5,6"), ("year", year), ("price", 500)]


def aircraft_cannon(pen, maxr=2000, rps=10, year=0):
    return [("max", maxr), ("rows", _rows([(600, 60, pen), (1200, 48, pen * 85 // 100),
                                           (maxr, 30, pen * 65 // 100)])),
            ("flags", "fixed"), ("aawp", AIRCRAFT_CANNON_VS_AIR), ("rps", rps),
            ("cas", "1,2,2,3,3,4,4,5"), ("year", year), ("price", 80)]


def flamethrower(reach=60, year=0):
    # 70 at the nozzle, read on the line through the first two rows: with the 20 against troops
    # and the 10 in town, a squad in a house is hit at most every time.
    return [("max", 100), ("rows", _rows([(reach // 4, 65, 20), (reach, 50, 10), (100, 5, 5)])),
            ("ce", 1), ("inf", 20), ("town", 10), ("cas", "2,2,3,3,4,4,5,5"), ("year", year),
            ("price", 50)]


def thermobaric(maxr=600, year=0):
    return [("max", maxr), ("rows", _rows([(200, 55, 40), (400, 42, 40), (maxr, 28, 40)])),
            ("ce", 1), ("inf", 15), ("town", 10), ("cas", "2,2,3,3,4,4,5,5"), ("year", year),
            ("price", 1500)]


def bomb_release(year=0):
    return [("max", 200), ("rows", _rows([(100, 60, 200), (200, 40, 200)])),
            ("flags", "area,fixed"), ("ce", 1), ("cas", "3,3,4,4,5,5,6,6"), ("year", year),
            ("price", 3000)]
