#!/usr/bin/env python3
"""Writes the collection's UI templates: the shop screen, its tab and item button,
the progress-reward card and the leader-look pop-up, and adds the shop button, the
leader-look button and the reward hooks to the round's screens. Canvas units are
those of the 1080 x 1920 reference canvas. Run from the repository root."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Prefabs")


def rect(amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "m_anchorMin": list(amin), "m_anchorMax": list(amax or amin),
            "m_pivot": list(pivot), "m_anchoredPosition": list(pos), "m_sizeDelta": list(size)}


FULL = dict(amin=(0, 0), amax=(1, 1))


def image(color, shape="Rect", raycast=False, radius=None, icon=None, fill=None):
    c = {"type": "Image", "m_shape": shape, "m_color": color, "m_raycastTarget": raycast}
    if radius is not None:
        c["m_cornerRadius"] = radius
    if icon:
        c["m_shape"] = "Icon"
        c["m_icon"] = icon
    if fill is not None:
        c["m_fillAmount"] = fill
    return c


def text(value, size, color="#FFFFFF", bold=True, align="MiddleCenter"):
    return {"type": "Text", "m_text": value, "m_fontSize": size, "m_fontStyle": "Bold" if bold else "Normal",
            "m_alignment": align, "m_color": color, "m_raycastTarget": False, "m_supportRichText": False}


def button(target, component, method, transition="ColorTint", on=None):
    """A button drawn by target's graphic whose click calls method of component on `on` (default: target)."""
    return {"type": "Button", "m_targetGraphic": {"ref": target}, "m_transition": transition,
            "m_pressedColor": "#C8C8C8",
            "m_onClick": [{"target": {"ref": on or target}, "component": component, "method": method}]}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def colour_state(name, colour, scale=None, loop=False):
    s = {"name": name, "colour": [{"t": 0, "v": colour}]}
    if scale:
        s["scale"] = scale
    if loop:
        s["loop"] = True
    return s


def pop(t, peak):
    return [{"t": 0, "v": [1, 1, 1]}, {"t": t / 2, "v": [peak, peak, 1]}, {"t": t, "v": [1, 1, 1]}]


def write(path, data):
    with open(os.path.join(ROOT, path + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def item_button():
    r = "ItemButton"
    states = [
        colour_state("Equipped", "#9AE6B4"),
        colour_state("Equip", "#FFFFFF"),
        colour_state("Locked", "#E2E8F0"),
        colour_state("LockedNoPrice", "#E2E8F0"),
        colour_state("CantAfford", "#CBD5E0"),
        colour_state("RVLocked", "#E9D8FD"),
        colour_state("ProgressReward", "#FEEBC8"),
        colour_state("HighlightedAvailable", "#FFD8C2"),
        {"name": "Purchase", "scale": pop(0.3, 1.12)},
        {"name": "RandomSelectionPickHint", "colour": [{"t": 0, "v": "#F5C542"}, {"t": 0.05, "v": "#F5C542"}]},
        {"name": "RandomSelectionPicked", "colour": [{"t": 0, "v": "#F5C542"}, {"t": 0.5, "v": "#9AE6B4"}],
         "scale": pop(0.5, 1.2)},
    ]
    return obj(r, [
        rect((0.5, 1), pivot=(0.5, 1), size=(290, 300)),
        image("#FFFFFF", "RoundedRect", True, 36),
        button(r, "ObjectCustomisationUIItem", "OnButtonPressed", "None"),
        {"type": "UIAnimator", "m_states": states},
        {"type": "ObjectCustomisationUIItem", "m_icon": {"ref": r + "/Icon"}, "m_lockedImage": {"ref": r + "/Lock"},
         "m_unlockTextFormat": "STAGE", "m_lockedText": {"ref": r + "/Level"}, "m_price": {"ref": r + "/Price"},
         "m_name": {"ref": r + "/Name"}, "m_mainButton": {"ref": r}, "m_videoRewardButton": {"ref": r + "/Advert"},
         "m_animator": {"ref": r}},
    ], [
        obj("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -30), size=(140, 140)), image("#FFFFFF", "Circle")]),
        obj("Name", [rect((0, 0), (1, 0), (0.5, 0), (0, 88), (0, 60)), text("", 38, "#2D3748", False)]),
        obj("Price", [rect((0, 0), (1, 0), (0.5, 0), (0, 22), (0, 66)), text("", 48, "#2D3748")]),
        obj("Level", [rect((0, 0), (1, 0), (0.5, 0), (0, 22), (0, 66)), text("", 40, "#C05621")]),
        obj("Lock", [rect((1, 1), pivot=(1, 1), pos=(-14, -14), size=(64, 64)), image("#4A5568", icon="Lock")]),
        obj("Advert", [rect((0, 1), pivot=(0, 1), pos=(14, -14), size=(84, 64)),
                       image("#8E5CD9", "RoundedRect", radius=20)],
            [obj("Label", [rect(**FULL), text("AD", 36)])]),
    ])


def tab():
    r = "CategoryTab"
    return obj(r, [
        rect((0.5, 0.5), size=(230, 120)),
        image("#E2E8F0", "RoundedRect", True, 40),
        # The tab adds its own click listener when it is made.
        dict(button(r, "ObjectCustomisationCategoryUIItem", "TabClicked", "None"), m_onClick=[]),
        {"type": "UIAnimator", "m_states": [colour_state("Normal", "#E2E8F0"), colour_state("Selected", "#FF7A45")]},
        {"type": "ObjectCustomisationCategoryUIItem", "m_animator": {"ref": r}, "m_displayText": {"ref": r + "/Label"},
         "m_button": {"ref": r}},
        {"type": "TabNotificationAlert", "m_notificationAlert": {"ref": r + "/Badge"},
         "m_objectCustomisationCategoryUIItem": {"ref": r}},
    ], [
        obj("Label", [rect(**FULL), text("", 44, "#2D3748")]),
        obj("Badge", [rect((1, 1), pivot=(0.5, 0.5), pos=(-10, -10), size=(44, 44)), image("#E5484D", "Circle")],
            active=False),
    ])


def shop_screen():
    r = "ObjectCustomisationScreen"
    random_states = [
        {"name": "RandomButton-Idle", "loop": True, "colour": [{"t": 0, "v": "#8E5CD9"}],
         "scale": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.6, "v": [1.04, 1.04, 1]}, {"t": 1.2, "v": [1, 1, 1]}]},
        {"name": "RandomButton-Deactivated", "colour": [{"t": 0, "v": "#A0AEC0"}], "scale": [{"t": 0, "v": [1, 1, 1]}]},
    ]
    return obj(r, [
        rect(**FULL),
        {"type": "ObjectCustomisationScreen", "m_upgradeTabsRoot": {"ref": r + "/Tabs"},
         "m_upgradePanelsRoot": {"ref": r + "/Items"}, "m_tabTemplate": "Prefabs/UI/CustomisationTab",
         "m_itemTemplate": "Prefabs/UI/CustomisationItemButton", "m_inputBlocker": {"ref": r + "/InputBlocker"},
         "m_unlockRandomText": {"ref": r + "/RandomButton/Price"}, "m_unlockRandomButton": {"ref": r + "/RandomButton"},
         "m_minButtonsAvailable": 1, "m_moneyText": {"ref": r + "/Money"},
         "m_tabStep": [250, 0], "m_itemStep": [320, 320], "m_itemColumns": 3},
    ], [
        obj("Backdrop", [rect(**FULL), image("#F6F1EA", raycast=True)]),
        obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -70), (0, 150)), text("SHOP", 110, "#2D3748")]),
        obj("Money", [rect((0, 1), (1, 1), (0.5, 1), (0, -230), (0, 100)), text("$0", 70, "#C05621")]),
        obj("CloseButton", [rect((1, 1), pivot=(1, 1), pos=(-40, -60), size=(150, 150)),
                            image("#FFFFFF", "Circle", True),
                            button(r + "/CloseButton", "ObjectCustomisationScreen", "OnBackPressed", on=r)],
            [obj("Cross", [rect((0.2, 0.2), (0.8, 0.8)), image("#4A5568", icon="Cross")])]),
        obj("Tabs", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -420), size=(0, 0))]),
        obj("Items", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -540), size=(0, 0))]),
        obj("RandomButton", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 130), size=(680, 180)),
                             image("#8E5CD9", "RoundedRect", True, 90),
                             button(r + "/RandomButton", "ObjectCustomisationScreen", "UnlockRandomPressed", "None", on=r),
                             {"type": "UIAnimator", "m_states": random_states}],
            [obj("Label", [rect((0, 0.5), (1, 1), (0.5, 0.5), (0, -6)), text("RANDOM", 56)]),
             obj("Price", [rect((0, 0), (1, 0.5), (0.5, 0.5), (0, 10)), text("0", 52)])]),
        obj("InputBlocker", [rect(**FULL), image("#00000000", raycast=True)], active=False),
    ])


def progress_card():
    r = "PopUpProgressReward"
    item = r + "/Card/Item"
    return obj(r, [
        rect(**FULL),
        {"type": "CanvasGroup"},
        {"type": "UIAnimator", "m_states": [
            {"name": "Show", "alpha": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]},
            {"name": "Hide", "alpha": [{"t": 0, "v": 1}, {"t": 0.2, "v": 0}]}]},
        {"type": "PopUpProgressReward", "m_showState": "Show", "m_hideState": "Hide",
         "m_progressRewardItem": {"ref": item}, "m_rewardedVideoButton": {"ref": r + "/Card/Claim"},
         "m_noThanksButton": {"ref": r + "/Card/NoThanks"}, "m_rewardAdSuccessCloseDelayInSeconds": 0.5,
         "m_list": {"ref": r + "/Card/List"}},
        {"type": "ProgressRewardItemAudio"},
    ], [
        # A card below the stage-complete panel: that screen's own button stays reachable.
        obj("Card", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 50), size=(900, 470)),
                     image("#FFFFFF", "RoundedRect", False, 50)], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (60, -20), (0, 80)),
                          text("NEXT REWARD", 54, "#2D3748", True, "MiddleLeft")]),
            # The whole reward list, at the title's right.
            obj("List", [rect((1, 1), pivot=(0.5, 0.5), pos=(-200, -60), size=(0, 0)),
                         {"type": "ProgressRewardListView", "m_iconSize": 56, "m_spacing": 76}]),
            obj("Item", [rect((0, 1), (1, 1), (0.5, 1), (0, -100), (0, 180)),
                         {"type": "ProgressRewardItem", "m_displayImage": {"ref": item + "/Icon"},
                          "m_fillImageDisplay": {"ref": item + "/Cover"}, "m_fillImageBar": {"ref": item + "/Bar/Fill"},
                          "m_progressDisplayText": {"ref": item + "/Percent"}, "m_nameText": {"ref": item + "/Name"},
                          "m_percentageFormat": "{0}%"}], [
                obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0), size=(160, 160)), image("#FFFFFF", "Circle")]),
                # Fades the part of the picture still locked.
                obj("Cover", [rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0), size=(160, 160)),
                              image("#FFFFFFAA", "Rect", fill=1.0)]),
                obj("Name", [rect((0, 0.5), pivot=(0, 0.5), pos=(260, 40), size=(420, 70)),
                             text("", 48, "#4A5568", True, "MiddleLeft")]),
                obj("Bar", [rect((0, 0.5), pivot=(0, 0.5), pos=(260, -35), size=(420, 56)),
                            image("#E2E8F0", "RoundedRect", radius=28)],
                    [obj("Fill", [rect(**FULL), image("#F5C542", "RoundedRect", radius=28, fill=0.0)])]),
                obj("Percent", [rect((1, 0.5), pivot=(1, 0.5), pos=(-40, -35), size=(160, 80)), text("0%", 54, "#2D3748")]),
            ]),
            obj("Claim", [rect((0, 0), pivot=(0, 0), pos=(60, 30), size=(440, 110)),
                          image("#8E5CD9", "RoundedRect", True, 55),
                          button(r + "/Card/Claim", "PopUpProgressReward", "OnTakePressed", on=r)],
                [obj("Label", [rect(**FULL), text("CLAIM (AD)", 48)])], active=False),
            obj("NoThanks", [rect((1, 0), pivot=(1, 0), pos=(-60, 30), size=(280, 110)),
                             image("#E2E8F0", "RoundedRect", True, 55),
                             button(r + "/Card/NoThanks", "PopUpProgressReward", "OnNoThanksPressed", on=r)],
                [obj("Label", [rect(**FULL), text("NO THANKS", 40, "#4A5568")])], active=False),
        ]),
    ])


def cosmetic_popup():
    r = "PopUpCosmeticUnlock"
    return obj(r, [
        rect(**FULL),
        {"type": "CanvasGroup"},
        {"type": "UIAnimator", "m_states": [
            {"name": "Show", "alpha": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}],
             "scale": [{"t": 0, "v": [0.9, 0.9, 1]}, {"t": 0.2, "v": [1, 1, 1]}]},
            {"name": "Hide", "alpha": [{"t": 0, "v": 1}, {"t": 0.15, "v": 0}]}]},
        {"type": "PopUpCosmeticUnlock", "m_showState": "Show", "m_hideState": "Hide",
         "m_displayImage": {"ref": r + "/Panel/Icon"}, "m_displayName": {"ref": r + "/Panel/Name"}},
    ], [
        obj("Backdrop", [rect(**FULL), image("#00000088", raycast=True)]),
        obj("Panel", [rect(size=(860, 820)), image("#FFFFFF", "RoundedRect", False, 60)], [
            obj("Title", [rect((0, 1), (1, 1), (0.5, 1), (0, -60), (0, 110)), text("NEW LEADER LOOK!", 66, "#2D3748")]),
            obj("Icon", [rect(pos=(0, 60), size=(240, 240)), image("#FFFFFF", "Circle")]),
            obj("Name", [rect((0, 0.5), (1, 0.5), (0.5, 0.5), (0, -130), (0, 90)), text("", 60, "#4A5568")]),
            obj("Collect", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 60), size=(560, 160)),
                            image("#3BB273", "RoundedRect", True, 80),
                            button(r + "/Panel/Collect", "PopUpCosmeticUnlock", "OnCloseButtonPressed", on=r)],
                [obj("Label", [rect(**FULL), text("WEAR IT", 64)])]),
        ]),
    ])


def patch_start_screen():
    path = os.path.join(ROOT, "Screens", "StartScreen.json")
    with open(path) as f:
        screen = json.load(f)
    children = [c for c in screen["children"] if c["name"] not in ("ShopButton", "CosmeticButton")]
    s = "StartScreen/ShopButton"
    children.append(obj("ShopButton", [
        rect((0, 1), pivot=(0, 1), pos=(40, -40), size=(300, 150)),
        image("#8E5CD9", "RoundedRect", True, 75),
        button(s, "ShopButton", "OnPress"),
        {"type": "ShopButton"},
        {"type": "StartScreenNotificationAlert", "m_shopNotification": {"ref": s + "/Badge"}},
    ], [
        obj("Label", [rect(**FULL), text("SHOP", 64)]),
        obj("Badge", [rect((1, 1), pivot=(0.5, 0.5), pos=(-14, -14), size=(56, 56)), image("#E5484D", "Circle")],
            active=False),
    ]))
    c = "StartScreen/CosmeticButton"
    children.append(obj("CosmeticButton", [
        rect((1, 1), pivot=(1, 1), pos=(-40, -220), size=(260, 130)),
        image("#FFFFFF", "RoundedRect", True, 65),
        button(c, "CosmeticButton", "OnCosmticButtonPressed"),
        {"type": "CosmeticButton", "m_cosmeticIcon": {"ref": c + "/Icon"}, "m_unlockNumDisplay": {"ref": c + "/Count"}},
    ], [
        obj("Icon", [rect((0, 0.5), pivot=(0, 0.5), pos=(20, 0), size=(90, 90)), image("#F2B134", "Circle")]),
        obj("Count", [rect((0, 0), (1, 1), (0.5, 0.5), (50, 0)), text("1/8", 52, "#2D3748")]),
    ]))
    screen["children"] = children
    with open(path, "w") as f:
        json.dump(screen, f, indent=1)
        f.write("\n")


def add_component(screen_name, component):
    path = os.path.join(ROOT, "Screens", screen_name + ".json")
    with open(path) as f:
        screen = json.load(f)
    if not any(c["type"] == component for c in screen["components"]):
        screen["components"].append({"type": component})
    with open(path, "w") as f:
        json.dump(screen, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(os.path.join(ROOT, "UI"), exist_ok=True)
    write("UI/CustomisationItemButton", item_button())
    write("UI/CustomisationTab", tab())
    write("Screens/ObjectCustomisationScreen", shop_screen())
    write("Popups/PopUpProgressReward", progress_card())
    write("Popups/PopUpCosmeticUnlock", cosmetic_popup())
    patch_start_screen()
    add_component("StageCompleteScreen", "StageCompleteRewardOffer")
    add_component("LevelCompleteScreen", "LevelCompleteCosmeticAward")


if __name__ == "__main__":
    main()
