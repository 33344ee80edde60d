#!/usr/bin/env python3
"""Writes the supermarket stage scenes, the start and final pieces, the scene list and
the templates of the goods, the coin and the cash stack.

Each stage is a stretch of shop floor with aisles of shelves, laid out along +Z from
its scene root; the scenario loader chains them end to end. Goods stand on the lowest
shelf boards and in the aisles; the first stage keeps its middle lane open and full of
goods, so holding a forward drag along the middle already fills the crowd's hands on
the way to the truck. Later stages put their goods in the side aisles. Run from the
repository root: python3 tools/make_stages/make_stages.py
"""
import json
import os
import random

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
WIDTH = 26.0  # inside the side walls
WALL = 1.0

FLOOR = "#EFE7DA"
FLOOR_STRIPE = "#E2D8C8"
WALL_COLOUR = "#F6F1EA"
SKIRTING = "#C9BBA6"
SHELF = "#5B8DEF"
SHELF_BOARD = "#F4F6FA"
GOODS = ["#FF6B6B", "#FFD166", "#06D6A0", "#4CC9F0", "#F72585", "#FF9F1C", "#9B5DE5", "#8AC926"]


def box(name, position, size, colour, collider=True, layer=None, shadows=True):
    components = [{"type": "MeshRenderer", "m_mesh": "Box", "m_size": size, "m_castShadows": shadows,
                   "m_material": {"name": name, "color": colour}}]
    if collider:
        components.insert(0, {"type": "BoxCollider", "m_size": size})
    obj = {"name": name, "position": position, "components": components}
    if layer:
        obj["layer"] = layer
    return obj


def floor_and_walls(length, stripes=True):
    half = WIDTH / 2
    objects = [box("Floor", [0, -0.5, length / 2], [WIDTH + 2 * WALL, 1, length], FLOOR, layer="Floor", shadows=False)]
    if stripes:
        for i, z in enumerate(range(2, int(length), 4)):
            objects.append(box(f"Tile{i}", [0, 0.005, z], [WIDTH, 0.01, 1.6], FLOOR_STRIPE, collider=False, shadows=False))
    for side, x in (("Left", -half - WALL / 2), ("Right", half + WALL / 2)):
        objects.append(box(f"Wall{side}", [x, 1.5, length / 2], [WALL, 3, length], WALL_COLOUR, layer="Wall"))
        objects.append(box(f"Skirting{side}", [x - (0.52 if x > 0 else -0.52), 0.15, length / 2], [0.05, 0.3, length],
                           SKIRTING, collider=False, shadows=False))
    return objects


def invisible_walls(length):
    half = WIDTH / 2
    walls = []
    for side, x in (("Left", -half - 0.2), ("Right", half + 0.2)):
        walls.append({"name": side, "position": [x, 2, length / 2], "layer": "Wall",
                      "components": [{"type": "BoxCollider", "m_size": [0.4, 4, length]}]})
    return {"name": "InvisibleWalls", "components": [{"type": "InvisibleWalls"}], "children": walls}


SHELF_CORE = 1.2  # the solid back of a shelf unit; boards stick out on both sides
BOARD_WIDTH = 1.8
BOARD_HEIGHTS = (0.45, 0.95, 1.45)


def shelf(name, x, z, length, rng):
    """A double-sided shelf unit along Z: a solid core, three boards that goods stand
    on, and painted-on stock on the upper two boards."""
    children = [box("Body", [0, 0.9, 0], [SHELF_CORE, 1.8, length], SHELF, collider=False)]
    for level, y in enumerate(BOARD_HEIGHTS):
        board = box(f"Board{level}", [0, y, 0], [BOARD_WIDTH, 0.06, length], SHELF_BOARD, shadows=False, layer="Wall")
        children.append(board)
        if level == 0:
            continue  # the lowest board carries real goods (see shelf_goods)
        z0 = -length / 2 + 0.5
        while z0 < length / 2 - 0.4:
            w = rng.choice((0.35, 0.45, 0.6))
            h = rng.choice((0.25, 0.35, 0.4))
            colour = rng.choice(GOODS)
            for sx in (-0.65, 0.65):
                children.append(box(f"Goods{level}_{len(children)}", [sx, y + 0.03 + h / 2, z0 + w / 2], [0.3, h, w],
                                    colour, collider=False, shadows=False))
            z0 += w + 0.12
    return {"name": name, "position": [x, 0, z], "layer": "Wall",
            "components": [{"type": "BoxCollider", "m_size": [SHELF_CORE, 1.8, length], "m_center": [0, 0.9, 0]}],
            "children": children}


# --- goods ---------------------------------------------------------------------------

ITEMS = "Prefabs/Items"
FLIGHT_HEIGHT = 2.2   # m_trajectoryHeight: the flight's height is 1.8 x this x the curve
BIN_HEIGHT = 3.9      # world height of the truck's bin (the flight ends there)
OUTLINE = {"type": "Outline", "enabled": False, "m_outlineColor": "#FFFFFF", "m_outlineWidth": 0.05}


def flight_curves():
    top = FLIGHT_HEIGHT * 1.8
    return {
        # Up from about hand height, over the top, down into the bin.
        "m_yTrajectory": {"keys": [[0.0, 0.9 / top, 0.0, 3.0], [0.5, 6.5 / top], [1.0, BIN_HEIGHT / top, -1.5, 0.0]]},
        "m_xzTrajectory": {"keys": [[0.0, 0.0, 0.0, 1.2], [1.0, 1.0, 0.8, 0.0]]},
        "m_trajectoryHeight": FLIGHT_HEIGHT,
        "m_shrinkStartTime": 0.55,
        "m_shrinkEndTime": 0.95,
    }


GOODS_SCALE = 1.35  # goods are drawn a little larger than life so they read next to the shoppers


def scaled(v):
    return [round(c * GOODS_SCALE, 3) for c in v]


def item_template(name, parts, solid, grips, value, mass, large=False, kinematic=False, extra=None, zone_radius=0.55):
    """An item: a body with its look, a solid collider, one joint per grip point (each
    joint pulls its grip to the holder's hand or pelvis) and a hand zone at each grip."""
    parts = [dict(p, size=scaled(p["size"]), center=scaled(p.get("center", [0, 0, 0]))) for p in parts]
    solid = dict(solid)
    for key in ("m_size", "m_center"):
        if key in solid:
            solid[key] = scaled(solid[key])
    if "m_radius" in solid:
        solid["m_radius"] = round(solid["m_radius"] * GOODS_SCALE, 3)
    grips = [scaled(g) for g in grips]
    root = parts[0]
    renderer = {"type": "MeshRenderer", "m_mesh": root["mesh"], "m_size": root["size"],
                "m_center": root.get("center", [0, 0, 0]), "m_material": {"name": name, "color": root["colour"]}}
    components = [{"type": "Rigidbody", "m_mass": mass, "m_angularDrag": 0.8, "m_drag": 0.2, "m_isKinematic": kinematic},
                  solid, renderer, dict(OUTLINE)]
    limit = {"limit": 0.35, "bounciness": 0.0, "contactDistance": 0.05}
    for g in grips:
        components.append({"type": "ConfigurableJoint", "m_anchor": g, "m_autoConfigureConnectedAnchor": False,
                           "m_connectedAnchor": [0, 0, 0], "m_linearLimit": limit})
    pickup = {"type": "Pickupable",
              "m_attachPoints": [{"ref": name, "index": i} for i in range(len(grips))],
              "m_pelvisCarried": large, "m_renderer": {"ref": name}, "m_value": value,
              "m_outline": {"ref": name}}
    pickup.update(flight_curves())
    components.append(pickup)
    if extra:
        components.extend(extra)
    children = []
    for i, g in enumerate(grips):
        children.append({"name": f"HandZone{i}", "layer": "PickupableTriggerCollider", "position": g,
                         "components": [{"type": "SphereCollider", "m_isTrigger": True, "m_radius": zone_radius}]})
    for i, part in enumerate(parts[1:]):
        children.append({"name": f"Part{i}", "position": part.get("center", [0, 0, 0]), "components": [
            {"type": "MeshRenderer", "m_mesh": part["mesh"], "m_size": part["size"],
             "m_material": {"name": f"{name}Part{i}", "color": part["colour"]}}]})
    return {"name": name, "layer": "Item", "components": components, "children": children}


def goods_templates():
    """name -> (template, height of its base above its origin)."""
    t = {}
    t["Can"] = item_template("Can", [
        {"mesh": "Cylinder", "size": [0.22, 0.3, 0.22], "colour": "#E63946"},
        {"mesh": "Cylinder", "size": [0.23, 0.05, 0.23], "colour": "#F1FAEE", "center": [0, 0.06, 0]}],
        {"type": "BoxCollider", "m_size": [0.22, 0.3, 0.22]}, [[0, 0, 0]], 100, 0.12)
    t["Bottle"] = item_template("Bottle", [
        {"mesh": "Cylinder", "size": [0.18, 0.36, 0.18], "colour": "#2A9D8F", "center": [0, -0.04, 0]},
        {"mesh": "Cylinder", "size": [0.08, 0.14, 0.08], "colour": "#2A9D8F", "center": [0, 0.2, 0]},
        {"mesh": "Cylinder", "size": [0.09, 0.04, 0.09], "colour": "#F4A261", "center": [0, 0.28, 0]}],
        {"type": "BoxCollider", "m_size": [0.18, 0.5, 0.18], "m_center": [0, 0.04, 0]}, [[0, 0, 0]], 100, 0.12)
    t["Cereal"] = item_template("Cereal", [
        {"mesh": "Box", "size": [0.34, 0.46, 0.14], "colour": "#FFB703"},
        {"mesh": "Box", "size": [0.22, 0.16, 0.15], "colour": "#FB8500", "center": [0, 0.05, 0]}],
        {"type": "BoxCollider", "m_size": [0.34, 0.46, 0.14]}, [[0, 0, 0]], 120, 0.1)
    t["Watermelon"] = item_template("Watermelon", [
        {"mesh": "Sphere", "size": [0.5, 0.42, 0.42], "colour": "#3A7D44"},
        {"mesh": "Box", "size": [0.51, 0.06, 0.3], "colour": "#1E5128"}],
        {"type": "SphereCollider", "m_radius": 0.21}, [[0, 0, 0]], 150, 0.25)
    t["Tv"] = item_template("Tv", [
        {"mesh": "Box", "size": [1.1, 0.7, 0.14], "colour": "#22223B"},
        {"mesh": "Box", "size": [0.98, 0.58, 0.02], "colour": "#4CC9F0", "center": [0, 0.01, -0.075]},
        {"mesh": "Box", "size": [0.3, 0.06, 0.2], "colour": "#4A4E69", "center": [0, -0.38, 0]}],
        {"type": "BoxCollider", "m_size": [1.1, 0.7, 0.14]}, [[-0.5, 0, 0], [0.5, 0, 0]], 1000, 0.4, large=True,
        zone_radius=0.6)
    t["Crate"] = item_template("Crate", [
        {"mesh": "Box", "size": [0.9, 0.6, 0.6], "colour": "#C68B59"},
        {"mesh": "Box", "size": [0.92, 0.08, 0.62], "colour": "#8D5B3A", "center": [0, 0.18, 0]},
        {"mesh": "Box", "size": [0.92, 0.08, 0.62], "colour": "#8D5B3A", "center": [0, -0.18, 0]}],
        {"type": "BoxCollider", "m_size": [0.9, 0.6, 0.6]}, [[-0.42, 0, 0], [0.42, 0, 0], [0, 0, -0.28]], 400, 0.45,
        large=True, zone_radius=0.55)
    t["GoldenCan"] = item_template("GoldenCan", [
        {"mesh": "Cylinder", "size": [0.24, 0.32, 0.24], "colour": "#FFD700"}],
        {"type": "BoxCollider", "m_size": [0.24, 0.32, 0.24]}, [[0, 0, 0]], 500, 0.12,
        extra=[{"type": "SpecialItem", "m_nameKey": "special_golden_can", "m_uiIcon": "golden_can"}])
    t["CashStack"] = item_template("CashStack", [
        {"mesh": "Box", "size": [0.5, 0.12, 0.26], "colour": "#57CC99"},
        {"mesh": "Box", "size": [0.12, 0.125, 0.265], "colour": "#F1FAEE"}],
        {"type": "BoxCollider", "m_size": [0.5, 0.12, 0.26]}, [[0, 0, 0]], 100, 0.08, kinematic=True,
        zone_radius=0.5)
    base = {"Can": 0.15, "Bottle": 0.21, "Cereal": 0.23, "Watermelon": 0.21, "Tv": 0.35, "Crate": 0.3,
            "GoldenCan": 0.16, "CashStack": 0.06}
    return t, {k: round(v * GOODS_SCALE, 3) for k, v in base.items()}


TEMPLATES, BASE = goods_templates()
SMALL = ("Can", "Bottle", "Cereal", "Watermelon")
LARGE = ("Tv", "Crate")


def item(name, kind, x, y, z, yaw=0.0):
    return {"name": name, "template": f"{ITEMS}/{kind}", "position": [round(x, 3), round(y + BASE[kind], 3), round(z, 3)],
            "rotation": [0, yaw, 0]}


def floor_cluster(prefix, x, z, rng, count):
    """A little heap of small goods on the floor around (x, z)."""
    out = []
    spacing = 0.75  # apart enough that no two goods start touching
    for i in range(count):
        kind = rng.choice(SMALL)
        dx = (i % 2 - 0.5) * spacing + rng.uniform(-0.05, 0.05)
        dz = (i // 2 - (count - 1) // 4) * spacing + rng.uniform(-0.05, 0.05)
        out.append(item(f"{prefix}_{i}", kind, x + dx, 0, z + dz, rng.uniform(0, 360)))
    return out


def shelf_goods(prefix, shelf_x, shelf_z, length, sides, rng, every=1.6):
    """Goods standing on the lowest board of a shelf, at the edge facing each given side."""
    out = []
    for side in sides:
        z = shelf_z - length / 2 + 0.8
        i = 0
        while z < shelf_z + length / 2 - 0.6:
            kind = rng.choice(("Can", "Bottle", "Cereal"))
            out.append(item(f"{prefix}_{'L' if side < 0 else 'R'}{i}", kind, shelf_x + side * 0.72,
                            BOARD_HEIGHTS[0] + 0.03, z, 90.0))
            z += every
            i += 1
    return out


def cash_pile(name, x, z, height=0):
    return {"name": name, "position": [x, 0.06, z],
            "components": [{"type": "CashPileController", "m_stackTemplate": f"{ITEMS}/CashStack",
                            "m_localMaxHeight": height}]}


def overlaps(a, b, clearance):
    """Two boxes given as (x, z, size_x, size_z) closer than clearance on both axes."""
    return (abs(a[0] - b[0]) < (a[2] + b[2]) / 2 + clearance) and (abs(a[1] - b[1]) < (a[3] + b[3]) / 2 + clearance)


def place_freezers(candidates, blocked, clearance=1.6):
    """Freezer islands that keep a walkable gap from every shelf (no notches to get stuck in)."""
    placed = []
    for x, z in candidates:
        f = (x, z, 3.0, 1.6)
        if any(overlaps(f, b, clearance) for b in blocked + placed):
            continue
        placed.append(f)
    return placed


def stage(level, index, rng):
    length = 40.0
    objects = floor_and_walls(length)
    shelves = []  # (x, z, size_x, size_z)
    goods = []
    first = level == 1 and index == 1
    if first:
        # The teaching stage: a wide middle lane lined with goods, shelves to the sides.
        xs = (-10.5, -5.5, 5.5, 10.5)
        shelf_length = 10.0
        rows = (11.0, 27.0)
    else:
        aisles = 3 + (level + index) % 2
        shelf_length = 10.0 + 2 * ((level + index) % 3)
        spacing = WIDTH / (aisles + 1)
        xs = tuple(round(-WIDTH / 2 + spacing * (a + 1), 2) for a in range(aisles))
        rows = (11.0, 11.0 + shelf_length + 6)
    for row, z in enumerate(rows):
        for a, x in enumerate(xs):
            objects.append(shelf(f"Shelf{row}_{a}", x, z, shelf_length, rng))
            shelves.append((x, z, BOARD_WIDTH, shelf_length))
            # Goods face the aisles on both sides (the walls' side only if there is room).
            sides = [s for s in (-1, 1) if abs(x + s * 2.5) < WIDTH / 2]
            goods += shelf_goods(f"ShelfGoods{row}_{a}", x, z, shelf_length, sides, rng)

    if first:
        # Along the middle: heaps of small goods, two TVs and a crate for several
        # shoppers each, and a cash pile near the end.
        for i, z in enumerate((3.0, 7.0, 11.0, 15.0, 19.0, 23.0, 27.0, 31.0)):
            goods += floor_cluster(f"Heap{i}", rng.uniform(-1.2, 1.2), z, rng, 4)
        goods.append(item("Tv0", "Tv", -1.6, 0, 13.0))
        goods.append(item("Tv1", "Tv", 1.6, 0, 25.0))
        goods.append(item("Crate0", "Crate", 0.0, 0, 20.0))
        objects.append(cash_pile("CashPile0", 1.8, 34.0, 6))
        freezer_spots = [(-8.0, 36.5), (8.0, 36.5)]
    else:
        # Goods in the side aisles: the crowd has to be steered to them.
        lanes = [(xs[i] + xs[i + 1]) / 2 for i in range(len(xs) - 1)]
        for i, z in enumerate((5.0, 13.0, 21.0, 29.0, 35.0)):
            lane = lanes[(i + level + index) % len(lanes)]
            goods += floor_cluster(f"Heap{i}", lane + rng.uniform(-0.6, 0.6), z, rng, 3 + (i % 2))
        big = LARGE[(level + index) % 2]
        goods.append(item("Large0", big, lanes[0], 0, 17.0 + 6 * (index % 2)))
        goods.append(item("Large1", LARGE[(level + index + 1) % 2], lanes[-1], 0, 9.0 + 8 * (level % 2)))
        objects.append(cash_pile("CashPile0", lanes[len(lanes) // 2], 3.0 + 30 * (index % 2)))
        freezer_spots = [(-6.0 + 6.0 * i, 36.0) for i in range(level % 3 + 1)]
        freezer_spots += [(lane, 37.5) for lane in lanes]
    # One special item per stage: kept for the collection, out of play in a round.
    goods.append(item("Special0", "GoldenCan", 0.0, 0, 38.5))
    for i, (x, z, sx, sz) in enumerate(place_freezers(freezer_spots, shelves)):
        objects.append(box(f"Freezer{i}", [x, 0.5, z], [sx, 1, sz], "#BDE0FE", layer="Wall"))
    objects.append({"name": "Goods", "children": goods})
    objects.append(invisible_walls(length))
    root = {"name": f"Level{level}Stage{index}", "components": [
        {"type": "SceneRoot", "m_startPosition": [0, 0, 0], "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def upgrade_area(position):
    # A mat beside the spawn: the leader stepping on it opens the upgrade panel.
    return {"name": "UpgradeArea", "position": position, "components": [
        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [7.0, 2.0, 6.0]},
        {"type": "UpgradeCollider"},
        {"type": "MeshRenderer", "m_mesh": "Box", "m_size": [7.0, 0.04, 6.0], "m_center": [0.0, -0.98, 0.0],
         "m_castShadows": False, "m_material": {"name": "UpgradeArea", "color": "#6FCF97"}}],
        "children": [
            {"name": "Arrow", "position": [0, -0.9, 0], "rotation": [90, 0, 0], "components": [
                {"type": "MeshRenderer", "m_mesh": "Cone", "m_size": [1.2, 1.4, 0.05], "m_castShadows": False,
                 "m_material": {"name": "UpgradeAreaArrow", "color": "#FFFFFF"}}]}]}


def start_piece():
    length = 14.0
    objects = floor_and_walls(length, stripes=False)
    objects.append(box("Entrance", [0, 0.01, 4], [10, 0.02, 6], "#FFD6A5", collider=False, shadows=False))
    objects.append({"name": "SpawnPoint", "position": [0, 0, 8], "components": [{"type": "SpawnPoint"}]})
    objects.append(upgrade_area([-8.5, 1.0, 9.0]))
    # Loaded again with every stage, so its count is the stage's own.
    objects.append({"name": "PickupManager", "components": [{"type": "PickupManager"}]})
    objects.append(box("BackWall", [0, 1.5, -0.5], [WIDTH + 2 * WALL, 3, 1], WALL_COLOUR, layer="Wall"))
    objects.append(invisible_walls(length))
    root = {"name": "StageStart", "components": [
        {"type": "SceneRoot", "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def truck():
    """The truck: cargo body with an open bin on top, cab, coin chute; its animators,
    the coin point, and the drive-off timeline (switched off until the end sequence)."""
    bin_parts = [box("BinFloor", [0, -0.25, 0], [3.2, 0.1, 2.4], "#2B2D42", collider=False, shadows=False)]
    for name, pos, size in (("BinFront", [0, 0, -1.2], [3.3, 0.6, 0.12]), ("BinBack", [0, 0, 1.2], [3.3, 0.6, 0.12]),
                            ("BinLeft", [-1.6, 0, 0], [0.12, 0.6, 2.4]), ("BinRight", [1.6, 0, 0], [0.12, 0.6, 2.4])):
        bin_parts.append(box(name, pos, size, "#FF7A45", collider=False))
    return {"name": "Truck", "position": [0, 0, 12], "components": [
        {"type": "Animator", "m_controller": "Animators/Truck"}], "children": [
        box("Cargo", [0, 2.0, 0], [5, 3.2, 6], "#FFFFFF", layer="Wall"),
        box("Cab", [0, 1.5, 4], [4.6, 2.4, 2.2], "#FF7A45", layer="Wall"),
        box("Stripe", [0, 1.4, 0], [5.05, 0.4, 6.05], "#FF7A45", collider=False, shadows=False),
        box("Chute", [0, 3.1, -3.05], [1.4, 0.5, 0.1], "#2B2D42", collider=False, shadows=False),
        {"name": "Bin", "position": [0, BIN_HEIGHT - 0.2, -1.2], "children": bin_parts},
        {"name": "CoinPoint", "position": [0, 3.1, -3.4]},
        {"name": "MoneyPoint", "position": [0, 5.0, -1.2]},
        {"name": "Cash", "components": [{"type": "Animator", "m_controller": "Animators/TruckCash"},
                                        {"type": "AnimatorHelper", "m_animator": {"ref": "StageFinal/Truck/Cash"},
                                         "m_animStates": ["00_Take_Money"]}]},
        {"name": "DriveOff", "active": False, "components": [
            {"type": "PlayableDirector", "m_tracks": [{"m_target": {"ref": "StageFinal/Truck"}, "m_positionKeys": [
                {"time": 0.0, "value": [0, 0, 12]}, {"time": 0.6, "value": [0, 0, 12.4]},
                {"time": 3.0, "value": [0, 0, 40]}]}]}]},
    ]}


def final_piece():
    length = 16.0
    objects = floor_and_walls(length, stripes=False)
    objects.append(box("LoadingBay", [0, 0.01, 5], [12, 0.02, 8], "#FFE8A3", collider=False, shadows=False))
    objects.append(truck())
    # The delivery zone faces the shoppers (its forward is -Z), so coins shoot towards them.
    # Dock rails close the bay beside the truck: the shop ends at the truck, and a leader
    # pushing on waits in front of it, where the coins land.
    for side in (-1, 1):
        x = side * (2.5 + (WIDTH / 2 - 2.5) / 2)
        objects.append(box(f"DockRail{'L' if side < 0 else 'R'}", [x, 0.6, 9.3], [WIDTH / 2 - 2.5, 1.2, 0.6], "#FFB703",
                           layer="Wall"))
    # Only shoppers' reach meets the zone ("TruckZone"): one small sphere per shopper
    # instead of every body part.
    objects.append({"name": "DeliveryZone", "position": [0, 1.5, 5], "rotation": [0, 180, 0], "layer": "TruckZone",
                    "components": [
                        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [16, 3, 8]},
                        {"type": "DeliveryZone", "m_bin": {"ref": "StageFinal/Truck/Bin"},
                         "m_moneyUnitHUDAttachmentPoint": {"ref": "StageFinal/Truck/MoneyPoint"},
                         "m_binAnimator": {"ref": "StageFinal/Truck"},
                         "m_receivedItemParticleEffect": "Prefabs/Effects/ItemRing",
                         "m_receivedBigItemParticleEffect": "Prefabs/Effects/BigItem",
                         "m_receivedGoldItemParticleEffect": "Prefabs/Effects/GoldItem",
                         "m_director": {"ref": "StageFinal/Truck/DriveOff"},
                         "m_cash": {"ref": "StageFinal/Truck/Cash"},
                         "m_coin": f"{ITEMS}/Coin",
                         "m_coinPoint": {"ref": "StageFinal/Truck/CoinPoint"}}]})
    objects.append(box("EndWall", [0, 1.5, length + 0.5], [WIDTH + 2 * WALL, 3, 1], WALL_COLOUR, layer="Wall"))
    objects.append({"name": "EndSequenceSpawnPoint", "position": [0, 0, 6], "components": [{"type": "EndSequenceSpawnPoint"}]})
    objects.append(invisible_walls(length))
    root = {"name": "StageFinal", "components": [
        {"type": "SceneRoot", "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def coin_template():
    # The collection sphere sits on a child in a layer that meets only shoppers: a burst
    # of coins, and the flight that gathers them at the leader, packs hundreds of them
    # inside each other's spheres, and those pairs would be nothing but cost.
    return {"name": "Coin", "layer": "Coin", "components": [
        {"type": "Rigidbody", "m_mass": 0.05, "m_drag": 0.3, "m_angularDrag": 0.5},
        {"type": "BoxCollider", "m_size": [0.34, 0.08, 0.34], "m_bounciness": 0.2},
        {"type": "MeshRenderer", "m_mesh": "Cylinder", "m_size": [0.34, 0.08, 0.34],
         "m_material": {"name": "Coin", "color": "#FFC21A"}},
        {"type": "Coin", "m_coinFX": "Prefabs/Effects/CoinCollect"}],
        "children": [{"name": "Pickup", "layer": "CoinPickup", "components": [
            {"type": "SphereCollider", "m_isTrigger": True, "m_radius": 0.6}]}]}


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")


def main():
    rng = random.Random(7)
    names = []
    for name, template in TEMPLATES.items():
        write(f"{ITEMS}/{name}.json", template)
    write(f"{ITEMS}/Coin.json", coin_template())
    write("Scenes/Stages/StageStart.json", start_piece())
    write("Scenes/Stages/StageFinal.json", final_piece())
    levels = []
    for level in (1, 2, 3):
        stages = []
        for index in (1, 2):
            name = f"Level{level}Stage{index}"
            write(f"Scenes/Stages/{name}.json", stage(level, index, rng))
            stages.append(name)
            names.append(name)
        levels.append({"clientId": f"level{level}", "scenes": stages})
    write("Levels/SceneList.json", {"isDifficultyScaleData": False, "startScene": "StageStart",
                                     "inbetweenScene": "", "finalScene": "StageFinal", "levels": levels})
    print("wrote", 2 + len(names), "scenes and Levels/SceneList.json")


if __name__ == "__main__":
    main()
