#!/usr/bin/env python3
"""Writes the supermarket stage scenes, the start and final pieces, the scene list, the
stages' place in the build list and the templates of the goods, the coin and the cash
stack.

Each stage is a stretch of shop floor with shelves down both sides of a middle lane,
laid out along +Z from its scene root; the scenario loader chains them end to end, and
every stage ends at the final piece's truck. The levels, their palettes and the props
along each stage's lane are the table in levels.py; the props are built in
stage_props.py. Goods lie in heaps along the lane wherever a prop is not, so holding a
forward drag along the middle fills the crowd's hands on the way to the truck. Run from
the repository root: python3 tools/make_stages/make_stages.py
"""
import json
import os
import random

import stage_props
from levels import LEVELS

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
WIDTH = 26.0  # inside the side walls
WALL = 1.0

# The start and final pieces' colours; each level has its own palette (levels.py).
SHOP = {"floor": "#EFE7DA", "stripe": "#E2D8C8", "wall": "#F6F1EA", "skirting": "#C9BBA6", "shelf": "#5B8DEF",
        "board": "#F4F6FA"}
WALL_COLOUR = SHOP["wall"]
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


def floor_and_walls(length, stripes=True, palette=SHOP):
    half = WIDTH / 2
    objects = [box("Floor", [0, -0.5, length / 2], [WIDTH + 2 * WALL, 1, length], palette["floor"], layer="Floor",
                   shadows=False)]
    if stripes:
        for i, z in enumerate(range(2, int(length), 4)):
            objects.append(box(f"Tile{i}", [0, 0.005, z], [WIDTH, 0.01, 1.6], palette["stripe"], collider=False,
                               shadows=False))
    for side, x in (("Left", -half - WALL / 2), ("Right", half + WALL / 2)):
        objects.append(box(f"Wall{side}", [x, 1.5, length / 2], [WALL, 3, length], palette["wall"], layer="Wall"))
        objects.append(box(f"Skirting{side}", [x - (0.52 if x > 0 else -0.52), 0.15, length / 2], [0.05, 0.3, length],
                           palette["skirting"], collider=False, shadows=False))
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
# The goods standing on the lowest board (a bottle is 0.68 tall) must clear the board
# above it, or they press into it and never come to rest.
BOARD_HEIGHTS = (0.45, 1.25)
BOARD_COLLIDER_DEPTH = 0.1


def shelf(name, x, z, length, rng, palette=SHOP):
    """A double-sided shelf unit along Z: a solid core, two boards that goods stand on,
    and painted-on stock on the upper one."""
    children = [box("Body", [0, 0.9, 0], [SHELF_CORE, 1.8, length], palette["shelf"], collider=False)]
    for level, y in enumerate(BOARD_HEIGHTS):
        board = box(f"Board{level}", [0, y, 0], [BOARD_WIDTH, 0.06, length], palette["board"], shadows=False,
                    layer="Wall")
        # A collider thinner than twice the physics' collision margin lets goods sink in
        # and jitter for ever: the board's collider is deeper, below its drawn top.
        board["components"][0] = {"type": "BoxCollider", "m_size": [BOARD_WIDTH, BOARD_COLLIDER_DEPTH, length],
                                  "m_center": [0, 0.03 - BOARD_COLLIDER_DEPTH / 2, 0]}
        children.append(board)
        if level == 0:
            continue  # the lowest board carries real goods (see shelf_goods)
        z0 = -length / 2 + 0.5
        while z0 < length / 2 - 0.4:
            w = rng.choice((0.35, 0.45, 0.6))
            # One box through the core shows on both faces (half the objects), below
            # the core's top.
            h = rng.choice((0.3, 0.4, 0.5))
            colour = rng.choice(GOODS)
            children.append(box(f"Goods{level}_{len(children)}", [0, y + 0.03 + h / 2, z0 + w / 2], [1.6, h, w],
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
            out.append(item(f"{prefix}_{'L' if side < 0 else 'R'}{i}", kind, shelf_x + side * 0.76,
                            BOARD_HEIGHTS[0] + 0.03, z, 90.0))
            z += every
            i += 1
    return out


def cash_pile(name, x, z, height=0):
    return {"name": name, "position": [x, 0.06, z],
            "components": [{"type": "CashPileController", "m_stackTemplate": f"{ITEMS}/CashStack",
                            "m_localMaxHeight": height}]}


SHELF_COLUMNS = (-10.5, -5.5, 5.5, 10.5)  # the middle lane runs between the inner two
SIDE_AISLES = (-8.0, 8.0)
CHECKOUT_COLUMNS = (-11.2, -7.0, 7.0, 11.2)  # counters a step back from the lane's edge
SHELF_ROW = 10.0
CROSS_AISLE = 4.0


def shelf_rows(length, blocked):
    """Rows of shelves from the stage's start to its end, with cross aisles between
    them and a gap wherever a prop spans the whole width."""
    rows = []
    z = 3.0
    while z + 4.0 <= length - 3.0:
        end = min(z + SHELF_ROW, length - 3.0)
        clash = [b for b in blocked if b[0] - 1.0 < end and b[1] + 1.0 > z]
        if clash:
            first = min(clash, key=lambda b: b[0])
            if first[0] - 1.0 - z >= 4.0:
                end = first[0] - 1.0
            else:
                z = max(b[1] for b in clash) + 1.0
                continue
        rows.append((z + end) / 2)
        rows.append(end - z)
        z = end + CROSS_AISLE
    return list(zip(rows[0::2], rows[1::2]))


def free(z, taken, margin=0.9):
    return all(not (a - margin <= z <= b + margin) for a, b in taken)


def build_props(root, plan, palette, rng):
    """The plan's props, by kind: (kind, z, options...)."""
    props = []
    for entry in plan:
        kind, z, *args = entry
        n = len(props)
        if kind == "doors":
            props.append(stage_props.front_doors(root, f"FrontDoors{n}", z, palette))
        elif kind == "revolving":
            props.append(stage_props.revolving_door(root, f"RevolvingDoor{n}", z, palette, *args))
        elif kind == "travelator":
            props.append(stage_props.travelator(root, f"Travelator{n}", z, args[0], palette))
        elif kind == "checkouts":
            # Counters in place of the shelf columns, belts running towards the middle.
            for i, x in enumerate(CHECKOUT_COLUMNS):
                props.append(stage_props.checkout(root, f"Checkout{n}_{i}", x, z, palette, -1 if x > 0 else 1))
        elif kind == "turntable":
            props.append(stage_props.turntable(root, f"Turntable{n}", z, palette, *args))
        elif kind == "slide":
            props.append(stage_props.slide(root, f"Slide{n}", z, palette))
        elif kind == "fan":
            props.append(stage_props.fan(root, f"Fan{n}", z, palette, *args))
        elif kind == "ramp":
            props.append(stage_props.jump_ramp(root, f"JumpRamp{n}", z, palette))
        elif kind == "pinata":
            rewards = [f"{ITEMS}/{k}" for k in ("Can", "Cereal", "Bottle", "Watermelon", "Can", "Cereal")]
            props.append(stage_props.pinata(root, f"Pinata{n}", args[0] if args else 0.0, z, palette, rewards))
        elif kind == "crates":
            for i, x in enumerate(args[0]):
                props.append(stage_props.crate(root, f"Crate{n}_{i}", x, z + (0.6 if i % 2 else 0.0), palette))
        elif kind == "mannequins":
            for i, x in enumerate(args[0]):
                props.append(stage_props.mannequin(root, f"Mannequin{n}_{i}", x, z + (1.0 if i % 2 else 0.0),
                                                   palette, rng.choice((0.0, 30.0, -30.0, 180.0))))
        else:
            raise ValueError(f"unknown prop kind {kind!r}")
    return props


def stage(level, index, plan, rng):
    """One stage of a level: shelves down both sides of a middle lane, the plan's props
    along the lane, and goods wherever a prop is not: heaps in the lane (the forward
    drag along the middle fills the crowd's hands), goods on the shelves' lowest
    boards, large goods for several shoppers, heaps in the side aisles from the second
    level on, a cash pile near the end and the stage's special item."""
    length = plan["length"]
    palette = plan["palette"]
    root = f"Level{level}Stage{index}"
    objects = floor_and_walls(length, palette=palette)
    props = build_props(root, plan["props"], palette, rng)
    taken = [(p.z0, p.z1) for p in props]
    blocked = [p.shelf_gap for p in props if p.shelf_gap]
    goods = []
    for row, (z, shelf_length) in enumerate(shelf_rows(length, blocked)):
        for a, x in enumerate(SHELF_COLUMNS):
            objects.append(shelf(f"Shelf{row}_{a}", x, z, shelf_length, rng, palette))
            sides = [s for s in (-1, 1) if abs(x + s * 2.5) < WIDTH / 2]
            goods += shelf_goods(f"ShelfGoods{row}_{a}", x, z, shelf_length, sides, rng)
    for p in props:
        objects += p.objects
        for i, (x, y, z) in enumerate(p.goods):
            goods.append(item(f"{p.objects[0]['name']}Goods{i}", rng.choice(SMALL[:3]), x, y, z, 90.0))

    heap = plan.get("heap", 3)
    z = 4.0
    i = 0
    while z < length - 4.0:
        if free(z, taken):
            goods += floor_cluster(f"Heap{i}", rng.uniform(-1.2, 1.2), z, rng, heap)
            i += 1
        z += plan.get("heap_every", 4.0)
    large = 0
    for z in range(12, int(length) - 8, 18):
        if free(z, taken, 1.2):
            x = 2.2 if large % 2 else -2.2
            goods.append(item(f"Large{large}", LARGE[(large + level) % 2], x, 0, z))
            large += 1
    if level > 1:
        for i, z in enumerate(range(9, int(length) - 6, 12)):
            goods += floor_cluster(f"AisleHeap{i}", SIDE_AISLES[i % 2] + rng.uniform(-0.3, 0.3), z, rng, 3)
    cash_z = length - 7.0
    cash_x = 1.8 if free(cash_z, taken, 1.0) else SIDE_AISLES[index % 2]
    objects.append(cash_pile("CashPile0", cash_x, cash_z, 6 if level == 1 else 0))
    # One special item per stage: kept for the collection, out of play in a round.
    goods.append(item("Special0", "GoldenCan", 0.0, 0, length - 1.5))
    objects.append({"name": "Goods", "children": goods})
    objects.append(invisible_walls(length))
    root_object = {"name": root, "components": [
        {"type": "SceneRoot", "m_startPosition": [0, 0, 0], "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root_object]}, sum(p.count for p in props), len(goods)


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


def update_build_list(stage_names):
    """Puts the stages in the project's build list, between the start and final pieces;
    the rest of the settings file stays as it is written."""
    path = os.path.join(ASSETS, "ProjectSettings.json")
    with open(path) as f:
        text = f.read()
    scenes = [s for s in json.loads(text)["scenes"] if not s.startswith("Scenes/Stages/Level")]
    at = scenes.index("Scenes/Stages/StageStart") + 1
    scenes = scenes[:at] + [f"Scenes/Stages/{n}" for n in stage_names] + scenes[at:]
    start = text.index('"scenes": [')
    end = text.index("]", start) + 1
    listed = ",\n".join(f'    "{s}"' for s in scenes)
    with open(path, "w") as f:
        f.write(text[:start] + '"scenes": [\n' + listed + "\n  ]" + text[end:])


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
    for level, (title, palette, plans) in enumerate(LEVELS, start=1):
        stages = []
        for index, plan in enumerate(plans, start=1):
            name = f"Level{level}Stage{index}"
            scene, props, goods = stage(level, index, dict(plan, palette=palette), rng)
            write(f"Scenes/Stages/{name}.json", scene)
            stages.append(name)
            names.append(name)
            print(f"{name}: {title}, {plan['length']:.0f} long, {props} props, {goods} goods")
        levels.append({"clientId": f"level{level}", "scenes": stages})
    write("Levels/SceneList.json", {"isDifficultyScaleData": False, "startScene": "StageStart",
                                     "inbetweenScene": "", "finalScene": "StageFinal", "levels": levels})
    update_build_list(names)
    print("wrote", 2 + len(names), "scenes and Levels/SceneList.json")


if __name__ == "__main__":
    main()
