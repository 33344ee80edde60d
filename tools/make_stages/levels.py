"""The level order: each level's title, its palette and its stages.

A stage's plan gives its length and its props along the middle lane, as
(kind, z, options...): "doors" (a shop front with sliding doors), "revolving" (x),
"travelator" (length), "checkouts" (four counters whose belts feed goods into the lane),
"turntable" (x, degrees per second), "slide", "fan" (sideways wind), "ramp" (a jump
ramp), "pinata" (x), "crates" ([x, ...]), "mannequins" ([x, ...]).

The curve: level 1 is a straight run full of goods; then doors and belts, turntables
and slides, fans and jump ramps, breakables and piñatas, mannequins in the way, and two
levels that mix them. Every stage is tuned so that the starting crowd, dragged straight
ahead, reaches the truck with time to spare.
"""


def palette(floor, stripe, wall, skirting, shelf, accent, front):
    return {"floor": floor, "stripe": stripe, "wall": wall, "skirting": skirting, "shelf": shelf,
            "board": "#F4F6FA", "accent": accent, "front": front}


LEVELS = [
    ("Opening day", palette("#EFE7DA", "#E2D8C8", "#F6F1EA", "#C9BBA6", "#5B8DEF", "#FF7A45", "#D9D4CC"), [
        {"length": 90.0, "heap": 4, "props": []},
        {"length": 100.0, "heap": 4, "props": []},
    ]),
    ("Doors and belts", palette("#DDF3E6", "#C9EAD6", "#F0FAF4", "#8FC9A8", "#2A9D8F", "#F4A261", "#BFE3D0"), [
        {"length": 90.0, "props": [("doors", 20.0), ("travelator", 42.0, 14.0), ("checkouts", 62.0),
                                   ("travelator", 78.0, 10.0)]},
        {"length": 100.0, "props": [("doors", 16.0), ("revolving", 36.0, 8.0), ("travelator", 56.0, 16.0),
                                    ("checkouts", 76.0), ("doors", 90.0)]},
    ]),
    ("Turntables and slides", palette("#E9E3F5", "#DAD1EE", "#F6F2FC", "#A99BCB", "#7B61C9", "#FF6B9A", "#D6CCEB"), [
        {"length": 90.0, "props": [("turntable", 20.0), ("turntable", 40.0, 0.0, -40.0), ("slide", 56.0)]},
        {"length": 95.0, "props": [("slide", 10.0), ("turntable", 40.0), ("travelator", 56.0, 12.0),
                                   ("turntable", 74.0, 0.0, 50.0)]},
        {"length": 100.0, "props": [("turntable", 16.0, -1.0), ("turntable", 32.0, 1.0, -45.0), ("slide", 44.0),
                                    ("revolving", 74.0, -8.0), ("doors", 90.0)]},
    ]),
    ("Fans and jump ramps", palette("#DCEBF7", "#C8DDF0", "#F1F7FC", "#8DB3D6", "#3A86FF", "#FFBE0B", "#C6DCF0"), [
        {"length": 90.0, "props": [("fan", 18.0, 0.14), ("ramp", 32.0), ("fan", 56.0, -0.14), ("ramp", 68.0)]},
        {"length": 100.0, "props": [("ramp", 12.0), ("fan", 32.0, 0.16), ("fan", 40.0, -0.16), ("ramp", 52.0),
                                    ("turntable", 72.0), ("travelator", 86.0, 10.0)]},
    ]),
    ("Breakables and piñatas", palette("#FBE3D3", "#F4D0B8", "#FFF4EC", "#D9A07E", "#E76F51", "#2A9D8F", "#F2D2BF"), [
        {"length": 90.0, "props": [("crates", 16.0, [-2.6, 0.0, 2.6]), ("pinata", 30.0), ("crates", 44.0, [-1.3, 1.3]),
                                   ("pinata", 58.0, -1.0), ("pinata", 72.0, 1.0)]},
        {"length": 100.0, "props": [("pinata", 14.0), ("crates", 26.0, [-2.6, 0.0, 2.6]), ("ramp", 36.0),
                                    ("pinata", 54.0, 1.0), ("crates", 66.0, [-3.0, -1.0, 1.0, 3.0]),
                                    ("pinata", 80.0, -1.0)]},
    ]),
    ("Mannequins in the way", palette("#ECE8E8", "#DCD5D6", "#FAF6F6", "#B8A9AC", "#C9184A", "#FFB3C6", "#E4DADC"), [
        {"length": 90.0, "props": [("mannequins", 18.0, [-3.0, -1.0, 1.0, 3.0]), ("mannequins", 36.0, [-2.0, 0.0, 2.0]),
                                   ("pinata", 50.0), ("mannequins", 64.0, [-3.0, -1.0, 1.0, 3.0]),
                                   ("crates", 76.0, [-1.3, 1.3])]},
        {"length": 100.0, "props": [("doors", 14.0), ("mannequins", 28.0, [-3.0, -1.0, 1.0, 3.0]), ("fan", 42.0, 0.14),
                                    ("mannequins", 56.0, [-2.0, 0.0, 2.0]), ("turntable", 70.0),
                                    ("mannequins", 84.0, [-3.0, -1.0, 1.0, 3.0])]},
    ]),
    ("Rush hour", palette("#EEF5D6", "#E0EBBE", "#F9FCEF", "#B5C27A", "#6A994E", "#BC4749", "#DDE8C0"), [
        {"length": 95.0, "props": [("doors", 14.0), ("turntable", 30.0), ("fan", 46.0, -0.14), ("ramp", 56.0),
                                   ("crates", 74.0, [-2.6, 0.0, 2.6]), ("pinata", 84.0)]},
        {"length": 100.0, "props": [("travelator", 14.0, 14.0), ("revolving", 32.0, 8.0), ("slide", 40.0),
                                    ("mannequins", 64.0, [-2.0, 0.0, 2.0]), ("checkouts", 76.0), ("pinata", 88.0)]},
        {"length": 105.0, "props": [("ramp", 10.0), ("turntable", 30.0, -1.0), ("fan", 44.0, 0.16),
                                    ("mannequins", 56.0, [-3.0, -1.0, 1.0, 3.0]), ("doors", 70.0),
                                    ("crates", 80.0, [-2.6, 0.0, 2.6]), ("pinata", 92.0)]},
    ]),
    ("Grand sale", palette("#D5E3E6", "#C2D5D9", "#EEF4F5", "#7FA3AB", "#264653", "#E9C46A", "#C7D9DC"), [
        {"length": 100.0, "props": [("doors", 12.0), ("travelator", 26.0, 10.0), ("turntable", 42.0),
                                    ("crates", 54.0, [-2.6, 0.0, 2.6]), ("fan", 64.0, 0.14), ("ramp", 72.0),
                                    ("pinata", 88.0)]},
        {"length": 105.0, "props": [("slide", 8.0), ("mannequins", 32.0, [-3.0, -1.0, 1.0, 3.0]), ("revolving", 44.0, -8.0),
                                    ("checkouts", 54.0), ("turntable", 66.0, 1.0, -50.0), ("pinata", 78.0, -1.0),
                                    ("crates", 88.0, [-3.0, -1.0, 1.0, 3.0]), ("doors", 98.0)]},
        # The busiest stage of the game: forty props and over three hundred goods.
        {"length": 140.0, "heap": 3, "props": [
            ("doors", 10.0), ("crates", 18.0, [-3.0, -1.0, 1.0, 3.0]), ("pinata", 26.0, -1.5),
            ("pinata", 28.0, 1.5), ("turntable", 36.0), ("mannequins", 46.0, [-3.0, -1.0, 1.0, 3.0]),
            ("fan", 54.0, -0.14), ("ramp", 60.0), ("crates", 76.0, [-3.0, -1.0, 1.0, 3.0]), ("revolving", 82.0, 8.0),
            ("crates", 90.0, [-3.0, -1.0, 1.0, 3.0]), ("mannequins", 98.0, [-2.0, 0.0, 2.0]),
            ("travelator", 106.0, 8.0), ("pinata", 114.0), ("pinata", 118.0, -1.5), ("turntable", 124.0),
            ("mannequins", 130.0, [-3.0, -1.0, 1.0, 3.0]), ("crates", 135.0, [-3.0, -1.0, 1.0, 3.0])]},
    ]),
]
