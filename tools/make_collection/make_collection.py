#!/usr/bin/env python3
"""Writes the shipped collection content: the customisation categories and items
(shoppers' hats, shirt colours, the leader's cart or basket, the truck's paint) and
the leader's looks, as JSON assets under assets/Customisation and assets/Cosmetics.

Every model is made of the renderer's primitives; positions are in the space of the
object the variant is worn on (a hat: the top of the head; a cart: the leader's
centre, +Z forward). Run from the repository root; it rewrites the files."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def part(mesh, size, pos=(0, 0, 0), color="#FFFFFF", rot=(0, 0, 0)):
    return {"mesh": mesh, "size": list(size), "position": list(pos), "rotation": list(rot), "color": color}


def write(path, data):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


CATEGORIES = [
    ("hats", "HATS", "Star", "#FF7A45", False, [150, 300, 600]),
    ("shirts", "SHIRTS", None, "#3C8DDB", False, [120, 250, 500]),
    ("carts", "CARTS", None, "#C9A66B", False, [300, 600, 1200]),
    ("truck_paint", "TRUCK", None, "#E5484D", False, [400, 800, 1500]),
]

# id, name, price, flags, icon colour, look
HATS = [
    ("hat_none", "No hat", 0, {"isDefault": True}, "#CBD5E0", []),
    ("hat_cap", "Cap", 100, {}, "#E5484D",
     [part("Sphere", (0.56, 0.3, 0.56), (0, -0.04, 0), "#E5484D"),
      part("Box", (0.34, 0.05, 0.3), (0, -0.06, 0.3), "#B83236")]),
    ("hat_beanie", "Beanie", 150, {}, "#3C8DDB",
     [part("Sphere", (0.6, 0.42, 0.6), (0, -0.02, 0), "#3C8DDB"),
      part("Sphere", (0.2, 0.2, 0.2), (0, 0.22, 0), "#FFFFFF")]),
    ("hat_party", "Party hat", 200, {"isRandomUnlock": True}, "#E85DBA",
     [part("Cone", (0.36, 0.55, 0.36), (0, 0.22, 0), "#E85DBA"),
      part("Sphere", (0.14, 0.14, 0.14), (0, 0.52, 0), "#F5C542")]),
    ("hat_tophat", "Top hat", 300, {}, "#2D3748",
     [part("Cylinder", (0.7, 0.05, 0.7), (0, 0.0, 0), "#2D3748"),
      part("Cylinder", (0.42, 0.5, 0.42), (0, 0.26, 0), "#2D3748"),
      part("Cylinder", (0.43, 0.08, 0.43), (0, 0.08, 0), "#E5484D")]),
    ("hat_cowboy", "Cowboy hat", 400, {"isRandomUnlock": True}, "#A0703C",
     [part("Cylinder", (0.95, 0.05, 0.95), (0, 0.0, 0), "#A0703C"),
      part("Cylinder", (0.44, 0.3, 0.44), (0, 0.15, 0), "#8A5A2B")]),
    ("hat_chef", "Chef's hat", 500, {"isRewardVideo": True}, "#FFFFFF",
     [part("Cylinder", (0.46, 0.3, 0.46), (0, 0.14, 0), "#F7FAFC"),
      part("Sphere", (0.62, 0.34, 0.62), (0, 0.36, 0), "#FFFFFF")]),
    ("hat_crown", "Crown", 900, {}, "#F5C542",
     [part("Cylinder", (0.5, 0.24, 0.5), (0, 0.1, 0), "#F5C542"),
      part("Sphere", (0.12, 0.12, 0.12), (0, 0.16, 0.25), "#E5484D")]),
]

SHIRTS = [
    # The default keeps each shopper's own shirt from the crowd's palette.
    ("shirt_mixed", "Mixed", 0, {"isDefault": True}, None),
    ("shirt_blue", "Blue", 100, {}, "#3C8DDB"),
    ("shirt_red", "Red", 120, {}, "#E5484D"),
    ("shirt_green", "Green", 180, {}, "#3BB273"),
    ("shirt_yellow", "Yellow", 250, {"isRandomUnlock": True}, "#F5C542"),
    ("shirt_purple", "Purple", 320, {"isRandomUnlock": True}, "#8E5CD9"),
    ("shirt_black", "Black", 450, {}, "#2D3748"),
    ("shirt_gold", "Gold shirt", 900, {}, "#D4A017"),
]


# Carried at the leader's right hand: the camera looks from behind the crowd, so a
# basket held in front would hide behind the leader.
def basket(color, handle):
    return [part("Box", (0.36, 0.3, 0.5), (0.5, -0.2, 0.1), color),
            part("Box", (0.06, 0.3, 0.06), (0.5, 0.0, 0.1), handle),
            part("Box", (0.06, 0.05, 0.5), (0.5, 0.15, 0.1), handle)]


# Pushed ahead and to the right, where the camera still sees it.
def cart(body, wheels):
    out = [part("Box", (0.7, 0.45, 0.8), (0.45, -0.3, 0.75), body),
           part("Box", (0.72, 0.06, 0.06), (0.45, -0.02, 0.32), "#4A5568")]
    for x in (0.17, 0.73):
        for z in (0.45, 1.05):
            out.append(part("Cylinder", (0.16, 0.08, 0.16), (x, -0.72, z), wheels, (0, 0, 90)))
    return out


CARTS = [
    ("cart_basket", "Basket", 0, {"isDefault": True}, "#C9A66B", basket("#C9A66B", "#8A6A3B")),
    ("cart_red_basket", "Red basket", 300, {}, "#E5484D", basket("#E5484D", "#B83236")),
    ("cart_trolley", "Trolley", 500, {}, "#A0AEC0", cart("#A0AEC0", "#2D3748")),
    ("cart_blue_trolley", "Blue trolley", 650, {"isRandomUnlock": True}, "#3C8DDB", cart("#3C8DDB", "#2D3748")),
    ("cart_green_trolley", "Green trolley", 800, {"isRandomUnlock": True}, "#3BB273", cart("#3BB273", "#2D3748")),
    ("cart_wagon", "Wagon", 1000, {}, "#A0703C",
     [part("Box", (0.7, 0.3, 0.9), (0.45, -0.45, 0.8), "#A0703C"),
      part("Box", (0.05, 0.05, 0.5), (0.45, -0.3, 0.2), "#4A5568")] +
     [part("Cylinder", (0.26, 0.08, 0.26), (x, -0.68, z), "#2D3748", (0, 0, 90))
      for x in (0.09, 0.81) for z in (0.5, 1.1)]),
    ("cart_golden", "Golden trolley", 1500, {}, "#F5C542", cart("#F5C542", "#8A6A3B")),
]

PAINTS = [
    ("paint_orange", "Orange", 0, {"isDefault": True}, "#FF7A45"),
    ("paint_white", "White", 300, {}, "#F7FAFC"),
    ("paint_red", "Red", 400, {}, "#E5484D"),
    ("paint_blue", "Blue", 500, {}, "#3C8DDB"),
    ("paint_green", "Green", 600, {"isRandomUnlock": True}, "#3BB273"),
    ("paint_purple", "Purple", 700, {"isRandomUnlock": True}, "#8E5CD9"),
    ("paint_black", "Black", 900, {}, "#2D3748"),
    ("paint_gold", "Gold paint", 1500, {}, "#D4A017"),
]

PROGRESS_REWARDS = ["hat_crown", "shirt_gold", "cart_golden", "paint_gold"]

LOOKS = [
    ("look_classic", "Classic", "#F2B134", []),
    ("look_sunhat", "Sun hat", "#F2B134",
     [part("Cylinder", (0.9, 0.04, 0.9), (0, 0, 0), "#F5E6A8"), part("Sphere", (0.5, 0.3, 0.5), (0, 0.06, 0), "#F5E6A8")]),
    ("look_halo", "Halo", "#F7FAFC", [part("Cylinder", (0.5, 0.04, 0.5), (0, 0.25, 0), "#F5C542")]),
    ("look_antenna", "Antenna", "#3BB273",
     [part("Cylinder", (0.05, 0.4, 0.05), (0, 0.2, 0), "#2D3748"), part("Sphere", (0.16, 0.16, 0.16), (0, 0.42, 0), "#E5484D")]),
    ("look_viking", "Viking", "#A0AEC0",
     [part("Sphere", (0.58, 0.34, 0.58), (0, -0.02, 0), "#A0AEC0"),
      part("Cone", (0.14, 0.36, 0.14), (0.3, 0.14, 0), "#F7FAFC", (0, 0, -40)),
      part("Cone", (0.14, 0.36, 0.14), (-0.3, 0.14, 0), "#F7FAFC", (0, 0, 40))]),
    ("look_wizard", "Wizard", "#8E5CD9",
     [part("Cylinder", (0.75, 0.04, 0.75), (0, 0, 0), "#5B3A9E"), part("Cone", (0.45, 0.7, 0.45), (0, 0.35, 0), "#5B3A9E")]),
    ("look_crown", "Royal", "#E5484D",
     [part("Cylinder", (0.5, 0.26, 0.5), (0, 0.12, 0), "#F5C542"), part("Sphere", (0.14, 0.14, 0.14), (0, 0.3, 0), "#3C8DDB")]),
    ("look_pumpkin", "Pumpkin", "#FF7A45",
     [part("Cylinder", (0.08, 0.18, 0.08), (0, 0.09, 0), "#3BB273")]),
]


def item(cid, name, price, flags, colour, category, look, icon=None):
    data = {"clientID": cid, "displayName": name,
            "displayImage": {"icon": icon or "None", "color": colour},
            "category": "Customisation/Categories/" + category, "price": price,
            "isDefault": False, "isRewardVideo": False, "isRandomUnlock": False, "look": look}
    data.update(flags)
    write("Customisation/Items/" + cid, data)
    return "Customisation/Items/" + cid


def main():
    for cid, text, icon, colour, multi, prices in CATEGORIES:
        write("Customisation/Categories/" + cid,
              {"clientID": cid, "displayText": text, "displayImage": {"icon": icon or "None", "color": colour},
               "multiEquipInSameCategory": multi, "randomUnlockPrices": prices})
    order = []
    for cid, name, price, flags, colour, parts in HATS:
        order.append(item(cid, name, price, flags, colour, "hats", {"tint": None, "parts": parts}, "Star"))
    for cid, name, price, flags, colour in SHIRTS:
        order.append(item(cid, name, price, flags, colour or "#A0AEC0", "shirts", {"tint": colour, "parts": []},
                          None if colour else "Star"))
    for cid, name, price, flags, colour, parts in CARTS:
        order.append(item(cid, name, price, flags, colour, "carts", {"tint": None, "parts": parts}))
    for cid, name, price, flags, colour in PAINTS:
        order.append(item(cid, name, price, flags, colour, "truck_paint", {"tint": colour, "parts": []}))
    rewards = ["Customisation/Items/" + cid for cid in PROGRESS_REWARDS]
    looks = []
    for cid, name, tint, parts in LOOKS:
        write("Cosmetics/" + cid, {"clientID": cid, "localKey": name,
                                   "displayImage": {"icon": "Star", "color": tint},
                                   "look": {"tint": tint, "parts": parts}})
        looks.append("Cosmetics/" + cid)
    write_collection_object(order, rewards, looks)


def write_collection_object(order, rewards, looks):
    """Puts the managers, with these lists, on the main scene's "Collection" object."""
    scene_path = os.path.join(ROOT, "Scenes", "Main.json")
    with open(scene_path) as f:
        scene = json.load(f)
    collection = {"name": "Collection", "components": [
        {"type": "ObjectCustomisationManager",
         "m_categoryOrder": ["Customisation/Categories/" + c[0] for c in CATEGORIES],
         "m_itemsOrder": order, "m_progressRewardList": rewards},
        {"type": "ProgressRewardManager", "m_rewardIncreasePerStage": 34.0},
        {"type": "CosmeticManager", "m_subKey": "cosmetics", "m_cosmetics": looks, "m_defaultCosmetic": looks[0]},
        # The stage's truck paints its cab and stripe (its cargo box stays white).
        {"type": "CrowdOutfitter", "m_truckPaintMaterials": ["TruckPaint", "Cab", "Stripe"]}]}
    # Only the "Collection" object's text changes: the rest of the scene keeps its layout.
    with open(scene_path) as f:
        text = f.read()
    block = "\n".join("  " + line for line in json.dumps(collection, indent=1).splitlines())
    old = next((o for o in scene["objects"] if o.get("name") == "Collection"), None)
    if old is not None:
        start = text.index('"name": "Collection"')
        start = text.rindex("{", 0, start)
        depth, end = 0, start
        for end in range(start, len(text)):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            if depth == 0:
                break
        text = text[:start] + block.lstrip() + text[end + 1:]
    else:
        # Before the game manager, so the crowd it places finds the managers established.
        at = text.rindex("{", 0, text.index('"name": "GameManager"'))
        text = text[:at] + block.lstrip() + ",\n  " + text[at:]
    json.loads(text)
    with open(scene_path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
