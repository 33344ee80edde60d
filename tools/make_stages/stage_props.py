"""The props of a stage, built from the renderer's primitives: sliding front doors, a
revolving door, travelators and checkout belts, turntables, a slide, fans, jump ramps,
piñatas, breakable crates and mannequins.

Each builder takes the stage root's name (references are paths from it), a name, a
place along the stage and the level's palette, and returns a Prop: the objects, the
stretch of the stage it takes up (no goods are put there) and, for a prop that spans
the whole width, the stretch the shelves leave free for it. The shelves otherwise run
on beside every prop: they keep the crowd's leader in the lane, where the props are
passable.
"""
from dataclasses import dataclass, field

WIDTH = 26.0
LANE = 4.4  # half the width of the middle lane between the inner shelves


@dataclass
class Prop:
    objects: list
    z0: float
    z1: float
    shelf_gap: tuple = None
    count: int = 1  # how many prop components it brings
    goods: list = field(default_factory=list)


def material(name, colour):
    return {"name": name, "color": colour}


def renderer(mesh, size, colour, name, center=None, shadows=True):
    r = {"type": "MeshRenderer", "m_mesh": mesh, "m_size": size, "m_castShadows": shadows,
         "m_material": material(name, colour)}
    if center:
        r["m_center"] = center
    return r


def part(name, mesh, position, size, colour, rotation=None, collider=None, layer=None, shadows=True, children=None,
         extra=None):
    """A drawn piece, with a box collider of its size when collider is "box"."""
    components = []
    if collider == "box":
        components.append({"type": "BoxCollider", "m_size": size})
    components.append(renderer(mesh, size, colour, name, shadows=shadows))
    if extra:
        components.extend(extra)
    obj = {"name": name, "position": position, "components": components}
    if rotation:
        obj["rotation"] = rotation
    if layer:
        obj["layer"] = layer
    if children:
        obj["children"] = children
    return obj


def ref(*path):
    return {"ref": "/".join(path)}


FRAME = "#4A5060"
GLASS = "#A8DDF0"
HAZARD = "#FFC93C"
DARK = "#2F3440"


# --- doors -----------------------------------------------------------------------------

def front_doors(root, name, z, palette):
    """A glass shop front across the stage with a pair of sliding doors in the middle.
    A sensor five units before it opens the doors once for the first shopper."""
    door_half = LANE  # the doorway is as wide as the lane
    seg = WIDTH / 2 - door_half
    objects = []
    for side, label in ((-1, "L"), (1, "R")):
        x = side * (door_half + seg / 2)
        objects.append(part(f"{name}Front{label}", "Box", [x, 1.5, z], [seg, 3.0, 0.3], palette["front"],
                            collider="box", layer="Wall"))
        objects.append(part(f"{name}Window{label}", "Box", [x, 1.55, z - 0.16], [seg - 1.0, 1.6, 0.02], GLASS,
                            shadows=False))
    doors = []
    for side, label in ((-1, "Left"), (1, "Right")):
        doors.append({"name": label, "position": [side * door_half / 2, 0, 0], "components": [
            {"type": "Rigidbody", "m_isKinematic": True},
            {"type": "BoxCollider", "m_size": [door_half, 3.0, 0.2]},
            renderer("RoundedBox", [door_half, 3.0, 0.2], GLASS, "Glass")],
            "children": [part("Handle", "Box", [-side * (door_half / 2 - 0.3), 0, -0.13], [0.08, 0.8, 0.06], FRAME,
                              shadows=False)]})
    doors.append(part("Lintel", "Box", [0, 1.7, 0], [2 * door_half + 0.6, 0.4, 0.5], FRAME))
    doors.append(part("Sign", "Box", [0, 2.3, -0.1], [3.4, 0.8, 0.2], palette["accent"]))
    doors.append(part("Mat", "Box", [0, -1.49, -1.2], [2 * door_half, 0.02, 2.0], DARK, shadows=False))
    objects.append({"name": name, "position": [0, 1.5, z], "components": [
        {"type": "FrontDoors", "m_doors": [ref(root, name, "Left"), ref(root, name, "Right")],
         "m_openingDistance": door_half - 0.2, "m_openingDuration": 0.7,
         "m_openingCurve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}], "children": doors})
    # Floats clear of the floor and the goods: only shoppers walk into it.
    sensor = f"{name}Sensor"
    objects.append({"name": sensor, "layer": "Trigger", "position": [0, 1.6, z - 5.0], "components": [
        {"type": "BoxCollider", "m_isTrigger": True, "m_size": [2 * LANE, 1.6, 2.0]},
        {"type": "ExecuteOnTrigger", "m_events": [
            {"target": ref(root, name), "component": "FrontDoors", "method": "OpenFrontDoors"},
            {"target": ref(root, sensor), "component": "GameObject", "method": "SetActive", "arg": False}]}]})
    return Prop(objects, z - 6.5, z + 1.5, shelf_gap=(z - 0.3, z + 0.3), count=2)


def revolving_door(root, name, z, palette, x=0.0):
    """Four glass wings on a post under a ring, turning while shoppers push; it stands
    in a side aisle, out of the leader's way, for the crowd's outer shoppers."""
    span = 3.0
    wings = [part("WingA", "Box", [0, 0, 0], [span, 2.2, 0.12], GLASS, collider="box"),
             part("WingB", "Box", [0, 0, 0], [span, 2.2, 0.12], GLASS, rotation=[0, 90, 0], collider="box"),
             part("Post", "Cylinder", [0, 0, 0], [0.3, 2.4, 0.3], FRAME, collider="box")]
    children = [{"name": "Wings", "components": [{"type": "Rigidbody", "m_isKinematic": True}], "children": wings},
                part("Ring", "Torus", [0, 1.25, 0], [span + 0.3, 0.25, span + 0.3], palette["accent"]),
                part("Base", "Cylinder", [0, -1.24, 0], [span + 0.3, 0.02, span + 0.3], DARK, shadows=False)]
    obj = {"name": name, "position": [x, 1.25, z], "components": [
        {"type": "BoxCollider", "m_size": [span + 0.6, 2.5, span + 0.6], "m_isTrigger": True},
        {"type": "RevolvingDoor", "m_maxRotationSpeed": 120.0, "m_acceleration": 200.0, "m_deceleration": 60.0}],
        "children": children}
    return Prop([obj], z - span / 2 - 0.4, z + span / 2 + 0.4)


# --- belts -----------------------------------------------------------------------------

def travelator(root, name, z, length, palette, x=0.0, speed=3.0):
    """A moving walkway along the stage with stripes that run with its surface."""
    stripes = []
    n = int(length)
    for i in range(n):
        stripes.append(part(f"Stripe{i}", "Box", [0, 0.06, -length / 2 + 0.5 + i], [3.8, 0.02, 0.12], HAZARD,
                            shadows=False))
    for side, label in ((-1, "L"), (1, "R")):
        stripes.append(part(f"Rail{label}", "Box", [side * 2.1, 0.35, 0], [0.12, 0.7, length], FRAME, shadows=False))
        stripes.append(part(f"Handrail{label}", "Box", [side * 2.1, 0.74, 0], [0.22, 0.08, length], DARK,
                            shadows=False))
    obj = {"name": name, "position": [x, 0.05, z], "components": [
        {"type": "BoxCollider", "m_size": [4.0, 0.1, length]},
        renderer("Box", [4.0, 0.1, length], "#3C4250", "Belt"),
        {"type": "ConveyorBelt", "m_conveyorSpeed": speed, "m_objectType": "TRAVELATOR"},
        {"type": "BeltStripes", "m_length": length, "m_spacing": 1.0}], "children": stripes}
    return Prop([obj], z - length / 2 - 1.0, z + length / 2 + 1.0)


def checkout(root, name, x, z, palette, towards):
    """A checkout counter a step back from the lane's edge whose belt carries the goods on it
    towards the middle; they drop off its end where the crowd runs past."""
    length = 3.2
    yaw = 90.0 if towards > 0 else -90.0
    belt = {"name": "Belt", "position": [0, 0.95, 0], "components": [
        {"type": "BoxCollider", "m_size": [0.9, 0.1, length]},
        renderer("Box", [0.9, 0.1, length], DARK, "CheckoutBelt"),
        {"type": "ConveyorBelt", "m_conveyorSpeed": 0.6, "m_objectType": "CONVEYOR"}]}
    stripes = [part(f"Stripe{i}", "Box", [0, 1.005, -length / 2 + 0.4 + 0.6 * i], [0.86, 0.01, 0.08], "#5C6474",
                    shadows=False) for i in range(5)]
    children = [part("Counter", "Box", [0, 0.45, 0], [1.1, 0.9, length], palette["accent"], collider="box",
                     layer="Wall"),
                belt,
                part("Till", "Box", [0.75, 1.3, -length / 2 + 0.4], [0.4, 0.5, 0.4], FRAME, collider="box",
                     layer="Wall"),
                part("Light", "Cylinder", [0.75, 1.9, -length / 2 + 0.4], [0.12, 0.7, 0.12], FRAME, shadows=False)]
    obj = {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0], "children": children + stripes}
    return Prop([obj], z - 0.8, z + 0.8, shelf_gap=(z - 0.6, z + 0.6), goods=[(x - towards * (0.6 - 0.6 * i), 1.0, z) for i in range(3)])


# --- turntable and slide ---------------------------------------------------------------

def turntable(root, name, z, palette, x=0.0, speed=40.0):
    """A round platform turning on the floor; shoppers on its rim ride round with it."""
    children = [part("Top", "Cylinder", [0, 0, 0], [6, 0.2, 6], palette["accent"], collider=None,
                     extra=[{"type": "BoxCollider", "m_size": [5.6, 0.2, 5.6]}]),
                part("Rim", "Cylinder", [0, -0.03, 0], [6.4, 0.16, 6.4], "#F4F1DE"),
                part("Hub", "Cylinder", [0, 0.12, 0], [1.2, 0.06, 1.2], "#F4F1DE", shadows=False)]
    for i, (mx, mz) in enumerate(((0, 2.2), (0, -2.2), (2.2, 0), (-2.2, 0))):
        children.append(part(f"Marker{i}", "Box", [mx, 0.13, mz], [0.35 if mx == 0 else 0.9, 0.06,
                                                                 0.9 if mx == 0 else 0.35], "#F4F1DE", shadows=False))
    obj = {"name": name, "position": [x, 0.1, z], "components": [
        {"type": "Rigidbody", "m_isKinematic": True},
        {"type": "CapsuleCollider", "m_isTrigger": True, "m_radius": 3.0, "m_height": 6.0},
        {"type": "CircleConveyor", "m_rotationSpeed": speed, "m_stickySurface": ref(root, name, "Top")}],
        "children": children}
    return Prop([obj], z - 3.4, z + 3.4)


def slide(root, name, z, palette, x=0.0):
    """A stair ramp up to a platform and a chute down the other side: the crowd's
    shoppers lose their feet on it and slide to the bottom."""
    objects = []
    rise = 1.7
    ramp_length = 8.0
    import math
    angle = math.degrees(math.asin(rise / ramp_length))
    objects.append(part(f"{name}Ramp", "Box", [x, rise / 2 - 0.2, z + ramp_length / 2], [5.0, 0.4, ramp_length],
                        palette["accent"], rotation=[-round(angle, 2), 0, 0], collider="box", layer="Floor"))
    for i in range(4):
        objects.append(part(f"{name}Step{i}", "Box", [x, 0.3 + i * 0.4, z + 1.0 + i * 2.0],
                            [5.0, 0.03, 0.25], "#F4F1DE", rotation=[-round(angle, 2), 0, 0], shadows=False))
    top = z + ramp_length
    objects.append(part(f"{name}Platform", "Box", [x, rise / 2, top + 1.5], [5.0, rise, 3.0], palette["accent"],
                        collider="box", layer="Floor"))
    for side in (-1, 1):
        objects.append(part(f"{name}Post{'L' if side < 0 else 'R'}", "Box", [x + side * 2.45, rise + 0.5, top + 1.5],
                            [0.1, 1.0, 3.0], FRAME, shadows=False))
    # The chute: 6 long, tilted 18 degrees down towards +Z from the platform's edge.
    chute_angle = 18.0
    chute = {"name": name, "layer": "Trigger", "position": [x, 1.62, top + 3.0 + 2.85], "rotation": [chute_angle, 0, 0], "components": [
        {"type": "BoxCollider", "m_size": [4.6, 2.0, 6.0], "m_isTrigger": True},
        {"type": "Slide", "m_slideSpeed": 8.0}], "children": [
        part("Chute", "RoundedBox", [0, -0.9, 0], [4.6, 0.2, 6.0], "#6FB3E0", collider="box"),
        part("SideL", "Box", [-2.3, -0.55, 0], [0.15, 0.6, 6.0], "#F4F1DE"),
        part("SideR", "Box", [2.3, -0.55, 0], [0.15, 0.6, 6.0], "#F4F1DE")]}
    objects.append(chute)
    return Prop(objects, z - 0.5, top + 9.5, count=1)


# --- fans and jump ramps -----------------------------------------------------------------

def fan(root, name, z, palette, wind=0.14, depth=6.0):
    """A floor fan at the lane's side blowing across it: shoppers inside are pushed
    sideways (towards the other side's shelves)."""
    direction = 1 if wind > 0 else -1
    fx = -direction * (LANE - 0.4)
    head = [part("Housing", "Cylinder", [0, 0, 0], [2.2, 0.5, 2.2], "#E8EEF4", rotation=[0, 0, 90]),
            part("Guard", "Torus", [direction * 0.3, 0, 0], [2.1, 0.15, 2.1], FRAME, rotation=[0, 0, 90]),
            part("Hub", "Sphere", [direction * 0.35, 0, 0], [0.45, 0.45, 0.45], FRAME)]
    for i in range(3):
        head.append(part(f"Blade{i}", "Box", [direction * 0.3, 0, 0], [0.04, 1.8, 0.4], palette["accent"],
                         rotation=[i * 60.0, 0, 0], shadows=False))
    unit = {"name": "Unit", "position": [fx, 0, 0], "children": [
        part("Stand", "Cylinder", [0, -0.2, 0], [0.18, 1.6, 0.18], FRAME),
        part("Foot", "Cylinder", [0, -0.98, 0], [1.1, 0.06, 1.1], FRAME),
        {"name": "Head", "position": [0, 1.0, 0], "children": head}]}
    arrows = []
    for i, az in enumerate((-depth / 4, depth / 4)):
        for j, ax in enumerate((-1.8, 1.8)):
            arrows.append(part(f"Arrow{i}{j}", "Cone", [ax, -0.97, az], [0.9, 1.1, 0.05], "#FFFFFF",
                               rotation=[90, 0, -direction * 90], shadows=False))
    obj = {"name": name, "position": [0, 1.0, z], "components": [
        {"type": "BoxCollider", "m_size": [2 * LANE, 2.0, depth], "m_isTrigger": True},
        {"type": "FanCollider", "m_windSpeed": [wind, 0, 0]},
        renderer("Plane", [2 * LANE - 0.4, 1, depth], "#9ED8EA", "FanArea", center=[0, -0.985, 0], shadows=False)],
        "children": [unit] + arrows}
    return Prop([obj], z - depth / 2, z + depth / 2)


def jump_ramp(root, name, z, palette, x=0.0):
    """A ramp up to a lip with a jump zone at its top: shoppers pushed on there leap
    off the end; the leader runs off it and drops."""
    length = 7.0
    rise = 1.4
    import math
    angle = math.degrees(math.asin(rise / length))
    children = []
    for i in range(3):
        children.append(part(f"Chevron{i}", "Box", [0, 0.21, -2.0 + i * 2.0], [3.6, 0.01, 0.4], DARK,
                             shadows=False))
    ramp = part(f"{name}", "Box", [x, rise / 2 - 0.15, z + length / 2], [4.6, 0.4, length], HAZARD,
                rotation=[-round(angle, 2), 0, 0], collider="box", layer="Floor", children=children)
    zone = {"name": f"{name}JumpZone", "layer": "JumpZone", "position": [x, rise + 0.8, z + length - 0.6],
            "components": [{"type": "BoxCollider", "m_isTrigger": True, "m_size": [4.6, 2.0, 1.6]},
                           {"type": "JumpZone", "m_requiredPush": 0.4, "m_verticalForce": 20.0,
                            "m_durationOfHorizontalMotion": 0.6}]}
    landing = part(f"{name}Landing", "Box", [x, 0.006, z + length + 2.0], [4.6, 0.012, 3.0], palette["accent"],
                   shadows=False)
    return Prop([ramp, zone, landing], z - 0.5, z + length + 3.5, count=2)


# --- reactive props ----------------------------------------------------------------------

def pinata(root, name, x, z, palette, rewards):
    """A piñata hanging low over the lane: hard bumps count, and the last one bursts
    it into goods thrown out in a ring."""
    colours = (palette["accent"], "#F28482", "#84DCC6", "#F6BD60")
    intact_children = [part("Hat", "Cone", [0, 0.75, 0], [0.55, 0.6, 0.55], "#F6BD60")]
    for i, y in enumerate((-0.35, 0.0, 0.35)):
        intact_children.append(part(f"Band{i}", "Cylinder", [0, y, 0], [1.22, 0.14, 1.22], colours[i + 1],
                                    shadows=False))
    for side in (-1, 1):
        intact_children.append(part(f"Leg{'L' if side < 0 else 'R'}", "Cylinder", [side * 0.3, -0.65, 0],
                                    [0.22, 0.4, 0.22], colours[0]))
    intact = {"name": "Intact", "components": [
        {"type": "Rigidbody", "m_isKinematic": True},
        {"type": "SphereCollider", "m_radius": 0.6},
        renderer("Sphere", [1.2, 1.2, 1.2], colours[0], "Pinata")], "children": intact_children}
    broken = {"name": "Broken", "active": False, "children": [
        part(f"Piece{i}", "Box", [-0.6 + 0.4 * i, -1.1, 0.2 * (i % 2)], [0.35, 0.2, 0.35], colours[i % 4],
             rotation=[0, 30.0 * i, 0]) for i in range(4)]}
    string = part("String", "Cylinder", [0, 2.2, 0], [0.05, 3.4, 0.05], "#F4F1DE", shadows=False)
    hook = part("Hook", "Box", [0, 3.9, 0], [0.6, 0.1, 0.6], FRAME, shadows=False)
    obj = {"name": name, "position": [x, 1.3, z], "components": [
        {"type": "Pinata", "m_intactPinata": ref(root, name, "Intact"), "m_brokenPinata": ref(root, name, "Broken"),
         "m_colliders": ref(root, name, "Intact"), "m_requiredImpacts": 3, "m_requiredImpactForce": 2.0,
         "m_minimumTimeBetweenImpacts": 0.3, "m_rewardTemplates": rewards,
         "m_rewardHorizontalSpeed": 3.0, "m_rewardVerticalSpeed": 4.0}],
        "children": [intact, broken, string, hook]}
    return Prop([obj], z - 1.2, z + 1.2)


def crate(root, name, x, z, palette):
    """A wooden crate that the first hard knock of a shopper smashes."""
    planks = [part(f"Plank{i}", "Box", [-0.45 + 0.45 * i, -0.5, 0.1 * (i - 1)], [0.3, 0.15, 1.2], "#C8A165",
                   rotation=[0, 12.0 * (i - 1), 0]) for i in range(3)]
    intact = {"name": "Intact", "components": [renderer("RoundedBox", [1.2, 1.2, 1.2], "#C8A165", "Crate")],
              "children": [part("BandTop", "Box", [0, 0.35, 0], [1.22, 0.14, 1.22], "#8D5B3A", shadows=False),
                           part("BandBottom", "Box", [0, -0.35, 0], [1.22, 0.14, 1.22], "#8D5B3A", shadows=False),
                           part("Label", "Box", [0, 0, -0.61], [0.6, 0.4, 0.02], palette["accent"], shadows=False)]}
    obj = {"name": name, "position": [x, 0.6, z], "components": [
        {"type": "BoxCollider", "m_size": [1.2, 1.2, 1.2]},
        {"type": "BreakableObject", "m_intactObject": ref(root, name, "Intact"),
         "m_brokenObject": ref(root, name, "Broken"), "m_totalHealth": 4, "m_damagePerHit": 4,
         "m_minHitForce": 1.5}],
        "children": [intact, {"name": "Broken", "active": False, "children": planks}]}
    return Prop([obj], z - 0.8, z + 0.8)


def mannequin(root, name, x, z, palette, yaw=0.0):
    """A shop-window dummy standing still on its stand until a shopper's body touches
    it; then it falls apart under physics."""
    skin = "#EDE6DA"
    body = {"name": "Body", "layer": "Ragdoll", "position": [0, 1.1, 0], "components": [
        {"type": "Rigidbody", "m_mass": 1.0},
        {"type": "CapsuleCollider", "m_radius": 0.3, "m_height": 1.5},
        renderer("Capsule", [0.6, 1.5, 0.6], skin, "Mannequin")], "children": [
        part("Shirt", "Capsule", [0, 0.2, 0], [0.64, 0.8, 0.64], palette["accent"]),
        part("ArmL", "Capsule", [-0.42, 0.1, 0], [0.16, 0.9, 0.16], skin, rotation=[0, 0, 12]),
        part("ArmR", "Capsule", [0.42, 0.1, 0], [0.16, 0.9, 0.16], skin, rotation=[0, 0, -12])]}
    head = {"name": "Head", "layer": "Ragdoll", "position": [0, 2.15, 0], "components": [
        {"type": "Rigidbody", "m_mass": 0.3},
        {"type": "SphereCollider", "m_radius": 0.18},
        renderer("Sphere", [0.44, 0.5, 0.44], skin, "Mannequin")]}
    stand = part("Stand", "Cylinder", [0, 0.02, 0], [0.8, 0.04, 0.8], FRAME, shadows=False)
    obj = {"name": name, "position": [x, 0.0, z], "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "m_size": [1.3, 3.0, 1.3], "m_center": [0, 1.2, 0], "m_isTrigger": True},
        {"type": "Mannequin"}], "children": [body, head, stand]}
    return Prop([obj], z - 0.8, z + 0.8)
