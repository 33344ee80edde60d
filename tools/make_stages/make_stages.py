#!/usr/bin/env python3
"""Writes the supermarket stage scenes, the start and final pieces and the scene list.

Each stage is a stretch of shop floor with aisles of shelves, laid out along +Z from
its scene root; the scenario loader chains them end to end. Run from the repository
root: python3 tools/make_stages/make_stages.py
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


def shelf(name, x, z, length, rng):
    """A double-sided shelf unit along Z with goods on three boards."""
    children = [box("Body", [0, 0.9, 0], [1.6, 1.8, length], SHELF, collider=False)]
    for level, y in enumerate((0.45, 0.95, 1.45)):
        children.append(box(f"Board{level}", [0, y, 0], [1.8, 0.06, length], SHELF_BOARD, collider=False, shadows=False))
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
            "components": [{"type": "BoxCollider", "m_size": [1.8, 1.8, length], "m_center": [0, 0.9, 0]}],
            "children": children}


def stage(level, index, rng):
    length = 40.0
    aisles = 3 + (level + index) % 2
    shelf_length = 10.0 + 2 * ((level + index) % 3)
    spacing = WIDTH / (aisles + 1)
    objects = floor_and_walls(length)
    for row, z in enumerate((11.0, 11.0 + shelf_length + 6)):
        for a in range(aisles):
            x = -WIDTH / 2 + spacing * (a + 1)
            objects.append(shelf(f"Shelf{row}_{a}", round(x, 2), z, shelf_length, rng))
    # Freezer islands near the far end, different per stage.
    for i in range(level % 3 + 1):
        x = -6 + 6 * i
        objects.append(box(f"Freezer{i}", [x, 0.5, 36], [3, 1, 1.6], "#BDE0FE", layer="Wall"))
    objects.append(invisible_walls(length))
    root = {"name": f"Level{level}Stage{index}", "components": [
        {"type": "SceneRoot", "m_startPosition": [0, 0, 0], "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def upgrade_area(position):
    # A mat beside the spawn: the leader stepping on it opens the upgrade panel.
    return {"name": "UpgradeArea", "position": position, "components": [
        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [4.0, 2.0, 4.0]},
        {"type": "UpgradeCollider"},
        {"type": "MeshRenderer", "m_mesh": "Box", "m_size": [4.0, 0.04, 4.0], "m_center": [0.0, -0.98, 0.0],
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
    objects.append(upgrade_area([-9.0, 1.0, 9.0]))
    objects.append(box("BackWall", [0, 1.5, -0.5], [WIDTH + 2 * WALL, 3, 1], WALL_COLOUR, layer="Wall"))
    objects.append(invisible_walls(length))
    root = {"name": "StageStart", "components": [
        {"type": "SceneRoot", "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def final_piece():
    length = 16.0
    objects = floor_and_walls(length, stripes=False)
    objects.append(box("LoadingBay", [0, 0.01, 9], [12, 0.02, 8], "#FFE8A3", collider=False, shadows=False))
    truck = {"name": "Truck", "position": [0, 0, 12], "children": [
        box("Cargo", [0, 2.0, 0], [5, 3.2, 6], "#FFFFFF", layer="Wall"),
        box("Cab", [0, 1.5, 4], [4.6, 2.4, 2.2], "#FF7A45", layer="Wall"),
        box("Stripe", [0, 1.4, 0], [5.05, 0.4, 6.05], "#FF7A45", collider=False, shadows=False),
    ]}
    objects.append(truck)
    objects.append(box("EndWall", [0, 1.5, length + 0.5], [WIDTH + 2 * WALL, 3, 1], WALL_COLOUR, layer="Wall"))
    objects.append({"name": "EndSequenceSpawnPoint", "position": [0, 0, 6], "components": [{"type": "EndSequenceSpawnPoint"}]})
    objects.append(invisible_walls(length))
    root = {"name": "StageFinal", "components": [
        {"type": "SceneRoot", "m_endPosition": [0, 0, length]}], "children": objects}
    return {"objects": [root]}


def write(path, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")


def main():
    rng = random.Random(7)
    names = []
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
