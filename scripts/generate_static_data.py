#!/usr/bin/env python3
"""Writes content/StaticData/StaticData.json: the static data document for offline play.

Every row the simulation, the modes, the bots and the server rooms name by id is here: room
configuration 0, the nine game modes, the playlists, maps with arena asset names and vote weights,
survival stages 1-12, perks 1-16, one medal per medal type, bot identities, the pilots and weapons
named by id, the special weapons, the weapon types and the mutators. Edit the tables below and rerun:

    python3 scripts/generate_static_data.py
"""

import json
import pathlib

OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "StaticData" / "StaticData.json"

# ---------------------------------------------------------------------------------------------------
# Weapons

CATEGORIES = ["Assault", "Experimental", "Grenade", "Launcher", "Pistol", "Shotgun", "Sniper", "Special"]
CATEGORY_ID = {name: i + 1 for i, name in enumerate(CATEGORIES)}

# Tunables per archetype. Force is the launch speed (world units per second), explode_time the flight
# time before a projectile ends or explodes, weight slows the pilot (subtracted from its speeds).
ARCHETYPES = {
    "assault": dict(damage=12, ammo=30, weight=1.0, force=60.0, force_gravity=0.0, explode_time=0.6,
                    shoot_interval=0.12, shoot_cooldown=1.5, shoot_inaccuracy=3.0, projectile_size=0.15,
                    recoil=0.2, can_headshot=True),
    "shotgun": dict(damage=8, ammo=6, weight=1.2, force=50.0, force_gravity=0.0, explode_time=0.3,
                    shoot_amount=6, shoot_interval=0.7, shoot_cooldown=2.0, shoot_inaccuracy=12.0,
                    projectile_size=0.12, hit_knockback=6.0, recoil=0.6),
    "sniper": dict(damage=60, ammo=5, weight=1.5, force=120.0, force_gravity=0.0, explode_time=1.0,
                   shoot_interval=1.2, shoot_cooldown=2.5, shoot_inaccuracy=0.5, projectile_size=0.1,
                   can_headshot=True, recoil=1.0),
    "launcher": dict(damage=45, ammo=4, weight=2.0, force=35.0, force_gravity=20.0, explode_time=2.0,
                     shoot_interval=0.9, shoot_cooldown=2.5, shoot_inaccuracy=1.0, damage_radius=3.0,
                     projectile_size=0.3, is_exploding=True, can_gib=True, hit_knockback=10.0, recoil=0.8),
    "experimental": dict(damage=20, ammo=10, weight=1.3, force=45.0, force_gravity=5.0, explode_time=1.2,
                         shoot_interval=0.35, shoot_cooldown=2.0, shoot_inaccuracy=2.0, projectile_size=0.2,
                         recoil=0.4),
    "grenade": dict(damage=50, ammo=2, weight=0.5, force=25.0, force_gravity=40.0, explode_time=2.5,
                    shoot_interval=1.5, shoot_cooldown=6.0, shoot_inaccuracy=0.0, damage_radius=4.0,
                    projectile_size=0.25, force_bounce=0.5, is_exploding=True, can_gib=True, hit_knockback=12.0),
    "pistol": dict(damage=18, ammo=12, weight=0.3, force=70.0, force_gravity=0.0, explode_time=0.5,
                   shoot_interval=0.3, shoot_cooldown=1.2, shoot_inaccuracy=1.5, projectile_size=0.12,
                   can_headshot=True, recoil=0.3),
    "blade": dict(damage=40, ammo=3, weight=0.4, force=45.0, force_gravity=10.0, explode_time=0.8,
                  shoot_interval=0.8, shoot_cooldown=4.0, shoot_inaccuracy=0.0, projectile_size=0.2,
                  is_penetrating=True, can_gib=True),
}

# (type id, word, category, archetype, is_primary, level, stock weapon id, extra tunables)
WEAPON_TYPES = [
    (1, "Typhoon", "Assault", "assault", True, 1, 1, {}),
    (2, "Dovaviduz", "Assault", "assault", True, 1, 2, dict(burst_amount=3, burst_interval=0.08, shoot_interval=0.45)),
    (3, "Ironbark", "Launcher", "launcher", True, 4, 3, {}),
    (5, "Dominion", "Launcher", "launcher", True, 8, 5, dict(damage=55, shoot_interval=1.1)),
    (6, "Tremor", "Shotgun", "shotgun", True, 1, 6, {}),
    (7, "Lycan", "Assault", "assault", True, 6, 7, dict(damage=14, shoot_interval=0.14)),
    (9, "Longclaw", "Sniper", "sniper", True, 6, 9, {}),
    (10, "Leviathan", "Launcher", "launcher", True, 10, 10, dict(explode_time=2.5, force=30.0)),
    (11, "Velocitas", "Sniper", "sniper", True, 12, 11, dict(is_penetrating=True, damage=55)),
    (12, "Nightfall", "Sniper", "sniper", True, 14, 12, dict(shoot_charge=0.8, shoot_delay=0.2, shoot_release=0.3, damage=70)),
    (13, "Badger", "Assault", "assault", True, 3, 13, dict(damage=10, shoot_interval=0.09, ammo=40)),
    (14, "Havoc", "Shotgun", "shotgun", True, 8, 14, dict(shoot_amount=8, damage=7)),
    (16, "Ripper", "Shotgun", "shotgun", True, 12, 16, dict(shoot_interval=0.5, ammo=8)),
    (17, "Locust", "Experimental", "experimental", True, 10, 17, dict(homing_strength=2.0)),
    (18, "Thunderstorm", "Launcher", "launcher", True, 16, 18, dict(shoot_amount=3, damage=30, shoot_inaccuracy=6.0)),
    (19, "Venom", "Experimental", "experimental", True, 14, 19, dict(is_sticky=True, sticky_explode_time=1.5,
                                                                         is_exploding=True, damage_radius=2.5)),
    (20, "Wildfyre", "Experimental", "experimental", True, 16, 20, dict(is_incendiary=True, shoot_interval=0.1,
                                                                            explode_time=0.4, damage=6, ammo=50)),
    (21, "FragGrenade", "Grenade", "grenade", False, 1, 21, {}),
    (22, "EMPGrenade", "Grenade", "grenade", False, 6, 22, dict(is_stun=True, damage=25)),
    (23, "StickyGrenade", "Grenade", "grenade", False, 8, 23, dict(is_sticky=True, sticky_explode_time=1.5)),
    (24, "IncendiaryGrenade", "Grenade", "grenade", False, 10, 24, dict(is_incendiary=True, damage=30)),
    (25, "Widowblade", "Special", "blade", False, 12, 25, {}),
    (26, "Enforcer", "Pistol", "pistol", False, 3, 39, {}),
    (27, "Phantom", "Sniper", "sniper", True, 18, 48, dict(can_teleport=True)),
    (28, "Quantum", "Experimental", "experimental", True, 18, 49, dict(is_drilling=True, drill_dampening=0.5)),
    (30, "ProximityMine", "Grenade", "grenade", False, 14, 53, dict(is_sticky=True, sticky_explode_time=3.0)),
    (32, "Marauder", "Shotgun", "shotgun", True, 16, 51, dict(damage=9, shoot_interval=0.8)),
    (33, "ClusterGrenade", "Grenade", "grenade", False, 16, 54, dict(is_fragmenting=True, child_weapon_id=1005)),
    (34, "Vector", "Assault", "assault", True, 20, 1743, dict(shoot_interval=0.08, damage=9)),
    (35, "Seeker", "Launcher", "launcher", True, 20, 1773, dict(homing_strength=3.0, damage=40)),
    (36, "Renegade", "Pistol", "pistol", False, 18, 1806, dict(damage=24, shoot_interval=0.45)),
    (37, "Looper", "Experimental", "experimental", True, 20, 1873, dict(force_bounce=0.9, force_gravity=15.0)),
]

SKIN_BY_RARITY = ["Urban", "Woodland", "Arctic", "Ember", "Vireo"]

# Skins of rarity 1 to 4 get ids 3000 + type x 10 + rarity, except where a row's id is fixed here.
FIXED_SKIN_IDS = {(13, 2): 1302}


def weapon_row(weapon_id, type_id, word, archetype, extra, rarity, level):
    row = dict(id=weapon_id, name="weapons/type." + word,
               description="weapons/description.%d.%s" % (type_id, SKIN_BY_RARITY[rarity]),
               weapon_type_id=type_id, child_weapon_id=0, level=level, rarity_id=rarity,
               weight=0.0, ammo=0, damage=0, damage_radius=0.0, projectile_size=0.0, force=0.0, force_base=0.0,
               force_gravity=0.0, force_acceleration=0.0, force_bounce=0.0, force_curve=0.0, homing_strength=0.0,
               shoot_amount=1, shoot_delay=0.0, shoot_charge=0.0, shoot_release=0.0, shoot_cooldown_delay=0.5,
               shoot_interval=0.0, shoot_cooldown=0.0, shoot_inaccuracy=0.0, shoot_sway=0.0, shoot_knockback=0.0,
               hit_knockback=0.0, drill_dampening=0.0, explode_time=0.0, sticky_explode_time=0.0,
               can_headshot=False, can_teleport=False, can_gib=False, is_exploding=False, is_melee=False,
               is_sticky=False, is_incendiary=False, is_stun=False, is_penetrating=False, is_drilling=False,
               is_fragmenting=False, in_packs=rarity > 0, is_mystery=False, is_visible=True, recoil=0.0,
               is_equippable=True, is_clipping=False, burst_amount=1, burst_interval=0.0,
               damage_variance=0, range_variance=0, firerate_variance=0, projectile_variance=0, mobility_variance=0)
    row.update(ARCHETYPES[archetype])
    row.update(extra)
    return row


def weapons_and_types():
    types, weapons, goals = [], [], []
    for type_id, word, category, archetype, is_primary, level, stock_id, extra in WEAPON_TYPES:
        types.append(dict(id=type_id, name="weapons/type." + word, description="weapons/typedescription." + word,
                          category_id=CATEGORY_ID[category], is_primary=is_primary, stance_id=1 if is_primary else 2,
                          level_id=level, bundle_id=0, blueprints_needed=10, rarity_id=0 if level <= 5 else 1,
                          in_packs=True, is_visible=True))
        weapons.append(weapon_row(stock_id, type_id, word, archetype, extra, 0, level))
        for rarity in range(1, 5):
            skin_id = FIXED_SKIN_IDS.get((type_id, rarity), 3000 + type_id * 10 + rarity)
            weapons.append(weapon_row(skin_id, type_id, word, archetype, extra, rarity, level))
        xp = 0
        for weapon_level in range(1, 11):
            goals.append(dict(id=weapon_level, weapon_type_id=type_id, xp_required=xp, reward_shards=5 * weapon_level))
            xp += 150 * weapon_level
    return types, weapons, goals


def special_weapon(weapon_id, word, **tunables):
    row = weapon_row(weapon_id, 0, word, "experimental", {}, 0, 1)
    row.update(name="weapons/special." + word, description="weapons/specialdescription." + word,
               weapon_type_id=0, in_packs=False, is_visible=False, is_equippable=False, weight=0.0, recoil=0.0,
               shoot_inaccuracy=0.0, homing_strength=0.0)
    row.update(tunables)
    return row


SPECIAL_WEAPONS = [
    special_weapon(1000, "Melee", is_melee=True, damage=50, force=8.0, force_gravity=0.0, explode_time=0.1,
                   damage_radius=1.5, shoot_interval=0.5, shoot_cooldown=0.5, ammo=1, can_gib=True, hit_knockback=8.0),
    special_weapon(1001, "JetpackDeath", is_exploding=True, damage=80, damage_radius=4.0, force=10.0,
                   force_gravity=50.0, explode_time=1.5, can_gib=True, hit_knockback=12.0),
    special_weapon(1002, "ReflectorShot", damage=25, force=80.0, explode_time=0.8, projectile_size=0.15),
    special_weapon(1003, "SentryMachinegun", damage=6, force=60.0, explode_time=0.6, shoot_interval=0.15, ammo=30,
                   shoot_cooldown=1.5, shoot_inaccuracy=4.0),
    special_weapon(1004, "AirstrikeRocket", is_exploding=True, damage=60, damage_radius=4.0, force=40.0,
                   explode_time=3.0, can_gib=True, hit_knockback=10.0),
    special_weapon(1005, "GooFragment", is_sticky=True, damage=10, damage_radius=1.5, force=20.0, force_gravity=50.0,
                   explode_time=1.0, sticky_explode_time=1.0, is_exploding=True),
    special_weapon(1006, "SentryRocket", is_exploding=True, damage=35, damage_radius=3.0, force=30.0,
                   explode_time=2.0, shoot_interval=1.5, ammo=6, shoot_cooldown=3.0),
    special_weapon(1007, "SentryRailgun", is_penetrating=True, damage=45, force=140.0, explode_time=0.8,
                   shoot_interval=2.0, ammo=3, shoot_cooldown=3.0),
    special_weapon(1008, "DroneMachinegun", damage=5, force=55.0, explode_time=0.5, shoot_interval=0.2, ammo=20,
                   shoot_cooldown=1.5, shoot_inaccuracy=5.0),
    special_weapon(1009, "SentryExplosion", is_exploding=True, damage=40, damage_radius=3.0, force=1.0,
                   explode_time=0.05, can_gib=True),
    special_weapon(1010, "DroneLightning", is_stun=True, damage=12, force=90.0, explode_time=0.4,
                   shoot_interval=0.6, ammo=10, shoot_cooldown=2.0),
    special_weapon(1011, "SuicideRobotExplosion", is_exploding=True, damage=60, damage_radius=4.0, force=1.0,
                   explode_time=0.05, can_gib=True, hit_knockback=10.0),
    special_weapon(1012, "Bomb", damage=0, force=30.0, force_gravity=40.0, force_bounce=0.6, explode_time=10.0,
                   shoot_delay=0.1, shoot_charge=1.0, shoot_release=0.3, shoot_interval=0.5, ammo=1),
    special_weapon(1013, "BombExplosion", is_exploding=True, damage=200, damage_radius=6.0, force=1.0,
                   explode_time=0.05, can_gib=True, hit_knockback=20.0),
    special_weapon(1014, "DroneRocket", is_exploding=True, damage=30, damage_radius=2.5, force=30.0,
                   explode_time=2.0, shoot_interval=1.5, ammo=4, shoot_cooldown=3.0),
    special_weapon(1015, "DroneFlame", is_incendiary=True, damage=5, force=25.0, explode_time=0.4,
                   shoot_interval=0.1, ammo=40, shoot_cooldown=2.0),
    special_weapon(1019, "AirstrikeNapalm", is_exploding=True, is_incendiary=True, damage=30, damage_radius=3.0,
                   force=35.0, explode_time=3.0),
    special_weapon(1697, "ZombieClaws", is_melee=True, damage=35, force=10.0, explode_time=0.1, damage_radius=1.5,
                   shoot_interval=0.4, shoot_cooldown=0.4, ammo=1, can_gib=True),
]

# ---------------------------------------------------------------------------------------------------
# Pilots: pilot type t has its stock skin at id 1 + 26 (t - 1) and skins of rarity 1 to 4 after it.

PILOT_TYPES = [
    # (id, word, health, shield, fuel, speed, level)
    (1, "Vanguard", 150, 50, 100, 12.0, 1),
    (2, "Striker", 120, 40, 110, 13.0, 1),
    (3, "Bulwark", 180, 60, 90, 11.0, 4),
    (4, "Seraph", 130, 70, 100, 12.5, 6),
    (5, "Tinker", 140, 50, 120, 12.0, 8),
    (6, "Wraith", 110, 50, 100, 13.5, 10),
    (7, "Nomad", 140, 40, 130, 12.5, 12),
    (8, "Titan", 200, 80, 90, 10.5, 14),
    (9, "Warden", 160, 60, 100, 12.0, 16),
]


def pilots():
    types, skins = [], []
    for type_id, word, health, shield, fuel, speed, level in PILOT_TYPES:
        types.append(dict(id=type_id, name="avatars/type." + word, description="avatars/typedescription." + word,
                          health=health, shield=shield, fuel=fuel, speed=speed, rarity_id=0 if level <= 5 else 1,
                          level_id=level, bundle_id=0, is_visible=True, in_packs=True, blueprints_needed=10))
        stock = 1 + 26 * (type_id - 1)
        for rarity in range(0, 5):
            skins.append(dict(id=stock + rarity, name="avatars/name.%s.%s" % (word, SKIN_BY_RARITY[rarity]),
                              description="avatars/description.%s.%s" % (word, SKIN_BY_RARITY[rarity]),
                              avatar_type_id=type_id, rarity_id=rarity, level_id=level, in_packs=rarity > 0,
                              is_mystery=0, is_visible=True))
    return types, skins


JET_TRAILS = [dict(id=i, jet_id=i, name="jets/name.%s" % word, rarity_id=i - 1, in_packs=i > 1, is_visible=True)
              for i, word in enumerate(["Classic", "Comet", "Ion", "Plasma", "Aurora"], start=1)]

PERK_CATEGORIES = [dict(id=1, category="perks/category.Ability"), dict(id=2, category="perks/category.Robot"),
                   dict(id=3, category="perks/category.Ultimate")]

# (id = perk type, word, category, tier, rarity, duration seconds, cooldown seconds)
PERKS = [
    (1, "SuperSpeed", 1, 1, 1, 6, 20.0), (2, "SuperShield", 1, 1, 1, 8, 25.0), (3, "TriggerHappy", 1, 1, 2, 6, 25.0),
    (4, "SelfHeal", 1, 1, 2, 4, 25.0), (5, "SentryMachinegun", 2, 2, 1, 20, 30.0),
    (6, "SentryRocket", 2, 2, 2, 20, 30.0), (7, "SentryRailgun", 2, 2, 3, 20, 35.0),
    (8, "DroneMachinegun", 2, 2, 2, 20, 30.0), (9, "DroneLightning", 2, 3, 3, 20, 40.0),
    (10, "DroneRocket", 2, 3, 3, 20, 40.0), (11, "AirstrikeRocket", 3, 3, 1, 5, 45.0),
    (12, "AirstrikeNapalm", 3, 3, 2, 5, 45.0), (13, "DroneFlame", 2, 3, 4, 20, 40.0),
    (14, "Melee", 1, 1, 1, 10, 20.0), (15, "Reflector", 1, 2, 3, 8, 30.0), (16, "CloakRing", 1, 2, 4, 10, 35.0),
]

MEDAL_CATEGORIES = ["Streak", "MultiKill", "Skill", "Support", "Special"]

# (id = medal type, word, category, xp multiplier, priority)
MEDALS = [
    (1, "KillingSpree", 1, 0.5, 10), (2, "Rampage", 1, 0.75, 11), (3, "Unstoppable", 1, 1.0, 12),
    (4, "Massacre", 1, 1.25, 13), (5, "Supernatural", 1, 1.5, 14), (6, "Doomslayer", 1, 2.0, 15),
    (8, "DoubleKill", 2, 0.25, 20), (9, "TripleKill", 2, 0.5, 21), (10, "UltraKill", 2, 0.75, 22),
    (11, "Bloodbath", 2, 1.0, 23), (12, "Medieval", 2, 1.25, 24), (13, "Grindhouse", 2, 1.5, 25),
    (15, "Longshot", 3, 0.5, 30), (16, "HailMary", 3, 0.5, 31), (17, "Assistant", 4, 0.25, 40),
    (18, "Accomplice", 4, 0.5, 41), (19, "FriendsWithBenefits", 4, 0.75, 42), (20, "Stuck", 3, 0.5, 32),
    (21, "FromTheGrave", 3, 0.75, 33), (23, "AssistedSuicide", 5, 0.25, 50), (24, "HotPotato", 5, 0.5, 51),
    (25, "TrickShot", 3, 0.75, 34), (26, "FirstBlood", 5, 0.5, 52), (27, "BadLuck", 5, 0.1, 53),
    (28, "Payback", 5, 0.5, 54), (29, "BadBlood", 5, 0.25, 55), (30, "Nemesis", 5, 0.25, 56),
    (31, "TooSoon", 5, 0.25, 57), (32, "Clusterluck", 3, 0.75, 35), (33, "PorkChopSandwhiches", 3, 1.0, 36),
    (35, "Skewered", 3, 0.75, 37), (37, "MindTheGap", 5, 0.1, 58), (38, "Killjoy", 5, 0.5, 59),
]

MUTATORS = ["Instagib", "HighOctane", "Camouflaged", "Fueled", "LoadoutHavoc", "LoadoutNightfall",
            "LoadoutIronbark", "LoadoutWildfyre", "LoadoutRandom", "Transfusion", "Blackout", "FastUltimate",
            "SmashJet", "Submerged", "HighGravity", "Micro"]

# ---------------------------------------------------------------------------------------------------
# Match configuration

ROOM_CONFIG = dict(
    run_force=60.0, run_max_speed=12.0, run_max_multiplier=1.0, fly_force=30.0, fly_max_speed=12.0,
    fly_max_multiplier=1.0, jump_force=14.0, dodge_force=22.0, dodge_interval=2.0, jet_force=20.0, jet_max_speed=12.0,
    fuel_regen_delay=1.0, fuel_regen_amount=50.0, fuel_use_amount=35.0, fuel_spawn=100.0, fuel_max=100.0,
    health_regen_delay=4.0, health_regen_amount=10.0, health_spawn=100.0, health_max=100.0, shield_spawn=50.0,
    shield_max=100.0, spawn_invincibility=2.0, player_size=1.0, pickup_size=1.0, player_force_scale=1.0,
    weapon_force_scale=1.0, gravity=25.0, zoom=1.0, gold_kill=5.0, gold_win=50.0, gold_tie=30.0, gold_loss=20.0,
    xp_base=100.0, shards_win=10, shards_tie=6, shards_loss=4, shards_bounty=5)

ROOM_CONFIGS = [dict(id=0, name="Default", **ROOM_CONFIG),
                dict(id=1, name="Survival", **dict(ROOM_CONFIG, health_regen_delay=6.0, shield_spawn=100.0,
                                                       spawn_invincibility=3.0))]

# (id, name, asset, weight, size)
MAPS = [
    (1, "Outpost", "Outpost", 10, "medium"), (2, "Foundry", "Foundry", 10, "medium"),
    (3, "Skyline", "Skyline", 10, "large"), (4, "Canyon", "Canyon", 10, "large"),
    (5, "Reactor", "Reactor", 10, "medium"), (6, "Harbor", "Harbor", 10, "large"),
    (7, "Training", "Training", 5, "small"), (8, "Citadel", "Citadel", 10, "medium"),
    (9, "Stadium", "Stadium", 10, "medium"), (10, "Colosseum", "Colosseum", 10, "large"),
    (11, "Refinery", "Refinery", 10, "large"), (12, "Pipeline", "Pipeline", 10, "medium"),
    (13, "Dojo", "Dojo", 10, "small"), (14, "Rooftop", "Rooftop", 10, "small"),
    (20, "Bastion", "Bastion", 10, "large"), (21, "Bunker", "Bunker", 10, "large"),
    (22, "Crater", "Crater", 10, "large"), (23, "Fortress", "Fortress", 10, "large"),
]

# (id, key, asset, max rounds, time limit minutes, goal limit, goal type, maps, team based)
GAME_MODES = [
    (1, "FFA", "FreeForAll", 1, 8, 25, "Kills", "1,2,3,4,5,6,8", False),
    (2, "TDM", "TeamDeathmatch", 1, 8, 50, "Kills", "1,2,3,4,5,6,7,8", True),
    (3, "BB", "BattleBall", 1, 8, 5, "Points", "9,10", True),
    (4, "FF", "FuelFrenzy", 1, 8, 10, "Points", "11,12", True),
    (5, "DUEL", "Duel", 3, 3, 5, "Kills", "13,14", True),
    (6, "FTUE", "Tutorial", 1, 3, 10, "Kills", "7", False),
    (7, "SV", "Survival", 1, 0, 50, "Points", "20,21,22,23", True),
    (8, "INF", "Infected", 1, 5, 0, "Kills", "2,3,5", True),
    (9, "PR", "Practice", 1, 0, 0, "Kills", "7", False),
]

# The catalogue's term for each mode's name and description ("gamemodes/name.<term>").
MODE_TERM = {"FreeForAll": "freeforall", "TeamDeathmatch": "deathmatch", "BattleBall": "battleball",
             "FuelFrenzy": "fuelfrenzy", "Duel": "duel", "Tutorial": "tutorial", "Survival": "survival",
             "Infected": "infected", "Practice": "practice"}

# (id, game modes, config, min players, max players, max spectators, bonus, ranked)
PLAYLISTS = [
    (1, "5", 0, 2, 2, 2, 0.0, False),
    (2, "7", 1, 1, 4, 0, 0.0, False),
    (3, "1,2,3,4,8", 0, 2, 8, 2, 0.0, False),
    (4, "9", 0, 1, 8, 0, 0.0, False),
    (5, "6", 0, 1, 4, 0, 0.0, False),
    (6, "2", 0, 2, 8, 2, 0.1, True),
]


def stages():
    rows = []
    for stage in range(1, 13):
        tier = (stage - 1) // 3
        rows.append(dict(id=stage, name="stages/name.stage%d" % stage, description="stages/description.stage%d" % stage,
                         map_id=20 + (stage - 1) % 4, waves_to_advance=10, upgrade_level_cap=[3, 6, 9, 0][tier],
                         difficulty=tier + 1))
    return rows


def stage_rewards():
    rows, reward_id = [], 1
    for stage in range(1, 13):
        for waves, item_type, amount in ((5, 13, 5 * stage), (10, 2, 50 * stage)):
            rows.append(dict(id=reward_id, stage_id=stage, waves_required=waves, item_type_id=item_type, item_id=0,
                             amount=amount))
            reward_id += 1
    return rows


BOT_NAMES = ["Ace", "Blitz", "Cobalt", "Dash", "Echo", "Flint", "Gale", "Havoc", "Ion", "Jinx", "Kestrel", "Lynx",
             "Mako", "Nova", "Onyx", "Pike", "Quill", "Rook", "Sable", "Talon", "Umbra", "Vex", "Wisp", "Xeno",
             "Yara", "Zephyr", "Astra", "Bolt", "Cinder", "Drift", "Ember", "Frost", "Glint", "Hex", "Iris",
             "Jolt", "Kite", "Lumen", "Moth", "Nyx"]


def document():
    weapon_types, weapons, goals = weapons_and_types()
    weapons += SPECIAL_WEAPONS
    avatar_types, avatars = pilots()
    perks = [dict(id=pid, name="perks/name." + word, description="perks/description." + word, category_id=category,
                  tier_id=tier, bundle_id=0, rarity_id=rarity, level_id=1, in_packs=True, is_mystery=False,
                  is_visible=True, duration_time=duration, blueprints_needed=5, cooldown_time=cooldown)
             for pid, word, category, tier, rarity, duration, cooldown in PERKS]
    armory = len([w for w in weapons if w["weapon_type_id"] > 0]) + len(avatars) + len(perks) + len(JET_TRAILS)
    return {
        "avatars": avatars,
        "avatartypes": avatar_types,
        "jets": JET_TRAILS,
        "bots": [dict(user_id=i, name=name) for i, name in enumerate(BOT_NAMES, start=1)],
        "badges": [dict(id=i, category_id=1, name="badges/name.%d" % i, asset="Badge%d" % i, rarity_id=i - 1,
                        level_id=1, is_mystery=False, is_visible=True) for i in range(1, 6)],
        "badgecategories": [dict(id=1, name="badges/category.General")],
        "configs": ROOM_CONFIGS,
        "gamemodes": [dict(id=mid, name="gamemodes/name." + MODE_TERM[asset],
                           description="gamemodes/description." + MODE_TERM[asset],
                           asset=asset, key=key, max_rounds=rounds, time_limit=minutes, goal_limit=goal,
                           goal_type=goal_type, map_list=maps, is_teambased=team, is_visible=True)
                      for mid, key, asset, rounds, minutes, goal, goal_type, maps, team in GAME_MODES],
        "levels": [dict(id=n, asset="Level%d" % n, xp_required=250 * (n - 1) * n, reward_shards=10)
                   for n in range(1, 31)],
        "maps": [dict(id=mid, name="maps/" + name, asset=asset, weight=weight, size=size, is_visible=True)
                 for mid, name, asset, weight, size in MAPS],
        "medals": [dict(id=mid, name="medals/name." + word, description="medals/description." + word,
                        category_id=category, asset="Medal" + word, xp_multiplier=xp, priority=priority,
                        is_mystery=False, is_visible=True) for mid, word, category, xp, priority in MEDALS],
        "medalcategories": [dict(id=i, name="medals/category." + word)
                            for i, word in enumerate(MEDAL_CATEGORIES, start=1)],
        "milestones": [dict(id=i, valor_required=100 * i, item_type_id=2 if i % 2 else 13, item_id=0,
                            amount=100 if i % 2 else 10, is_large=i % 5 == 0) for i in range(1, 11)],
        "mutators": [dict(id=i, name="mutators/name." + word, description="mutators/description." + word,
                          valor_required=0 if i <= 4 else 100, weight=10, is_visible=True)
                     for i, word in enumerate(MUTATORS, start=1)],
        "leagues": [dict(id=i, name="leagues/name.%d" % i, tier=tier, asset="League%d" % i, valor_required=valor,
                         reward_paragon=paragon)
                    for i, (tier, valor, paragon) in enumerate(
                        [("I", 0, 0), ("II", 100, 10), ("III", 500, 20), ("IV", 1000, 30), ("V", 1500, 40),
                         ("VI", 2500, 50)], start=1)],
        "perks": perks,
        "perkcategories": PERK_CATEGORIES,
        "playlists": [dict(id=pid, name="playlists/name.%d" % pid, description="playlists/description.%d" % pid,
                           game_mode_list=modes, config_id=config, min_players=low, max_players=high,
                           max_spectators=spectators, bonus_percent=bonus, is_ranked=ranked, is_visible=True)
                      for pid, modes, config, low, high, spectators, bonus, ranked in PLAYLISTS],
        "seasons": [dict(id=1, name="seasons/name.season1", description="seasons/description.season1", date_start=1704067200,
                         date_end=2051222400)],
        "seasontiers": [dict(id=i, name="seasontiers/name.%d" % i, description="", progress_required=100 * i,
                             item_type=2, item_id=0, item_amount=50 * i, pass_item_type=13, pass_item_id=0,
                             pass_item_amount=5 * i) for i in range(1, 11)],
        "stages": stages(),
        "stagerewards": stage_rewards(),
        "storebundles": [
            dict(id=1, name="PlayShards", category_id=1001, price_usd="", price_paragon=10, price_paragon_original=0,
                 price_gold=0, price_shards=0, asset_id=0, items=[dict(item_id=0, item_type_id=13, amount=5)]),
            dict(id=2, name="RewardVideo", category_id=1002, price_usd="", price_paragon=0, price_paragon_original=0,
                 price_gold=0, price_shards=0, asset_id=0, items=[dict(item_id=4, item_type_id=9, amount=1)]),
            dict(id=3, name="SeasonPass", category_id=1004, price_usd="", price_paragon=500,
                 price_paragon_original=0, price_gold=0, price_shards=0, asset_id=0,
                 items=[dict(item_id=1, item_type_id=16, amount=1)]),
            dict(id=35, name="SmallPack", category_id=4, price_usd="", price_paragon=50, price_paragon_original=0,
                 price_gold=500, price_shards=0, asset_id=13, items=[dict(item_id=4, item_type_id=9, amount=1)]),
            dict(id=36, name="MediumPack", category_id=4, price_usd="", price_paragon=120, price_paragon_original=150,
                 price_gold=0, price_shards=0, asset_id=14, items=[dict(item_id=5, item_type_id=9, amount=1)]),
            dict(id=37, name="LargePack", category_id=4, price_usd="", price_paragon=250, price_paragon_original=300,
                 price_gold=0, price_shards=0, asset_id=15, items=[dict(item_id=6, item_type_id=9, amount=1)]),
        ],
        "storebundlecategories": [dict(id=i, name="store/category.%s" % word, sort_order=i)
                                  for i, word in enumerate(["Paragon", "Gold", "Daily", "Packs", "ShardDoubler"],
                                                           start=1)],
        "weapons": weapons,
        "weapontypes": weapon_types,
        "weaponcategories": [dict(id=CATEGORY_ID[c], category="weapons/category." + c) for c in CATEGORIES],
        "weapongoals": goals,
        # The pack items of the standard packs: small, medium and large.
        "packs": [dict(id=4, size=0), dict(id=5, size=1), dict(id=6, size=2)],
        "packcycles": [dict(id=1, size=0)],
        "cdn_url": "",
        "regions": [dict(id=0, name="region.northamerica", hostname="127.0.0.1"),
                    dict(id=1, name="region.southamerica", hostname="127.0.0.1"),
                    dict(id=2, name="region.europe", hostname="127.0.0.1"),
                    dict(id=3, name="region.asiapacific", hostname="127.0.0.1")],
        "hash": "offline-default-1",
        "cached": False,
        "stats": dict(total_armory_items=armory),
        "client_ip": "127.0.0.1",
        "gameconfig": dict(
            play_shards_refill_interval=1800, play_shards_refill_amount=1, play_shards_refill_limit=5,
            play_shards_bundle_id=1, alias_change_cost_paragon=100, clan_name_change_cost_paragon=250,
            clan_tag_change_cost_gold=500,
            pack_specs=[dict(bundle_id=35, item_amount=3, rare_guaranteed=1, epic_guaranteed=0, legendary_guaranteed=0),
                        dict(bundle_id=36, item_amount=5, rare_guaranteed=2, epic_guaranteed=1, legendary_guaranteed=0),
                        dict(bundle_id=37, item_amount=8, rare_guaranteed=3, epic_guaranteed=1,
                             legendary_guaranteed=1)],
            clan_create_cost_gold=1000, max_client_concurrent_requests=10, challenge_skip_cost_gold=50,
            challenge_new_cost_gold=25, mutator_game_chance=0.25,
            upgrades=dict(primary_weapon_cost_gold_level=100, secondary_weapon_cost_gold_level=75,
                          avatar_type_cost_gold_level=120, paragon_to_gold_ratio=10),
            blueprint_cost_paragon=5, reward_video_bundle_id=2, season_tier_skip_cost_paragon=50,
            season_pass_bundle_id=3, season_id=1, previous_season_id=0),
    }


def main():
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    OUTPUT.write_text(json.dumps(document(), indent=1) + "\n", encoding="utf-8")
    print("wrote", OUTPUT)


if __name__ == "__main__":
    main()
