"""Unit families: each builds the fields of one 'UNIT' row from a nation's kit of weapons and a
few public figures. `k` maps roles (rifle, mg, atgm ...) to weapon ids of the nation's kit."""
from symbol_kinds import codes
from catalogue_weapons import TUBE_WEAPON


def _slot(weapon, rounds, reload, flags=""):
    return f"{weapon}/{rounds}/{reload}" + (f"/{flags}" if flags else "")


def size_class(cls):
    """Word 73, the size class: 0 lets a unit of the type have one element only (the import
    gives it one, and it may neither split nor join), which suits aircraft and UAVs that are not
    helicopters; every other type of these families is fielded with several elements. Classes 1
    and 2 act alike; 3 also marks a unit of seven elements or more (five for indirect fire) with
    the bar of a company or battery, which only the batteries mean. Tanks keep the 2 they had."""
    words = cls.split(",")
    if "air" in words and "heli" not in words:
        return None
    if "indirect" in words:
        return 3
    return 2 if "tank" in words else 1


# The artillery weapon keys of the Second World War ('AWPN' word 33, 2424): the only keys a type of
# a year of that war fires, and no later type's.
WW2_KEYS = {1022, 1023, 1024, 1025, 1026, 1027}


def world_war_two(year):
    """A year of the Second World War, as the lists' era filter reads it (1 to 1945)."""
    return 1 <= (year or 0) <= 1945


def row(kind, cls, **f):
    words = cls.split(",")
    if world_war_two(f.get("year")) and {"thermal", "thermalair", "laser"} & set(words):
        raise SystemExit(f"{kind} of {f['year']}: no thermal sight or laser before 1946")
    if f.get("awpn") and (f["awpn"] in WW2_KEYS) != world_war_two(f.get("year")):
        raise SystemExit(f"{kind} of {f.get('year')}: artillery key {f['awpn']} of another era")
    a, b = codes(kind)
    out = {"class": cls, "sym": f"{a}/{b}", "size": size_class(cls)}
    out.update(f)
    order = ["value", "crew", "carry", "class", "speed", "wspeed", "wreck", "adexp", "vclass",
             "sym", "halted", "pinfire", "s0", "s1", "s2", "s3", "s4", "armour", "size", "split",
             "mag", "awpn", "towable", "cantow", "len", "wid", "kg", "tow", "blade", "year"]
    return [(key, out[key]) for key in order if key in out and out[key] is not None]


def _foot(k, extra=""):
    return "infantry,team,ground" + extra + (",opfor" if k.get("opfor") else "")


def _veh(k, base):
    return base + (",opfor" if k.get("opfor") else "")


def infantry(k, crew=9, value=10, year=0, laaw=True, mg=True, gl=False, kg=None, cls=""):
    s = [_slot(k["rifle"], crew * 25, 2)]
    if mg:
        s.append(_slot(k["lmg"], 800, 2))
    if laaw:
        s.append(_slot(k["laaw"], 2, 20))
    if gl and k.get("gl40"):
        s.append(_slot(k["gl40"], 36, 4))
    fields = {f"s{i}": v for i, v in enumerate(s)}
    return row("infantry", _foot(k, ",fires" + cls), value=value, crew=crew, speed=4, vclass=0,
               split=1, len=100, wid=100, kg=kg or crew * 100, year=year, **fields)


def team(k, kind, crew, value, weapons, year=0, cls="", speed=4, kg=None):
    fields = {f"s{i}": v for i, v in enumerate(weapons)}
    return row(kind, _foot(k, ",fires" + cls), value=value, crew=crew, speed=speed, vclass=0,
               len=100, wid=100, kg=kg or crew * 110, year=year, **fields)


# Rounds each element of an indirect-fire type carries for its tube, by kind: a mortar team what
# its crew carries, a carrier or a gun its vehicle's or its position's load. Rocket launchers carry
# one salvo. Every salvo spends rounds per tube (its 'AWPN' word 10) x elements.
TUBE_ROUNDS = {"mortar team": 30, "mortar vehicle": 60, "sp artillery": 45,
               "towed artillery": 45}
ROCKET_SALVO = {1013: 6, 1014: 16, 1017: 40, 1020: 12}


def _tube(awpn, kind, reload=30):
    """The first slot of an indirect-fire type: the tube of its artillery weapon key. A salvo sets
    its own wait (30 s, a launcher's 300 or 480 s), so a tube's reload is the one its direct-fire
    weapon had in this slot before the tube came to it: a unit saved then still fires that
    weapon from here, at its own pace."""
    if awpn in ROCKET_SALVO:
        return _slot(TUBE_WEAPON[awpn], ROCKET_SALVO[awpn], 480 if awpn in (1014, 1017) else 300)
    return _slot(TUBE_WEAPON[awpn], TUBE_ROUNDS[kind], reload)


def mortar_team(k, awpn, crew=5, value=8, year=0):
    return row("mortar team", _foot(k, ",indirect,fires"), value=value, crew=crew, speed=3,
               vclass=0, s0=_tube(awpn, "mortar team", 2), s1=_slot(k["rifle"], 60, 2), awpn=awpn,
               split=1, len=100, wid=100, kg=crew * 150, year=year)


# The hull of a ship, and of a landing craft that keeps to the water (kinetic front/side/rear,
# chemical front/side/rear): above what small arms, machine guns and autocannons pierce (the
# heaviest autocannon 140 at its first row, 152 at the muzzle), so that shoulder launchers, tank
# guns and missiles sink them, and a naval gun of 150 at 500 m only close in. A ship's hull also
# turns the older shoulder rockets and the rocket pods; a landing craft's turns grenades (55 at
# most). Boats, and the air-cushion craft that leave the water, stay soft.
SHIP_HULL = (155, 155, 155, 155, 155, 155)
LANDING_CRAFT_HULL = (155, 155, 155, 60, 60, 60)


def vehicle(k, kind, base, value, crew, speed, vclass, kg, length, width, year=0, weapons=(),
            armour=None, carry=0, wspeed=0, thermal=False, smoke=False, extra="", **more):
    cls = base + (",smoke" if smoke else "") + (",thermal" if thermal else "") + extra
    # A land vehicle that cannot move by itself (a towed launcher) goes behind a tower.
    if not speed and "water" not in base:
        cls += ",needstower"
    if weapons:
        cls += ",fires"
    fields = {f"s{i}": v for i, v in enumerate(weapons)}
    fields.update(more)
    return row(kind, _veh(k, cls), value=value, crew=crew, carry=carry or None, speed=speed,
               wspeed=wspeed or None, wreck=1, vclass=vclass,
               armour="/".join(map(str, armour)) if armour else None, len=length, wid=width,
               kg=kg, year=year, **fields)


def tank(k, gun, value, speed, armour, kg, year=0, crew=4, thermal=True, rounds=40, mg=None,
         length=950, width=360, light=False):
    t = "t" if thermal else ""
    w = [_slot(gun, rounds, 8, t), _slot(mg or k["mg"], 3000, 2, t), _slot(k["hmg"], 600, 3)]
    return vehicle(k, "light tank" if light else "tank", "tracked,tank,ground,armourpref",
                   value, crew, speed, 4 if light else 5, kg, length, width, year, w, armour,
                   thermal=thermal, smoke=True, halted=5, pinfire=-10, split=1)


def ifv(k, cannon, value, speed, armour, kg, carry=7, atgm=None, year=0, crew=3, thermal=True,
        tracked=True, amphib=False, length=680, width=320, wspeed=0):
    t = "t" if thermal else ""
    w = [_slot(cannon, 400, 2, t)]
    if atgm:
        w.append(_slot(atgm, 4, 30, "p" + t))
    w.append(_slot(k["mg"], 2000, 2))
    base = ("tracked" if tracked else "wheeled") + ",carrier,ground" + (",amphib" if amphib else "")
    return vehicle(k, "ifv", base, value, crew, speed, 3, kg, length, width, year, w, armour,
                   carry=carry, wspeed=wspeed, thermal=thermal, smoke=True, split=1)


def apc(k, value, speed, armour, kg, carry=9, year=0, crew=2, tracked=True, amphib=True,
        weapon=None, length=600, width=280, wspeed=0, kind=None):
    w = [_slot(weapon or k["hmg"], 1000, 3)]
    base = ("tracked" if tracked else "wheeled") + ",carrier,ground" + (",amphib" if amphib else "")
    return vehicle(k, kind or ("apc tracked" if tracked else "apc wheeled"), base, value, crew,
                   speed, 2, kg, length, width, year, w, armour, carry=carry,
                   wspeed=wspeed or (6 if amphib else 0), split=1)


def recon(k, weapon, value, speed, armour, kg, year=0, crew=3, tracked=False, thermal=True,
          amphib=False, carry=0, length=550, width=250):
    """A reconnaissance vehicle: it directs artillery, but the recon class is the dismounted
    recon and sniper teams' (hidden at 50 m when halted, seeing out to 1500 m, set up anywhere),
    so a vehicle is seen, sees and stands where any vehicle does."""
    t = "t" if thermal else ""
    w = [_slot(weapon, 500, 3, t), _slot(k["mg"], 1500, 2)]
    base = ("tracked" if tracked else "wheeled") + ",ground,artydir" + (",amphib" if amphib else "")
    return vehicle(k, "recon tracked" if tracked else "recon wheeled", base, value, crew, speed,
                   2 if armour and armour[0] >= 15 else 1, kg, length, width, year, w, armour,
                   carry=carry, wspeed=8 if amphib else 0, thermal=thermal, smoke=True)


def atgm_vehicle(k, atgm, value, speed, armour, kg, year=0, tracked=False, rounds=10,
                 length=500, width=240, crew=3):
    w = [_slot(atgm, rounds, 25, "t"), _slot(k["mg"], 1000, 2)]
    base = ("tracked" if tracked else "wheeled") + ",ground,atgm"
    return vehicle(k, "atgm vehicle", base, value, crew, speed, 2 if tracked else 1, kg, length,
                   width, year, w, armour, thermal=True)


def sp_gun(k, awpn, value, speed, armour, kg, year=0, crew=5, tracked=True, length=750,
           width=320, kind="sp artillery", mg=True):
    w = [_tube(awpn, kind, 3 if mg else 30)] + ([_slot(k["hmg"], 500, 3)] if mg else [])
    base = ("tracked" if tracked else "wheeled") + ",indirect,ground,support"
    return vehicle(k, kind, base, value, crew, speed, 3 if tracked else 1, kg, length, width,
                   year, w, armour, awpn=awpn, split=1)


def towed_gun(k, awpn, value, crew, kg, year=0, length=700, width=240, kind="towed artillery"):
    return row(kind, _veh(k, "wheeled,indirect,ground,fires,needstower"), value=value, crew=crew,
               speed=0, vclass=1, s0=_tube(awpn, kind), awpn=awpn, towable=1, len=length,
               wid=width, kg=kg, year=year)


def ad_vehicle(k, weapon, value, speed, armour, kg, rounds=8, reload=15, year=0, tracked=False,
               kind="sam vehicle", thermalair=True, crew=3, length=600, width=280, gun=False,
               amphib=False):
    w = [_slot(weapon, rounds, reload, "t")]
    base = ("tracked" if tracked else "wheeled") + ",ground,ad,adsystem" + (",amphib" if amphib else "")
    extra = ",thermalair" if thermalair else ""
    return vehicle(k, "air-defence gun" if gun else kind, base, value, crew, speed,
                   3 if tracked else 1, kg, length, width, year, w, armour, thermal=True,
                   extra=extra, wspeed=5 if amphib else 0)


def manpads(k, weapon, value=14, crew=2, year=0):
    return team(k, "manpads team", crew, value, [_slot(weapon, 4, 20), _slot(k["rifle"], 60, 2)],
                year, cls=",ad,adsystem")


def truck(k, name_kg, value, carry, speed=90, year=0, crew=2, tow=10000, length=800, width=250,
          kind="truck", armour=None):
    return vehicle(k, kind, "wheeled,ground,support", value, crew, speed, 1, name_kg, length,
                   width, year, (), armour, carry=carry, cantow=1 if tow else None,
                   tow=tow or None)


def helicopter(k, kind, value, speed, kg, crew=2, carry=0, weapons=(), year=0, adexp=50,
               length=1500, width=1400, lift=0, thermal=True, extra=""):
    # A helicopter that lifts a load carries it as a vehicle carrier does. Landed or low it takes
    # shells and blasts: an attack helicopter's armoured crew stations by the light vehicles'
    # row, the others' thin skin by the soft row.
    cls = "air,heli" + (",transport" if kind == "transport helicopter" or lift else "") + extra
    if thermal:
        cls += ",thermal"
    if weapons:
        cls += ",fires"
    fields = {f"s{i}": v for i, v in enumerate(weapons)}
    vclass = 1 if kind == "attack helicopter" else 0
    return row(kind, _veh(k, cls), value=value, crew=crew, carry=carry or None, speed=speed,
               adexp=adexp, vclass=vclass, len=length, wid=width, kg=kg, tow=lift or None,
               year=year, **fields)


def aircraft(k, value, speed, kg, weapons, year=0, crew=1, length=1600, width=1200):
    fields = {f"s{i}": v for i, v in enumerate(weapons)}
    return row("aircraft", _veh(k, "air,fires"), value=value, crew=crew, speed=speed, vclass=99,
               len=length, wid=width, kg=kg, year=year, **fields)


def uav(k, value, speed, kg, year=0, length=300, width=400, heli=False, laser=False):
    cls = "air,uav,fires,thermal,artydir" + (",heli" if heli else "") + (",laser" if laser else "")
    return row("uav", _veh(k, cls), value=value, crew=0, speed=speed, adexp=20, vclass=99,
               len=length, wid=width, kg=kg, year=year)


def engineer(k, crew=8, value=10, year=0, charges=2):
    return row("engineer team", _foot(k, ",fires,engineer"), value=value, crew=crew, speed=4,
               vclass=0, s0=_slot(k["rifle"], crew * 25, 2), s1=_slot(k["laaw"], charges, 20),
               split=1, len=100, wid=100, kg=crew * 105, year=year)


def plain_vehicle(k, kind, base, value, crew, speed, vclass, kg, length, width, year=0,
                  armour=None, **more):
    return vehicle(k, kind, base, value, crew, speed, vclass, kg, length, width, year, (),
                   armour, **more)
