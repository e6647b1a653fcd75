"""Entries of each display-order group of unit types: vehicles and aircraft by their public
names, then the nation's teams. Values are our own estimates from public figures."""
import unit_families as F
from unit_families import _slot
from catalogue_units import orgs


def fixed(K, W):
    us, op, gm, zz = K["US"], K["OP"], K["GM"], K["XX"]
    # Boats and ships float ("amphib") and keep to the water ("nearwater"); their speed is the
    # one they make under their own power, which orders need. Landing ships and craft carry
    # vehicles ("transport") up to their lift in kilograms. A ship has a ship's hull, a landing
    # craft a landing craft's.
    def ship(name, value, crew, carry, kg, length, width, year, weapon, ad=False, lift=0,
             hull=F.SHIP_HULL):
        return name, F.row(
            "ship", "water,ground,amphib,nearwater,fires" + (",ad" if ad else "") +
            (",transport" if lift else ""), value=value, crew=crew, carry=carry, speed=40,
            wspeed=40, wreck=1, vclass=4, s0=_slot(weapon, 500, 4),
            armour="/".join(map(str, hull)), len=length, wid=width, kg=kg, tow=lift or None,
            year=year)

    wreck = lambda name, length, width, kg: (name, F.row(
        "aircraft wreck", "ground,nothostile", value=0, crew=1, speed=0, wreck=99, vclass=99,
        len=length, wid=width, kg=kg))
    # Heavy transporters carry vehicles ("transport"): their bed takes every tank of their
    # army, a plough, blade or roller fitted too (the load may overhang the bed), and their cab
    # the tank's crew.
    het = lambda k, name, value, kg, tow, year, opfor=False: (name, F.row(
        "heavy transporter", "wheeled,ground,support,transport" + (",opfor" if opfor else ""),
        value=value, crew=2, carry=4, speed=70, wreck=1, vclass=1, cantow=1, len=2000, wid=460,
        kg=kg, tow=tow,
        year=year))
    pistol = W[("XX", "Pistol 9mm")]
    person = lambda name, crew, value: (name, F.row(
        "civilian person", "infantry,team,ground,fires", value=value, crew=crew, speed=4,
        vclass=0, s0=_slot(pistol, crew * 15, 3), len=100, wid=100, kg=crew * 90))
    return {
        1539: ship("Arleigh Burke Destroyer", 400, 300, 0, 8300000, 15500, 2000, 0, W[("XX", "Naval Gun 76mm")], True),
        1540: ship("Coastal Patrol Ship", 60, 30, 8, 330000, 5100, 760, 1993, W[("US", "Gun 25mm Naval")]),
        1541: ship("Dock Landing Ship", 250, 400, 400, 16000000, 18500, 2600, 1985, W[("US", "Gun 25mm Naval")], lift=1000000),
        1542: ship("Amphibious Assault Ship", 350, 1200, 1600, 40000000, 25700, 3200, 1989, W[("XX", "Naval Gun 76mm")], True, lift=1500000),
        1543: ship("Landing Craft Utility", 40, 12, 350, 400000, 4100, 900, 1959, 1006, lift=170000, hull=F.LANDING_CRAFT_HULL),
        1544: ship("Landing Craft Mechanized", 20, 4, 120, 105000, 2270, 640, 1967, 1006, lift=68000, hull=F.LANDING_CRAFT_HULL),
        1545: ship("Transport Dock Ship", 300, 360, 700, 25000000, 20800, 3190, 2006, W[("US", "Gun 25mm Naval")], lift=1500000),
        1549: wreck("Aircraft Wreck Attack Jet", 1650, 1750, 11000),
        1550: wreck("Aircraft Wreck Fighter", 1500, 1000, 9000),
        1551: wreck("Aircraft Wreck Helicopter", 1500, 1400, 5000),
        1552: wreck("Aircraft Wreck Transport", 3000, 4000, 35000),
        1553: wreck("Aircraft Wreck Small", 800, 1100, 1500),
        1289: het(us, "M1070 Heavy Transporter", 8, 37000, 75000, 1992),
        1523: het(us, "M1000 Heavy Trailer Rig", 7, 41000, 76000, 1993),
        1359: het(op, "MAZ-537 Heavy Transporter", 6, 22000, 50000, 1963, True),
        1100: ("AN/PPS-5 Ground Radar Team", F.row(
            "radar", "infantry,team,ground,fires,recon,thermal", value=8, crew=3, speed=3,
            vclass=0, s0=_slot(1001, 60, 2), len=100, wid=100, kg=400)),
        1134: ("2S6 Tunguska", F.ad_vehicle(op, W[("OP", "SAM SA19 Tunguska")], 55, 65,
                                            (25, 15, 10, 35, 20, 15), 34000, 8, 20, 1982, True,
                                            crew=4, length=790, width=340,
                                            thermalair=False)),
        1600: ("Roland SAM Carrier", F.ad_vehicle(gm, W[("GM", "SAM Roland")], 45, 60,
                                                  (40, 25, 15, 60, 30, 20), 32500, 10, 20, 1981,
                                                  True, thermalair=False, length=680, width=320)),
        1674: ("Ozelot Air Defence Vehicle", F.ad_vehicle(gm, W[("GM", "SAM Stinger")], 35, 70,
                                                          (10, 8, 6, 15, 10, 8), 3300, 6, 10, 2001,
                                                          True, thermalair=False, length=355,
                                                          width=180)),
        1675: ("ASRAD Air Defence Vehicle", F.ad_vehicle(gm, W[("GM", "SAM Stinger")], 30, 80,
                                                         (10, 8, 6, 15, 10, 8), 7500, 8, 10, 1998,
                                                         thermalair=False, length=500, width=220)),
        1401: person("Drug Smugglers", 2, 2),
        1417: person("Insurgents", 3, 2),
        1432: person("Robbers", 5, 3),
    }


def us_vehicles(k, W):
    w = lambda n: W[("US", n)]
    gun105, gun120 = 1012, 1002
    return [
        ("M1A1 Tank", F.tank(k, gun120, 55, 67, (700, 230, 80, 1100, 400, 110), 61000, 1985, length=980, width=366)),
        ("M1 Tank", F.tank(k, w("Gun 105mm M68 [APDS]"), 50, 72, (600, 200, 70, 900, 350, 100), 54500, 1980, length=980, width=366)),
        ("M1A2 SEP Tank", F.tank(k, gun120, 62, 67, (850, 260, 95, 1400, 480, 120), 66800, 2008, length=980, width=366)),
        ("M60A1 Tank", F.tank(k, gun105, 32, 48, (280, 75, 40, 320, 90, 45), 49700, 1962, thermal=False, length=946, width=363)),
        ("M48A5 Tank", F.tank(k, 1069, 28, 48, (250, 70, 35, 280, 80, 40), 48900, 1975, thermal=False, length=930, width=363)),
        ("M551 Sheridan", F.tank(k, w("Gun 152mm Shillelagh"), 22, 70, (40, 20, 15, 50, 25, 20), 15800, 1967, thermal=False, light=True, length=630, width=280, crew=4)),
        ("M41 Light Tank", F.tank(k, w("Gun 90mm M41"), 16, 72, (40, 25, 20, 45, 30, 20), 23500, 1953, thermal=False, light=True, length=580, width=320)),
        ("M4 Sherman Tank", F.tank(k, w("Gun 75mm"), 14, 40, (90, 50, 40, 90, 50, 40), 30300, 1942, thermal=False, crew=5, length=584, width=262, mg=w("MG .30 cal"))),
        ("M4A3E8 Sherman 76mm", F.tank(k, w("Gun 76mm"), 17, 42, (100, 50, 40, 100, 50, 40), 33600, 1944, thermal=False, crew=5, length=620, width=262, mg=w("MG .30 cal"))),
        ("M10 Booker Light Tank", F.tank(k, gun105, 35, 64, (120, 50, 30, 200, 80, 40), 38000, 2024, light=True, length=820, width=340)),
        ("M2A2 ODS IFV", F.ifv(k, 1003, 32, 61, (50, 30, 22, 120, 50, 35), 29700, 6, 1004, 1991)),
        ("M2A1 IFV", F.ifv(k, 1003, 28, 66, (40, 25, 20, 90, 40, 30), 25000, 7, 1004, 1986)),
        ("M3A2 Cavalry Vehicle", F.ifv(k, 1003, 30, 61, (50, 30, 22, 120, 50, 35), 29800, 2, 1004, 1991)),
        ("M2A4 IFV", F.ifv(k, w("Autocannon 25mm [APFSDS]"), 37, 56, (70, 40, 28, 170, 70, 45), 36000, 6, 1004, 2020)),
        ("Stryker Dragoon", F.ifv(k, w("Autocannon 30mm Bushmaster"), 30, 97, (35, 25, 15, 70, 40, 20), 19000, 7, None, 2018, tracked=False, length=695, width=272)),
        ("M113A1 APC", F.apc(k, 12, 64, (25, 18, 13, 35, 25, 18), 11200, 11, 1964, length=486, width=269)),
        ("M113A2 APC", F.apc(k, 13, 64, (28, 20, 15, 38, 28, 20), 11700, 11, 1979, length=486, width=269)),
        ("AAV7A1 Amphibious Tractor", F.apc(k, 20, 72, (35, 25, 15, 50, 30, 20), 29000, 21, 1983, crew=3, weapon=w("GL 40mm Mk19"), length=800, width=327, wspeed=13, kind="amphibious tractor")),
        ("LVT-4 Amtrac", F.apc(k, 8, 24, (12, 8, 6, 12, 8, 6), 16500, 24, 1943, weapon=w("MG .30 cal"), length=795, width=325, wspeed=10, kind="amphibious tractor")),
        ("M3 Half-Track", F.apc(k, 6, 72, (12, 8, 6, 12, 8, 6), 9100, 10, 1941, tracked=True, amphib=False, weapon=1006, length=620, width=220)),
        ("MRAP Cougar", F.apc(k, 12, 105, (20, 20, 15, 40, 40, 30), 17200, 8, 2004, tracked=False, amphib=False, length=591, width=274)),
        ("M-ATV", F.apc(k, 11, 105, (18, 18, 12, 35, 35, 25), 12500, 4, 2009, tracked=False, amphib=False, weapon=w("GL 40mm Mk19"), length=625, width=249)),
        ("JLTV", F.apc(k, 10, 110, (15, 15, 10, 30, 30, 20), 6400, 3, 2019, tracked=False, amphib=False, length=630, width=250)),
        ("Amphibious Combat Vehicle", F.apc(k, 22, 105, (30, 25, 15, 60, 45, 25), 30600, 13, 2020, crew=3, tracked=False, length=900, width=310, wspeed=11, kind="amphibious tractor")),
        ("M1126 Stryker ICV (RWS)", F.apc(k, 24, 97, (30, 25, 15, 60, 40, 20), 17300, 9, 2010, tracked=False, amphib=False, length=695, width=272)),
        ("LAV-AT", F.atgm_vehicle(k, 1004, 28, 100, (25, 15, 10, 40, 20, 15), 12500, 1985, length=640, width=250, crew=4)),
        ("M901 ITV", F.atgm_vehicle(k, w("ATGM TOW 2A"), 24, 64, (30, 20, 15, 40, 30, 20), 11800, 1979, True, length=490, width=270, crew=4)),
        ("M1134 Stryker ATGM", F.atgm_vehicle(k, 1004, 28, 97, (30, 25, 15, 60, 40, 20), 18000, 2005, length=695, width=272, crew=4)),
        ("M1117 Armored Security Vehicle", F.recon(k, w("GL 40mm Mk19"), 14, 100, (15, 12, 10, 25, 20, 15), 13400, 1999, length=600, width=260)),
        ("M1127 Stryker RV", F.recon(k, 1006, 20, 97, (30, 25, 15, 60, 40, 20), 17000, 2003, carry=5, length=695, width=272)),
        ("HMMWV Scout", F.recon(k, 1006, 8, 100, (8, 6, 4, 12, 8, 5), 4700, 1985, thermal=False, length=485, width=230)),
        ("M8 Greyhound", F.recon(k, w("Gun 75mm"), 9, 90, (19, 10, 6, 19, 10, 6), 7800, 1943, thermal=False, crew=4, length=500, width=254)),
        ("M109A2 Howitzer 155mm", F.sp_gun(k, 1002, 20, 56, (30, 20, 15, 40, 25, 18), 24900, 1978, 6, length=910, width=315)),
        ("M109A7 Howitzer 155mm", F.sp_gun(k, 1002, 28, 61, (45, 30, 22, 60, 35, 25), 35300, 2015, 4, length=970, width=360)),
        ("M110A2 Howitzer 8 inch", F.sp_gun(k, 1028, 22, 55, (15, 10, 8, 20, 15, 10), 28300, 1977, 5, length=1070, width=315)),
        ("M198 Howitzer 155mm", F.towed_gun(k, 1002, 12, 9, 7200, 1979, 1240, 280)),
        ("M119 Howitzer 105mm", F.towed_gun(k, 1007, 9, 7, 2100, 1989, 610, 178)),
        ("M102 Howitzer 105mm", F.towed_gun(k, 1007, 8, 8, 1500, 1966, 520, 196)),
        ("M101 Howitzer 105mm", F.towed_gun(k, 1022, 7, 8, 2260, 1941, 594, 221)),
        ("M30 Mortar 4.2in Carrier", F.sp_gun(k, 1005, 10, 64, (28, 20, 15, 38, 28, 20), 11900, 1966, 5, length=486, width=269, kind="mortar vehicle")),
        ("M252 Mortar 81mm Carrier", F.sp_gun(k, 1003, 9, 64, (28, 20, 15, 38, 28, 20), 11500, 1987, 4, length=486, width=269, kind="mortar vehicle")),
        ("Stryker Mortar Carrier", F.sp_gun(k, 1004, 13, 97, (30, 25, 15, 60, 40, 20), 17500, 2005, 5, False, 695, 272, kind="mortar vehicle")),
        ("M163 Vulcan", F.ad_vehicle(k, w("AA Gun 20mm Vulcan"), 20, 64, (25, 18, 13, 35, 25, 18), 12300, 1200, 3, 1968, True, gun=True, thermalair=False, length=486, width=285)),
        ("M48 Chaparral", F.ad_vehicle(k, w("SAM Chaparral"), 25, 60, (10, 8, 6, 15, 10, 8), 11800, 12, 20, 1969, True, thermalair=False, length=610, width=270)),
        ("M6 Linebacker", F.ad_vehicle(k, w("SAM Stinger RMP"), 33, 61, (50, 30, 22, 120, 50, 35), 30000, 10, 15, 1997, True, length=655, width=360)),
        ("M-SHORAD Stryker", F.ad_vehicle(k, w("SAM Stinger RMP"), 35, 97, (30, 25, 15, 60, 40, 20), 19000, 8, 15, 2021, length=695, width=272)),
        ("Hawk SAM Battery", F.ad_vehicle(k, w("SAM Hawk"), 60, 0, None, 6000, 6, 60, 1960, length=500, width=400)),
        ("Patriot SAM Launcher", F.ad_vehicle(k, w("SAM Patriot"), 90, 80, None, 37000, 4, 120, 1984, length=1000, width=290)),
        ("M35 Truck 2.5t", F.truck(k, 6000, 3, 16, 90, 1951, tow=4500, length=670, width=240)),
        ("M923 Truck 5t", F.truck(k, 9700, 4, 20, 90, 1983, tow=9000, length=780, width=250)),
        ("M1083 FMTV Truck", F.truck(k, 8800, 4, 16, 94, 1996, tow=9000, length=690, width=245)),
        ("M977 HEMTT Truck", F.truck(k, 17500, 5, 12, 100, 1982, tow=12000, length=1020, width=244)),
        ("CCKW Truck 2.5t", F.truck(k, 4500, 2, 16, 72, 1941, tow=4000, length=690, width=224)),
        ("Jeep 1/4t", F.truck(k, 1100, 1, 3, 105, 1941, tow=500, length=336, width=157, kind="light vehicle")),
        ("M151 MUTT", F.truck(k, 1100, 1, 3, 105, 1960, tow=700, length=337, width=163, kind="light vehicle")),
        ("M1097 HMMWV Cargo", F.truck(k, 2300, 2, 8, 105, 1985, tow=3500, length=485, width=218, kind="light vehicle")),
        ("M997 HMMWV Ambulance", F.truck(k, 3500, 2, 4, 100, 1985, tow=0, length=500, width=218, kind="medical")),
        ("M88A2 Recovery Vehicle", F.plain_vehicle(k, "recovery vehicle", "tracked,ground,support", 12, 3, 48, 4, 63500, 860, 366, 1997, (300, 80, 40, 350, 100, 50), cantow=1, tow=75000)),
        ("M9 ACE", F.plain_vehicle(k, "engineer vehicle", "tracked,ground,amphib", 14, 1, 48, 3, 16300, 620, 320, 1986, (40, 20, 15, 50, 25, 20), blade=1, wspeed=5)),
        ("M728 Combat Engineer Vehicle", F.vehicle(k, "engineer vehicle", "tracked,ground", 25, 4, 48, 5, 53200, 930, 370, 1965, [_slot(w("Gun 105mm Howitzer (direct)"), 30, 20)], (280, 75, 40, 320, 90, 45), blade=1)),
        ("AH-64E Attack Helicopter", F.helicopter(k, "attack helicopter", 90, 290, 8000, weapons=[_slot(w("ATGM Hellfire Longbow"), 16, 8, "t"), _slot(1008, 1200, 3, "t"), _slot(1032, 38, 30)], year=2012, adexp=38, length=1750, width=1460, extra=",laser")),
        ("AH-1W SuperCobra", F.helicopter(k, "attack helicopter", 65, 280, 6700, weapons=[_slot(w("ATGM Hellfire"), 8, 8, "t"), _slot(w("Aircraft Cannon 20mm"), 750, 3), _slot(1032, 38, 30)], year=1986, adexp=45, length=1790, width=1470, extra=",laser")),
        ("AH-1F Cobra", F.helicopter(k, "attack helicopter", 45, 270, 4500, weapons=[_slot(w("ATGM TOW"), 8, 20, "t"), _slot(w("Aircraft Cannon 20mm"), 750, 3), _slot(1032, 38, 30)], year=1977, adexp=50, length=1630, width=1340)),
        ("OH-58D Kiowa Warrior", F.helicopter(k, "light helicopter", 35, 230, 2500, weapons=[_slot(w("ATGM Hellfire"), 2, 10, "t"), _slot(1032, 7, 30)], year=1991, adexp=45, length=1030, width=1070, extra=",artydir,laser")),
        ("CH-47F Chinook", F.helicopter(k, "transport helicopter", 60, 290, 11000, 3, 33, [_slot(1005, 2000, 2)], 2006, 70, 3000, 1830, lift=12000)),
        ("CH-53E Super Stallion", F.helicopter(k, "transport helicopter", 70, 280, 15000, 3, 37, [_slot(1006, 1000, 3)], 1981, 70, 3000, 2400, lift=14500)),
        ("UH-1H Iroquois", F.helicopter(k, "transport helicopter", 25, 200, 2400, 2, 11, [_slot(w("MG 7.62mm M60"), 1500, 2)], 1967, 65, 1740, 1460, lift=1800, thermal=False)),
        ("UH-1Y Venom", F.helicopter(k, "transport helicopter", 40, 290, 5400, 3, 10, [_slot(w("MG 7.62mm M134 Minigun"), 3000, 2), _slot(1032, 14, 30)], 2008, 60, 1780, 1490, lift=3000)),
        ("MH-60L DAP", F.helicopter(k, "attack helicopter", 60, 290, 10000, 4, 0, [_slot(w("ATGM Hellfire"), 8, 10, "t"), _slot(w("MG 7.62mm M134 Minigun"), 4000, 2), _slot(1032, 19, 30)], 1990, 55, 1960, 1640)),
        ("MV-22B Osprey", F.helicopter(k, "transport helicopter", 80, 440, 15000, 4, 24, [_slot(1005, 1000, 2)], 2007, 65, 1750, 2560, lift=6800)),
        ("F-16C Fighter", F.aircraft(k, 110, 900, 12000, [_slot(w("Aircraft Cannon 20mm"), 500, 2), _slot(w("Aircraft Bombs Mk82"), 6, 30)], 1984, length=1500, width=1000)),
        ("AV-8B Harrier II", F.aircraft(k, 100, 850, 10400, [_slot(w("Aircraft Cannon 25mm"), 300, 2), _slot(1032, 38, 30)], 1985, length=1430, width=920)),
        ("F-35A Lightning II", F.aircraft(k, 150, 900, 13200, [_slot(w("Aircraft Cannon 25mm"), 180, 2), _slot(w("Aircraft Bombs Mk82"), 4, 30)], 2016, length=1570, width=1070)),
        ("P-47D Thunderbolt", F.aircraft(k, 60, 550, 7900, [_slot(w("HMG 12.7mm M2 (quad)"), 3400, 2), _slot(w("Aircraft Bombs Mk82"), 2, 60)], 1943, length=1100, width=1240)),
        ("MQ-1C Gray Eagle UAV", F.uav(k, 25, 250, 1600, 2009, 800, 1700, laser=True)),
        ("RQ-11 Raven UAV", F.uav(k, 3, 60, 2, 2006, 90, 140)),
        ("MQ-9 Reaper UAV", F.uav(k, 40, 400, 4800, 2007, 1100, 2000, laser=True)),
        ("RQ-20 Puma UAV", F.uav(k, 4, 80, 6, 2008, 140, 280)),
        ("Mk V Special Operations Craft", F.vehicle(k, "boat", "water,ground,amphib,nearwater", 20, 5, 90, 1, 52000, 2500, 530, 1995, [_slot(1006, 1000, 3)], wspeed=90, carry=16)),
        ("Riverine Command Boat", F.vehicle(k, "boat", "water,ground,amphib,nearwater", 18, 4, 75, 1, 18000, 1500, 430, 2007, [_slot(1006, 1000, 3), _slot(w("GL 40mm Mk19"), 200, 4)], wspeed=75, carry=12)),
    ]


def us(K, W):
    k = K["US"]
    w = lambda n: W[("US", n)]
    ww2 = dict(k, rifle=w("Rifle .30 M1 Garand"), lmg=w("MG .30 cal"), mg=w("MG .30 cal"),
               hmg=1006, laaw=w("Bazooka 2.36in"), gl40=w("Carbine .30 M1"),
               atgm=w("Bazooka 2.36in"), sniper=1010, manpad=w("HMG 12.7mm M2 (quad)"),
               # No grenade launcher yet: the carbines of the squads arm a guard team.
               gl_team=("Guard Team", w("Carbine .30 M1"), "infantry"))
    cold = dict(k, rifle=w("Rifle 7.62mm M14"), lmg=w("MG 7.62mm M60"), mg=w("MG 7.62mm M60"),
                laaw=1182, atgm=w("ATGM Dragon"), gl40=w("GL 40mm M203"))
    out = us_vehicles(k, W)
    for p in ("USMC ", "Airborne ", "Ranger ", "Stryker ", "National Guard "):
        out += orgs(k, p, 0, 1)
    out += orgs(cold, "Cold War ", 1975)
    out += [(n, f) for n, f in orgs(ww2, "WW2 ", 1944) if "Air Defence" not in n and "Anti-Tank" not in n]
    out += orgs(k, "")
    return out


def op_vehicles(k, W):
    w = lambda n: W[("OP", n)]
    return [
        ("T-55 Tank", F.tank(k, w("Gun 100mm"), 22, 50, (200, 70, 40, 250, 80, 45), 36000, 1958, thermal=False, length=900, width=327)),
        ("T-62 Tank", F.tank(k, w("Gun 115mm"), 26, 50, (240, 80, 40, 300, 90, 45), 40000, 1962, thermal=False, length=933, width=330)),
        ("T-64B Tank", F.tank(k, 1063, 35, 60, (420, 140, 60, 650, 220, 80), 42400, 1976, thermal=False, crew=3, length=922, width=342)),
        ("T-72A Tank", F.tank(k, 1063, 34, 60, (400, 140, 60, 500, 200, 70), 41500, 1979, thermal=False, crew=3, length=953, width=359)),
        ("T-72B3 Tank", F.tank(k, 1026, 45, 60, (550, 180, 70, 900, 300, 90), 46000, 2013, crew=3, length=953, width=359)),
        ("T-80BV Tank", F.tank(k, 1063, 42, 70, (450, 160, 60, 800, 280, 85), 43700, 1985, thermal=False, crew=3, length=970, width=360)),
        ("T-90A Tank", F.tank(k, 1026, 52, 60, (600, 200, 75, 1000, 320, 95), 46500, 2004, crew=3, length=953, width=378)),
        ("PT-76 Light Tank", F.tank(k, w("Gun 76mm"), 12, 44, (15, 10, 8, 15, 10, 8), 14600, 1951, thermal=False, light=True, crew=3, length=763, width=315)),
        ("2S25 Sprut", F.tank(k, w("Gun 125mm 2A75"), 38, 70, (30, 20, 15, 40, 25, 20), 18000, 2005, light=True, crew=3, length=710, width=315)),
        ("BMP-1 IFV", F.ifv(k, 1023, 18, 65, (30, 18, 12, 40, 25, 15), 13200, 8, w("ATGM AT3 Sagger"), 1966, thermal=False, amphib=True, wspeed=7, length=674, width=294)),
        ("BMP-1P IFV", F.ifv(k, 1023, 20, 65, (30, 18, 12, 40, 25, 15), 13400, 8, w("ATGM AT5b Spandrel"), 1979, thermal=False, amphib=True, wspeed=7, length=674, width=294)),
        ("BMD-1 Airborne IFV", F.ifv(k, 1023, 16, 60, (20, 15, 10, 25, 18, 12), 7600, 5, w("ATGM AT3c Sagger"), 1969, thermal=False, amphib=True, wspeed=10, length=540, width=263)),
        ("BMD-4M Airborne IFV", F.ifv(k, w("Gun 100mm 2A70"), 30, 70, (30, 18, 12, 45, 25, 15), 13500, 5, None, 2015, amphib=True, wspeed=10, length=600, width=311)),
        ("BTR-82A APC", F.ifv(k, w("Autocannon 30mm [AP]"), 20, 80, (20, 12, 10, 30, 20, 15), 15400, 7, None, 2013, tracked=False, amphib=True, wspeed=9, length=740, width=290)),
        ("BMP-2M IFV", F.ifv(k, 1018, 30, 65, (40, 22, 15, 60, 35, 22), 15000, 7, w("ATGM AT9 Spiral-2"), 2010, amphib=True, wspeed=7, length=673, width=315)),
        ("BTR-60PB APC", F.apc(k, 9, 80, (10, 7, 5, 12, 8, 6), 10300, 8, 1966, 2, False, True, w("HMG 14.5mm KPVT"), 756, 282, 10)),
        ("BTR-70 APC", F.apc(k, 11, 80, (12, 8, 6, 15, 10, 8), 11500, 8, 1976, 2, False, True, w("HMG 14.5mm KPVT"), 753, 280, 10)),
        ("BTR-50 APC", F.apc(k, 8, 44, (14, 10, 8, 14, 10, 8), 14500, 20, 1954, 2, True, True, 1019, 708, 314, 10)),
        ("MT-LB Carrier", F.apc(k, 9, 61, (10, 7, 5, 10, 7, 5), 11900, 11, 1964, 2, True, True, 1019, 645, 286, 5)),
        ("BTR-D Airborne Carrier", F.apc(k, 9, 60, (15, 10, 8, 15, 10, 8), 8000, 10, 1974, 2, True, True, 1019, 588, 263, 10)),
        ("BRDM-2 AT-5", F.atgm_vehicle(k, 1027, 18, 95, (14, 10, 7, 20, 15, 10), 7000, 1977, length=575, width=235)),
        ("BRDM-2 AT-3", F.atgm_vehicle(k, w("ATGM AT3 Sagger"), 14, 95, (14, 10, 7, 20, 15, 10), 7000, 1966, length=575, width=235)),
        ("9P162 Kornet Launcher", F.atgm_vehicle(k, w("ATGM AT14 Kornet"), 24, 95, (14, 10, 7, 20, 15, 10), 7200, 2005, length=575, width=235)),
        ("9P149 Shturm-S", F.atgm_vehicle(k, 1020, 25, 61, (10, 7, 5, 10, 7, 5), 12300, 1979, True, length=645, width=286)),
        ("BMP-3 Recon (BRM-3K)", F.recon(k, 1018, 22, 70, (40, 22, 15, 60, 35, 22), 19000, 1995, 6, True, amphib=True, length=715, width=330)),
        ("BRM-1K Recon", F.recon(k, 1023, 16, 65, (30, 18, 12, 40, 25, 15), 13300, 1972, 6, True, False, amphib=True, length=674, width=294)),
        ("Tigr Armoured Car", F.recon(k, 1022, 10, 125, (10, 8, 6, 15, 10, 8), 7200, 2006, 2, False, False, carry=7, length=570, width=240)),
        ("BM-27 MRL 220mm", F.row("rocket launcher", "wheeled,indirect,ground,support,fires,opfor", value=35, crew=4, speed=65, wreck=1, vclass=1, s0=_slot(1161, 16, 480), awpn=1014, len=940, wid=280, kg=20000, year=1975)),
        ("2S19 Howitzer 152mm", F.sp_gun(k, 1006, 30, 60, (25, 15, 10, 35, 20, 15), 42000, 1989, 5, length=1190, width=358)),
        ("2S9 Mortar 120mm", F.sp_gun(k, 1010, 16, 60, (15, 10, 8, 15, 10, 8), 8700, 1981, 4, length=610, width=263)),
        ("2S23 Mortar 120mm", F.sp_gun(k, 1010, 18, 80, (20, 12, 10, 30, 20, 15), 14500, 1990, 4, False, 740, 290)),
        ("D-30 Howitzer 122mm", F.towed_gun(k, 1015, 8, 8, 3200, 1963, 540, 195)),
        ("2A65 Howitzer 152mm", F.towed_gun(k, 1006, 11, 8, 7000, 1987, 1220, 230)),
        ("MT-12 Anti-Tank Gun", F.row("towed artillery", "wheeled,ground,fires,needstower,opfor", value=9, crew=6, speed=0, vclass=1, s0=_slot(w("Gun 100mm MT-12"), 20, 8), towable=1, len=965, wid=170, kg=3100, year=1970)),
        ("ZU-23-2 AA Gun", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower,opfor", value=10, crew=5, speed=0, vclass=1, s0=_slot(w("AA Gun 23mm ZU-23"), 1000, 2), towable=1, len=460, wid=183, kg=950, year=1960)),
        ("ZPU-4 AA Gun", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower,opfor", value=7, crew=5, speed=0, vclass=1, s0=_slot(w("AA Gun 14.5mm ZPU-4"), 1200, 2), towable=1, len=453, wid=172, kg=1800, year=1949)),
        ("S-60 AA Gun 57mm", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower,opfor", value=9, crew=7, speed=0, vclass=1, s0=_slot(w("AA Gun 57mm S-60"), 200, 2), towable=1, len=860, wid=205, kg=4800, year=1950)),
        ("SA-9 Launcher", F.ad_vehicle(k, w("SAM SA9"), 25, 95, (14, 10, 7, 20, 15, 10), 7000, 8, 30, 1968, thermalair=False, amphib=True, length=575, width=235)),
        ("SA-15 Launcher", F.ad_vehicle(k, w("SAM SA15 Tor"), 60, 65, (15, 10, 8, 20, 15, 10), 34000, 8, 25, 1986, True, thermalair=False, length=750, width=330)),
        ("SA-6 Launcher", F.ad_vehicle(k, w("SAM SA6 Kub"), 50, 44, (10, 8, 6, 15, 10, 8), 14000, 3, 60, 1967, True, thermalair=False, length=740, width=318)),
        ("SA-11 Launcher", F.ad_vehicle(k, w("SAM SA11 Buk"), 70, 65, (10, 8, 6, 15, 10, 8), 35000, 4, 60, 1980, True, thermalair=False, length=930, width=325)),
        ("SA-18 Twin Launcher Vehicle", F.ad_vehicle(k, w("SAM Twin SA18"), 18, 90, None, 6000, 8, 20, 1990, thermalair=False, length=550, width=240)),
        ("GAZ-66 Truck", F.truck(k, 5800, 2, 18, 90, 1964, tow=3500, length=580, width=232)),
        ("KamAZ-4310 Truck", F.truck(k, 8700, 3, 24, 85, 1981, tow=10000, length=790, width=250)),
        ("ZiL-131 Truck", F.truck(k, 6700, 2, 20, 80, 1966, tow=6500, length=704, width=250)),
        ("Fuel Tanker Truck", F.truck(k, 12000, 2, 0, 80, 1975, tow=6000, length=740, width=250, kind="logistics")),
        ("BREM-1 Recovery Vehicle", F.plain_vehicle(k, "recovery vehicle", "tracked,ground,support", 12, 3, 60, 5, 41000, 753, 358, 1985, (400, 140, 60, 500, 200, 70), cantow=1, tow=50000)),
        ("IMR-2 Engineer Vehicle", F.plain_vehicle(k, "engineer vehicle", "tracked,ground", 18, 2, 50, 5, 44500, 955, 435, 1982, (400, 140, 60, 500, 200, 70), blade=1)),
        ("PMP Pontoon Truck", F.plain_vehicle(k, "truck", "wheeled,ground,support", 6, 2, 60, 1, 19500, 1020, 320, 1962)),
        ("Ka-52 Attack Helicopter", F.helicopter(k, "attack helicopter", 85, 300, 10800, weapons=[_slot(w("ATGM AT16 Vikhr"), 12, 8, "t"), _slot(w("Helicopter Cannon 30mm"), 460, 3), _slot(1126, 40, 30)], year=2011, adexp=40, length=1600, width=1450)),
        ("Mi-28N Attack Helicopter", F.helicopter(k, "attack helicopter", 80, 300, 11700, weapons=[_slot(w("ATGM AT9 Spiral-2"), 16, 8, "t"), _slot(w("Helicopter Cannon 30mm"), 250, 3), _slot(1126, 40, 30)], year=2009, adexp=40, length=1700, width=1720)),
        ("Mi-24P Attack Helicopter", F.helicopter(k, "attack helicopter", 65, 310, 11500, 2, 8, [_slot(w("ATGM AT9 Spiral-2"), 4, 15, "t"), _slot(w("Helicopter Cannon 30mm"), 250, 3), _slot(1125, 64, 30)], 1981, 50, 1750, 1730)),
        ("Mi-17 Transport Helicopter", F.helicopter(k, "transport helicopter", 38, 250, 13000, 3, 30, [_slot(1126, 40, 30), _slot(1022, 1000, 3)], 1977, 65, 1840, 2130, lift=4000)),
        ("Mi-2 Light Helicopter", F.helicopter(k, "light helicopter", 15, 200, 2400, 2, 8, [_slot(1022, 500, 3)], 1965, 65, 1190, 1450, lift=800, thermal=False)),
        ("Mi-26 Heavy Helicopter", F.helicopter(k, "transport helicopter", 70, 255, 28200, 5, 82, [], 1983, 75, 4000, 3200, lift=20000, thermal=False)),
        ("Su-25SM Attack Aircraft", F.aircraft(k, 110, 750, 16000, [_slot(w("Aircraft Cannon 30mm"), 250, 2), _slot(w("Aircraft Bombs"), 8, 30)], 2008, length=1550, width=1440)),
        ("MiG-27 Strike Aircraft", F.aircraft(k, 90, 900, 16000, [_slot(w("Aircraft Cannon 30mm"), 260, 2), _slot(1126, 80, 30)], 1975, length=1710, width=1380)),
        ("Su-24 Strike Aircraft", F.aircraft(k, 100, 900, 22000, [_slot(w("Aircraft Cannon 23mm"), 500, 2), _slot(w("Aircraft Bombs"), 12, 30)], 1974, crew=2, length=2250, width=1750)),
        ("Orlan-10 UAV", F.uav(k, 12, 150, 18, 2010, 180, 310)),
        ("Forpost UAV", F.uav(k, 25, 200, 500, 2013, 600, 850, laser=True)),
        ("Lancet Loitering Munition", F.uav(k, 6, 110, 12, 2019, 165, 100)),
        ("Pchela-1T UAV", F.uav(k, 10, 180, 140, 1990, 280, 325)),
        ("BK-16 Assault Boat", F.vehicle(k, "boat", "water,ground,amphib,nearwater", 14, 3, 65, 1, 15000, 1670, 420, 2014, [_slot(1022, 1000, 3), _slot(w("GL 30mm AGS-30"), 300, 4)], wspeed=65, carry=19)),
        ("Serna Landing Craft", F.vehicle(k, "landing craft", "water,ground,amphib,nearwater", 30, 4, 55, 4, 105000, 2565, 580, 1994, [_slot(1022, 1000, 3)], armour=F.LANDING_CRAFT_HULL, wspeed=55, carry=90, extra=",transport", tow=50000)),
    ]


def op(K, W):
    k = K["OP"]
    out = op_vehicles(k, W)
    for p in ("Motor Rifle ", "Airborne ", "Naval Infantry ", "Reserve ", "Spetsnaz ",
              "Recon ", "Mountain ", "Militia "):
        out += orgs(k, p, 0, 1)
    out += orgs(k, "")
    return out


def nation_vehicles(n, K, W):
    k = K[n]
    w = lambda name, nat=None: W[(nat or n, name)]
    us = lambda name: W[("US", name)]
    if n == "GM":
        return [
            ("Leopard 1A5 Tank", F.tank(k, w("Gun 105mm"), 35, 65, (280, 80, 40, 350, 100, 50), 42400, 1987, length=955, width=337)),
            ("Leopard 2A4 Tank", F.tank(k, 1164, 52, 68, (600, 200, 80, 900, 330, 100), 55150, 1985, length=967, width=370)),
            ("Leopard 2A7V Tank", F.tank(k, w("Gun 120mm L55"), 65, 68, (850, 270, 95, 1400, 480, 125), 66500, 2020, length=1097, width=375)),
            ("Leopard 2A5 Tank", F.tank(k, 1164, 58, 68, (750, 230, 85, 1200, 420, 115), 59500, 1998, length=967, width=375)),
            ("M48A2GA2 Tank", F.tank(k, w("Gun 105mm"), 26, 48, (250, 70, 35, 280, 80, 40), 49000, 1978, thermal=False, length=930, width=363)),
            ("Puma IFV", F.ifv(k, w("Autocannon 20mm"), 45, 70, (120, 60, 35, 250, 120, 60), 43000, 6, w("ATGM MELLS"), 2015, length=740, width=390)),
            ("Marder 1A3 IFV", F.ifv(k, w("Autocannon 20mm"), 26, 65, (45, 30, 20, 90, 45, 30), 35000, 7, 1166, 1988, thermal=False, length=680, width=325)),
            ("Boxer APC", F.apc(k, 24, 103, (40, 35, 25, 80, 60, 40), 36500, 8, 2011, 3, False, False, w("HMG 12.7mm"), 793, 299)),
            ("M113G APC", F.apc(k, 11, 60, (28, 20, 15, 38, 28, 20), 11500, 11, 1965, 2, True, True, w("HMG 12.7mm"), 486, 269)),
            ("Dingo 2 Protected Vehicle", F.apc(k, 10, 90, (15, 15, 10, 30, 30, 20), 12500, 6, 2008, 2, False, False, w("HMG 12.7mm"), 609, 239)),
            ("Luchs Recon Vehicle", F.recon(k, w("Autocannon 20mm"), 18, 90, (15, 10, 8, 20, 15, 10), 19500, 1975, 4, False, True, True, length=774, width=298)),
            ("Wiesel 1 TOW", F.atgm_vehicle(k, w("ATGM TOW"), 18, 70, (10, 8, 6, 15, 10, 8), 2750, 1990, True, length=355, width=182)),
            ("Jaguar 1 ATGM Vehicle", F.atgm_vehicle(k, w("ATGM HOT"), 28, 70, (80, 40, 25, 120, 60, 30), 25500, 1978, True, length=661, width=312, crew=4)),
            ("Wiesel 1 Cannon", F.recon(k, w("Autocannon 20mm"), 14, 70, (10, 8, 6, 15, 10, 8), 2800, 1990, 3, True, length=355, width=182)),
            ("M109A3G Howitzer 155mm", F.sp_gun(k, 1002, 22, 56, (30, 20, 15, 40, 25, 18), 25000, 1983, 6, length=660, width=315)),
            ("MARS II Rocket Launcher", F.sp_gun(k, 1020, 45, 64, (20, 15, 10, 30, 20, 15), 25000, 2014, 3, kind="rocket launcher", mg=False, length=690, width=297)),
            ("FH70 Howitzer 155mm", F.towed_gun(k, 1002, 12, 8, 9300, 1978, 990, 220)),
            ("Mortar 120mm Tampella", F.towed_gun(k, 1004, 6, 6, 600, 1970, 270, 180, kind="mortar team")),
            ("Unimog Truck", F.truck(k, 7500, 2, 12, 90, 1975, tow=5000, length=640, width=230)),
            ("Wolf Light Vehicle", F.truck(k, 2900, 1, 4, 120, 1993, tow=3500, length=470, width=180, kind="light vehicle")),
            ("Bergepanzer 3 Recovery", F.plain_vehicle(k, "recovery vehicle", "tracked,ground,support", 14, 3, 68, 5, 54300, 990, 354, 1992, (500, 160, 70, 700, 250, 90), cantow=1, tow=70000)),
            ("Kodiak Engineer Vehicle", F.plain_vehicle(k, "engineer vehicle", "tracked,ground", 22, 3, 65, 5, 62000, 930, 375, 2011, (700, 220, 80, 1100, 400, 110), blade=1)),
            ("Keiler Mine Clearing Vehicle", F.plain_vehicle(k, "mine clearing", "tracked,ground,engineer", 18, 2, 48, 5, 53000, 1060, 630, 1997, (250, 70, 35, 280, 80, 40), blade=3)),
            ("Skorpion Carrier", F.vehicle(k, "truck", "tracked,ground,support", 14, 3, 60, 3, 12500, 490, 270, 1986, [_slot(w("MG 7.62mm MG3"), 1000, 2)], (28, 20, 15, 38, 28, 20))),
            ("Bo 105 PAH-1", F.helicopter(k, "attack helicopter", 45, 240, 2500, 2, 0, [_slot(w("ATGM HOT"), 6, 15, "t")], 1980, 55, 1180, 980)),
            ("CH-53G Transport Helicopter", F.helicopter(k, "transport helicopter", 55, 280, 19000, 4, 38, [_slot(1168, 800, 2)], 1973, 70, 2700, 2200, lift=9000)),
            ("Luna UAV", F.uav(k, 10, 160, 40, 2000, 236, 417)),
            ("LUNA NG UAV", F.uav(k, 14, 180, 100, 2018, 300, 500)),
        ]
    if n == "UK":
        return [
            ("Chieftain Mk10 Tank", F.tank(k, w("Gun 105mm L7"), 40, 48, (400, 120, 50, 450, 150, 60), 55000, 1980, thermal=False, length=1080, width=350)),
            ("Challenger 3 Tank", F.tank(k, W[("GM", "Gun 120mm L55")], 68, 60, (850, 270, 95, 1400, 480, 125), 66000, 2027, length=1150, width=350)),
            ("Challenger 1 Tank", F.tank(k, 1185, 50, 56, (600, 200, 80, 950, 350, 100), 62000, 1983, length=1150, width=350)),
            ("Ajax Recon Vehicle", F.recon(k, w("Autocannon 40mm CTA"), 35, 70, (80, 40, 25, 150, 80, 40), 38000, 2024, 3, True, length=760, width=335)),
            ("Jackal Patrol Vehicle", F.recon(k, w("HMG 12.7mm"), 10, 130, (8, 6, 5, 12, 8, 6), 6650, 2008, 3, length=539, width=200)),
            ("Bulldog APC", F.apc(k, 14, 52, (30, 20, 15, 40, 30, 20), 15300, 10, 2006, 2, True, False, w("HMG 12.7mm"), 525, 280)),
            ("Mastiff Protected Vehicle", F.apc(k, 13, 90, (20, 20, 15, 40, 40, 30), 23500, 8, 2006, 2, False, False, w("HMG 12.7mm"), 790, 253)),
            ("Saxon APC", F.apc(k, 8, 96, (10, 8, 6, 12, 10, 8), 11660, 8, 1983, 2, False, False, 1188, 517, 248)),
            ("Striker ATGM Vehicle", F.atgm_vehicle(k, w("ATGM Swingfire"), 20, 80, (20, 12, 8, 30, 15, 10), 8200, 1976, True, length=480, width=220)),
            ("AS90 Howitzer 155mm", F.sp_gun(k, 1002, 28, 55, (30, 20, 15, 40, 25, 18), 45000, 1993, 5, length=707, width=350)),
            ("Rapier Fire Unit", F.ad_vehicle(k, w("SAM Rapier"), 40, 0, None, 1200, 4, 60, 1971, thermalair=False, length=300, width=250)),
            ("Tracked Rapier", F.ad_vehicle(k, w("SAM Rapier"), 45, 48, (20, 12, 8, 30, 15, 10), 14000, 8, 30, 1983, True, thermalair=False, length=640, width=280)),
            ("MAN SV Truck", F.truck(k, 9000, 3, 16, 89, 2008, tow=9000, length=790, width=250)),
            ("Apache AH1", F.helicopter(k, "attack helicopter", 85, 280, 8000, 2, 0, [_slot(W[("US", "ATGM Hellfire")], 16, 8, "t"), _slot(1008, 1200, 3, "t")], 2004, 38, 1750, 1460, extra=",laser")),
            ("Puma HC2 Helicopter", F.helicopter(k, "transport helicopter", 35, 260, 7400, 3, 16, [_slot(1188, 1000, 2)], 2012, 65, 1810, 1500, lift=3000)),
            ("Watchkeeper UAV", F.uav(k, 25, 175, 450, 2014, 610, 1090)),
        ]
    if n in ("AU", "CA"):
        gun = W[("AU", "Gun 120mm")] if n == "AU" else W[("CA", "Gun 120mm")]
        ac = W[(n, "Autocannon 25mm")]
        common = [
            ("Leopard 1 Tank", F.tank(k, W[("CA", "Gun 105mm")] if n == "CA" else 1012, 33, 65, (250, 75, 35, 300, 90, 45), 42000, 1976, thermal=False, length=955, width=337)),
            ("M113 APC", F.apc(k, 11, 64, (25, 18, 13, 35, 25, 18), 11300, 10, 1965, length=486, width=269)),
            ("M113 Mortar Carrier", F.sp_gun(k, 1003, 9, 64, (25, 18, 13, 35, 25, 18), 11600, 1966, 4, length=486, width=269, kind="mortar vehicle")),
            ("M109 Howitzer 155mm", F.sp_gun(k, 1002, 20, 56, (30, 20, 15, 40, 25, 18), 24000, 1970, 6, length=910, width=315)),
            ("M777 Howitzer 155mm", F.towed_gun(k, 1008, 15, 8, 4200, 2009, 1020, 280)),
            ("L118 Light Gun 105mm", F.towed_gun(k, 1007, 10, 6, 1860, 1976, 880, 180)),
            ("Bushmaster PMV", F.apc(k, 12, 100, (15, 15, 10, 30, 30, 20), 12400, 9, 1998, 1, False, False, 1005, 718, 248)),
            ("Light Utility Vehicle", F.truck(k, 2700, 1, 4, 110, 1990, tow=2500, length=450, width=180, kind="light vehicle")),
            ("Heavy Truck 6x6", F.truck(k, 13000, 3, 16, 90, 2000, tow=10000, length=800, width=250)),
            ("Medium Truck 4x4", F.truck(k, 9000, 2, 12, 90, 1985, tow=5000, length=700, width=245)),
            ("Armoured Recovery Vehicle", F.plain_vehicle(k, "recovery vehicle", "tracked,ground,support", 10, 3, 60, 5, 40000, 760, 330, 1978, (250, 75, 35, 300, 90, 45), cantow=1, tow=70000)),
            ("Armoured Engineer Vehicle", F.plain_vehicle(k, "engineer vehicle", "tracked,ground", 16, 3, 60, 5, 45000, 870, 340, 1978, (250, 75, 35, 300, 90, 45), blade=1)),
            ("ScanEagle UAV", F.uav(k, 10, 110, 20, 2005, 155, 310)),
            ("CH-47 Chinook", F.helicopter(k, "transport helicopter", 55, 290, 10500, 3, 33, [_slot(1005, 1500, 2)], 1975, 70, 3000, 1830, lift=10000)),
        ]
        if n == "AU":
            return common + [
                ("M1A1 AIM Tank", F.tank(k, gun, 55, 67, (700, 230, 80, 1100, 400, 110), 62000, 2007, length=980, width=366)),
                ("ASLAV-25", F.ifv(k, ac, 24, 100, (20, 15, 10, 35, 20, 15), 13200, 6, None, 1995, tracked=False, amphib=True, wspeed=10, length=640, width=250)),
                ("Boxer CRV", F.recon(k, W[("UK", "Autocannon 40mm CTA")], 40, 103, (40, 35, 25, 80, 60, 40), 38500, 2022, 4, length=800, width=299)),
                ("Hawkei PMV-L", F.apc(k, 9, 110, (12, 12, 8, 25, 25, 15), 7000, 4, 2019, 2, False, False, 1006, 560, 250)),
                ("Redback IFV", F.ifv(k, W[("UK", "Autocannon 40mm CTA")], 48, 65, (110, 55, 35, 230, 110, 55), 42000, 8, W[("AU", "ATGM Javelin")], 2026, length=750, width=360)),
                ("Tiger ARH", F.helicopter(k, "attack helicopter", 70, 270, 6000, 2, 0, [_slot(W[("US", "ATGM Hellfire")], 8, 8, "t"), _slot(1032, 38, 30)], 2004, 42, 1580, 1300, extra=",laser")),
                ("MRH-90 Helicopter", F.helicopter(k, "transport helicopter", 40, 300, 10600, 3, 18, [_slot(1005, 800, 2)], 2007, 60, 1610, 1630, lift=4000)),
                ("Black Hawk S-70A", F.helicopter(k, "transport helicopter", 38, 290, 9900, 4, 11, [_slot(1005, 1500, 2)], 1988, 60, 1960, 1640, lift=4000)),
                ("Land Rover Perentie", F.truck(k, 3000, 1, 6, 110, 1987, tow=3000, length=470, width=180, kind="light vehicle")),
                ("RBS 70 Fire Unit", F.manpads(k, W[("AU", "SAM RBS 70")], 16, 3, 1987)),
                ("F/A-18F Super Hornet", F.aircraft(k, 140, 900, 14500, [_slot(W[("US", "Aircraft Cannon 20mm")], 400, 2), _slot(W[("US", "Aircraft Bombs Mk82")], 6, 30)], 2010, crew=2, length=1830, width=1350)),
            ]
        return common + [
            ("Leopard 2A6M CAN Tank", F.tank(k, gun, 60, 68, (780, 240, 90, 1250, 420, 120), 62500, 2007, length=990, width=375)),
            ("Leopard C2 Tank", F.tank(k, W[("CA", "Gun 105mm")], 36, 65, (280, 80, 40, 350, 100, 50), 42500, 1999, length=955, width=337)),
            ("LAV 6 IFV", F.ifv(k, ac, 30, 100, (35, 30, 20, 70, 50, 25), 22000, 7, None, 2015, tracked=False, length=700, width=270)),
            ("Coyote Recon Vehicle", F.recon(k, ac, 24, 100, (20, 15, 10, 35, 20, 15), 14000, 1996, 4, length=640, width=250)),
            ("Bison APC", F.apc(k, 12, 100, (15, 12, 10, 25, 20, 15), 13000, 8, 1990, 2, False, True, W[("CA", "MG 7.62mm C6")], 645, 250)),
            ("Grizzly AVGP", F.apc(k, 10, 100, (12, 10, 8, 15, 12, 10), 10500, 6, 1977, 3, False, True, W[("CA", "HMG 12.7mm")], 597, 250)),
            ("Cougar Fire Support", F.recon(k, W[("XX", "Gun 75mm WW2")], 14, 100, (12, 10, 8, 15, 12, 10), 10500, 1977, 3, length=597, width=250)),
            ("TOW Under Armour", F.atgm_vehicle(k, W[("CA", "ATGM TOW 2A")], 24, 64, (30, 20, 15, 40, 30, 20), 12000, 1990, True, length=490, width=270)),
            ("ADATS Launcher", F.row("sam vehicle", "tracked,ground,fires,ad,adsystem,atgm,thermal", value=60, crew=3, speed=60, wreck=1, vclass=3, s0=_slot(1079, 8, 10, "t"), s1=_slot(1080, 8, 10, "t"), armour="30/20/15/40/30/20", len=650, wid=280, kg=15700, year=1988)),
            ("CH-146 Griffon", F.helicopter(k, "transport helicopter", 28, 220, 5400, 3, 10, [_slot(W[("CA", "MG 7.62mm C6")], 1000, 2)], 1995, 65, 1710, 1400, lift=2000)),
            ("CF-18 Hornet", F.aircraft(k, 115, 900, 11200, [_slot(W[("US", "Aircraft Cannon 20mm")], 500, 2), _slot(W[("US", "Aircraft Bombs Mk82")], 4, 30)], 1982, length=1700, width=1240)),
            ("G-Wagon Light Vehicle", F.truck(k, 2500, 1, 4, 120, 2004, tow=3000, length=480, width=185, kind="light vehicle")),
        ]
    if n == "FR":
        return [
            ("Leclerc Tank", F.tank(k, w("Gun 120mm"), 60, 71, (750, 240, 90, 1250, 420, 120), 56000, 1992, crew=3, length=987, width=371)),
            ("AMX-30B2 Tank", F.tank(k, W[("XX", "Gun 105mm")], 34, 65, (220, 70, 35, 260, 80, 40), 37000, 1982, thermal=False, length=948, width=310)),
            ("VBCI IFV", F.ifv(k, w("Autocannon 25mm"), 30, 100, (35, 30, 20, 70, 50, 25), 26000, 8, None, 2008, tracked=False, length=760, width=298)),
            ("AMX-10RC Armoured Car", F.recon(k, W[("XX", "Gun 105mm")], 28, 85, (20, 15, 10, 25, 20, 15), 15900, 1981, 4, amphib=True, length=913, width=295)),
            ("VAB APC", F.apc(k, 12, 92, (12, 10, 8, 15, 12, 10), 13800, 10, 1976, 2, False, True, W[("XX", "HMG 12.7mm")], 598, 249)),
            ("CAESAR Howitzer 155mm", F.sp_gun(k, 1002, 25, 100, None, 17700, 2008, 5, False, 1000, 255, mg=False)),
            ("Tigre HAD Helicopter", F.helicopter(k, "attack helicopter", 75, 270, 6000, 2, 0, [_slot(W[("GM", "ATGM HOT 3")], 8, 8, "t"), _slot(W[("US", "Aircraft Cannon 25mm")], 450, 3)], 2008, 40, 1580, 1300)),
        ]
    if n == "IT":
        return [
            ("Ariete Tank", F.tank(k, w("Gun 120mm"), 52, 65, (650, 210, 80, 1000, 360, 105), 54000, 1995, length=967, width=361)),
            ("Dardo IFV", F.ifv(k, w("Autocannon 25mm"), 28, 70, (40, 25, 20, 80, 40, 30), 23000, 6, None, 2002, length=660, width=300)),
            ("Centauro Tank Destroyer", F.recon(k, W[("XX", "Gun 105mm")], 32, 108, (25, 20, 15, 40, 30, 20), 25000, 1991, 4, length=855, width=305)),
            ("Lince Light Vehicle", F.apc(k, 8, 130, (10, 10, 8, 20, 20, 15), 6500, 4, 2005, 1, False, False, W[("XX", "MG 7.62mm")], 487, 205)),
            ("A129 Mangusta", F.helicopter(k, "attack helicopter", 60, 270, 4100, 2, 0, [_slot(w("ATGM Spike"), 8, 10, "t")], 1990, 45, 1230, 1190)),
        ]
    if n == "JP":
        return [
            ("Type 10 Tank", F.tank(k, w("Gun 120mm Type 10"), 62, 70, (700, 230, 85, 1150, 400, 115), 44000, 2012, crew=3, length=942, width=324)),
            ("Type 90 Tank", F.tank(k, w("Gun 120mm Type 10"), 55, 70, (650, 210, 80, 1000, 360, 105), 50200, 1990, crew=3, length=980, width=343)),
            ("Type 74 Tank", F.tank(k, W[("XX", "Gun 105mm")], 30, 53, (200, 70, 35, 240, 80, 40), 38000, 1975, thermal=False, length=942, width=318)),
            ("Type 89 IFV", F.ifv(k, w("Autocannon 35mm"), 30, 70, (40, 25, 20, 80, 40, 30), 26500, 7, w("ATGM Type 01 LMAT"), 1989, length=680, width=320)),
            ("Type 96 APC", F.apc(k, 13, 100, (15, 12, 10, 25, 20, 15), 14500, 8, 1996, 2, False, False, W[("XX", "HMG 12.7mm")], 684, 248)),
            ("Type 16 Maneuver Combat Vehicle", F.recon(k, W[("XX", "Gun 105mm")], 34, 100, (25, 20, 15, 40, 30, 20), 26000, 2016, 4, length=840, width=298)),
            ("Type 99 Howitzer 155mm", F.sp_gun(k, 1002, 30, 49, (30, 20, 15, 40, 25, 18), 40000, 1999, 4, length=1130, width=320)),
            ("Type 81 SAM Launcher", F.ad_vehicle(k, w("SAM Type 91"), 30, 80, None, 10000, 4, 30, 1981, thermalair=False, length=700, width=250)),
        ]
    if n == "NL":
        return [
            ("CV90 35NL IFV", F.ifv(k, w("Autocannon 35mm"), 38, 70, (70, 40, 25, 150, 70, 40), 35000, 8, None, 2008, length=680, width=330)),
            ("Fennek Recon NL", F.recon(k, W[("XX", "HMG 12.7mm")], 18, 110, (15, 10, 8, 25, 15, 10), 10500, 2004, 3, length=560, width=250)),
            ("Boxer NL", F.apc(k, 24, 103, (40, 35, 25, 80, 60, 40), 36000, 8, 2013, 3, False, False, W[("XX", "HMG 12.7mm")], 793, 299)),
            ("YPR-765 APC", F.apc(k, 14, 61, (28, 20, 15, 38, 28, 20), 13700, 7, 1977, 3, True, True, W[("GM", "Autocannon 20mm")], 526, 282)),
            ("Bushmaster NL", F.apc(k, 12, 100, (15, 15, 10, 30, 30, 20), 12500, 9, 2006, 1, False, False, W[("XX", "MG 7.62mm")], 718, 248)),
        ]
    if n == "RU":
        return [
            ("T-14 Armata Tank", F.tank(k, w("Gun 125mm 2A82"), 70, 75, (850, 270, 95, 1400, 480, 125), 55000, 2020, crew=3, length=1080, width=350)),
            ("T-90M Tank", F.tank(k, w("Gun 125mm 2A46M"), 60, 60, (700, 230, 85, 1150, 400, 115), 48000, 2020, crew=3, length=953, width=378)),
            ("T-80BVM Tank", F.tank(k, w("Gun 125mm 2A46M"), 55, 70, (550, 180, 70, 950, 320, 95), 46000, 2017, crew=3, length=970, width=360)),
            ("BMP-3M IFV", F.ifv(k, w("Autocannon 30mm 2A72"), 38, 70, (45, 25, 20, 70, 35, 25), 19500, 7, w("ATGM 9M119 Refleks"), 2015, amphib=True, wspeed=10, length=715, width=330)),
            ("BTR-82AM APC", F.ifv(k, w("Autocannon 30mm 2A72"), 22, 80, (20, 12, 10, 30, 20, 15), 15400, 7, None, 2013, tracked=False, amphib=True, wspeed=9, length=740, width=290)),
            ("Kurganets-25 IFV", F.ifv(k, w("Autocannon 30mm 2A42"), 45, 80, (80, 40, 25, 150, 70, 40), 25000, 8, w("ATGM 9M133 Kornet"), 2025, amphib=True, wspeed=10, length=720, width=330)),
            ("Kornet-D Launcher", F.atgm_vehicle(k, w("ATGM 9M133 Kornet"), 28, 120, (10, 8, 6, 15, 10, 8), 7600, 2015, length=570, width=240)),
            ("2S19M2 Howitzer 152mm", F.sp_gun(k, 1006, 32, 60, (25, 15, 10, 35, 20, 15), 43000, 2013, 5, length=1190, width=358)),
            ("Tor-M2 Launcher", F.ad_vehicle(k, W[("OP", "SAM SA15 Tor")], 65, 65, (15, 10, 8, 20, 15, 10), 35000, 16, 20, 2016, True, thermalair=False, length=750, width=330)),
            ("Pantsir-S1", F.ad_vehicle(k, W[("OP", "SAM SA19 Tunguska")], 60, 90, (10, 8, 6, 15, 10, 8), 30000, 12, 20, 2012, thermalair=False, length=1000, width=280)),
            ("Ka-52M Helicopter", F.helicopter(k, "attack helicopter", 88, 300, 11000, 2, 0, [_slot(w("ATGM 9M120 Ataka"), 12, 8, "t"), _slot(W[("OP", "Helicopter Cannon 30mm")], 460, 3)], 2022, 40, 1600, 1450)),
        ]
    if n == "IS":
        return [
            ("Merkava Mk4 Tank", F.tank(k, w("Gun 120mm MG251"), 62, 64, (750, 250, 100, 1300, 450, 130), 65000, 2004, length=904, width=372)),
            ("Merkava Mk3 Tank", F.tank(k, w("Gun 120mm MG251"), 52, 60, (600, 200, 90, 900, 350, 110), 63000, 1990, length=904, width=372)),
            ("Magach 6 Tank", F.tank(k, w("Gun 105mm M68"), 32, 48, (300, 80, 40, 400, 110, 50), 50000, 1985, thermal=False, length=946, width=363)),
            ("Namer APC", F.apc(k, 28, 60, (600, 200, 90, 900, 350, 110), 60000, 9, 2008, 3, True, False, w("HMG 12.7mm"), 760, 375)),
            ("Eitan APC", F.apc(k, 24, 90, (50, 40, 25, 90, 70, 40), 35000, 9, 2022, 3, False, False, w("HMG 12.7mm"), 800, 300)),
        ]
    if n == "XX":
        return [
            ("Generic Tank", F.tank(k, W[("XX", "Gun 105mm")], 35, 55, (300, 90, 40, 400, 120, 50), 40000, 0, thermal=False)),
            ("Generic Tank WW2", F.tank(k, W[("XX", "Gun 75mm WW2")], 14, 40, (80, 40, 30, 80, 40, 30), 30000, 1943, thermal=False, crew=5, length=600, width=280)),
            ("Generic Heavy Tank WW2", F.tank(k, W[("XX", "Gun 88mm WW2")], 24, 38, (120, 80, 80, 120, 80, 80), 57000, 1943, thermal=False, crew=5, length=840, width=370)),
            ("Generic IFV", F.ifv(k, W[("XX", "Autocannon 20mm")], 20, 60, (30, 20, 15, 40, 25, 18), 20000, 7, W[("XX", "ATGM Generic")], 0, thermal=False)),
            ("Generic APC Tracked", F.apc(k, 10, 60, (25, 18, 13, 35, 25, 18), 12000, 10)),
            ("Generic APC Wheeled", F.apc(k, 10, 90, (15, 12, 10, 20, 15, 12), 12000, 10, tracked=False)),
            ("Generic Armoured Car", F.recon(k, W[("XX", "HMG 12.7mm")], 10, 90, (12, 10, 8, 15, 12, 10), 8000, 0, 3, thermal=False)),
            ("Generic Truck", F.truck(k, 8000, 3, 16, 85, tow=14000)),
            ("Generic Light Vehicle", F.truck(k, 2000, 1, 4, 100, tow=1500, length=420, width=180, kind="light vehicle")),
            ("Generic Half-Track WW2", F.apc(k, 6, 52, (12, 8, 6, 12, 8, 6), 8500, 10, 1941, amphib=False, weapon=W[("XX", "MG 7.62mm")])),
            ("Generic AA Gun 40mm", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower", value=8, crew=6, speed=0, vclass=1, s0=_slot(W[("XX", "AA Gun 40mm")], 300, 2), towable=1, len=600, wid=220, kg=5000)),
            ("Generic AA Gun 20mm WW2", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower", value=5, crew=4, speed=0, vclass=1, s0=_slot(W[("XX", "AA Gun 20mm WW2")], 600, 2), towable=1, len=400, wid=180, kg=770, year=1940)),
            ("Generic Flak 88mm WW2", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower", value=12, crew=9, speed=0, vclass=1, s0=_slot(W[("XX", "AA Gun 88mm WW2")], 80, 4), towable=1, len=770, wid=230, kg=7400, year=1940)),
            ("Generic AA Gun 40mm WW2", F.row("air-defence gun", "wheeled,ground,fires,ad,adsystem,needstower", value=7, crew=6, speed=0, vclass=1, s0=_slot(W[("XX", "AA Gun 40mm WW2")], 300, 2), towable=1, len=600, wid=220, kg=4500, year=1942)),
            ("Generic Howitzer WW2 Light", F.towed_gun(k, 1022, 6, 6, 2000, 1940)),
            ("Generic Howitzer WW2 Medium", F.towed_gun(k, 1023, 8, 8, 5000, 1940)),
            ("Generic Howitzer WW2 Heavy", F.towed_gun(k, 1024, 10, 10, 13000, 1940)),
            ("Generic Mortar WW2 Light", F.mortar_team(k, 1025, 3, 4, 1940)),
            ("Generic Mortar WW2 Medium", F.mortar_team(k, 1026, 5, 6, 1940)),
            ("Generic Mortar WW2 Heavy", F.mortar_team(k, 1027, 6, 8, 1940)),
            ("Generic Small UAV", F.uav(k, 3, 60, 4, 0, 100, 150)),
            ("Generic UAS Jammer Team", F.team(k, "radar", 2, 6, [_slot(W[("XX", "UAS Jammer")], 1, 5), _slot(k["rifle"], 40, 2)], cls=",ad,adsystem")),
            ("Generic Naval Gun Boat", F.vehicle(k, "boat", "water,ground,amphib,nearwater,ad", 30, 20, 50, 2, 200000, 4000, 700, 0, [_slot(W[("XX", "Naval Gun 76mm")], 200, 6)], wspeed=50)),
        ]
    return []


def civil():
    person = lambda name, crew, value=0: (name, F.row(
        "civilian person", "infantry,team,ground,nothostile", value=value, crew=crew, speed=4,
        vclass=0, len=100, wid=100, kg=crew * 80))
    # Civil boats keep to the water as the army's do; a ferry carries vehicles up to its lift.
    def car(name, carry, kg, length, width, speed=100, kind="civilian vehicle", lift=0):
        water = kind == "boat"
        cls = "water,ground,amphib,nearwater" if water else "wheeled,ground"
        return (name, F.row(
            kind, cls + ",nothostile" + (",transport" if lift else ""), value=0, crew=1,
            carry=carry, speed=speed, wspeed=speed if water else None, wreck=1, vclass=1,
            len=length, wid=width, kg=kg, tow=lift or None))
    thing = lambda name, kg, length, width: (name, F.row(
        "civil building", "ground,nothostile", value=0, crew=1, speed=0, vclass=99, len=length,
        wid=width, kg=kg))
    out = [person(n, c) for n, c in [
        ("Civilian", 1), ("Civilian Pair", 2), ("Civilian Family", 4), ("Civilian Crowd", 20),
        ("Civilian Refugees", 12), ("Farm Workers", 5), ("Tourists", 6), ("Journalists", 3),
        ("Aid Workers", 4), ("Doctors", 3), ("Firefighters", 6), ("Road Workers", 5),
        ("School Group", 15), ("Protesters", 30), ("Election Monitors", 3), ("Hostages", 4),
        ("Villagers", 10), ("Shepherd", 1), ("Hunters", 2), ("Priest", 1)]]
    out += [car(*a) for a in [
        ("Car", 4, 1300, 450, 180), ("Pickup Truck", 4, 2000, 530, 190), ("Taxi", 4, 1400, 460, 180),
        ("Bus", 50, 12000, 1200, 255, 90), ("Minibus", 14, 3000, 600, 200), ("Delivery Van", 2, 3500, 600, 200),
        ("Tractor", 1, 4000, 420, 230, 40), ("Farm Truck", 2, 7000, 700, 240, 70),
        ("Fuel Tanker", 1, 15000, 1000, 250, 80), ("Fire Engine", 6, 14000, 900, 250, 90),
        ("Ambulance", 4, 3500, 600, 210, 110, "medical"), ("Police Car", 4, 1500, 480, 185, 140),
        ("Motorcycle", 1, 200, 210, 80, 120), ("Bicycle", 0, 15, 180, 60, 20),
        ("Lorry", 2, 12000, 900, 250, 85), ("Dump Truck", 1, 15000, 800, 250, 75),
        ("Bulldozer", 0, 20000, 600, 350, 10), ("Horse Cart", 2, 600, 400, 160, 10),
        ("Motor Boat", 6, 1500, 700, 250, 50, "boat"), ("Fishing Boat", 5, 20000, 1500, 450, 20, "boat"),
        ("Ferry", 200, 900000, 6000, 1400, 20, "boat", 200000)]]
    out += [thing(*a) for a in [
        ("Checkpoint Barrier", 200, 600, 100), ("Concrete Barrier", 2000, 300, 60),
        ("Market Stalls", 1000, 1000, 600), ("Field Hospital Tent", 3000, 2000, 1000),
        ("Radio Mast", 5000, 300, 300), ("Water Tower", 80000, 800, 800),
        ("Fuel Depot", 200000, 3000, 2000), ("Power Generator", 3000, 400, 200),
        ("Burning Wreck", 5000, 500, 250), ("Wind Turbine", 300000, 400, 400),
        ("Grain Silo", 150000, 1000, 1000), ("Cattle Herd", 10000, 3000, 2000),
        ("Shipping Container", 3800, 610, 244), ("Rubble", 20000, 1000, 1000)]]
    return out


def group(nation, K, W):
    if nation == "US":
        return us(K, W)
    if nation == "OP":
        return op(K, W)
    if nation == "ZZ":
        return civil()
    k = K[nation]
    out = nation_vehicles(nation, K, W)
    prefixes = {"AU": ["", "NZ ", "Commando ", "Reserve ", "Cavalry "],
                "CA": ["", "Reserve ", "Airborne ", "Cold War ", "Ranger "],
                "GM": ["", "Jaeger ", "Paratrooper ", "Mountain ", "Reserve "],
                "UK": ["", "Royal Marines ", "Para ", "Gurkha "],
                "XX": ["", "WW2 ", "Militia "],
                "RU": ["", "VDV "],
                }.get(nation, [""])
    for p in prefixes:
        year = 1944 if p == "WW2 " else 1980 if p == "Cold War " else 0
        out += orgs(k, p, year, 1 if p else 0)
    return out
