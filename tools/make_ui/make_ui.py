#!/usr/bin/env python3
"""Writes the upgrade button, upgrade panel, money counter, press effect and offline-earnings
pop-up templates under assets/Prefabs (run from anywhere; the output is deterministic)."""
import json, os
A=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets") + "/"
def rt(amin, amax, pivot=(0.5,0.5), pos=(0,0), size=(0,0)):
    return {"type":"RectTransform","m_anchorMin":list(amin),"m_anchorMax":list(amax),"m_pivot":list(pivot),"m_anchoredPosition":list(pos),"m_sizeDelta":list(size)}
def text(s, size, color="#2D3748", bold=True, align="MiddleCenter"):
    return {"type":"Text","m_text":s,"m_fontSize":size,"m_fontStyle":"Bold" if bold else "Normal","m_alignment":align,"m_color":color,"m_raycastTarget":False,"m_horizontalOverflow":"Overflow"}
def image(color, shape="RoundedRect", radius=0, raycast=False, icon=None):
    d={"type":"Image","m_shape":shape,"m_color":color,"m_raycastTarget":raycast}
    if radius: d["m_cornerRadius"]=radius
    if icon: d["m_icon"]=icon
    return d
def write(path, obj):
    with open(A+path,'w') as f: json.dump(obj,f,indent=1); f.write("\n")

k=lambda t,v: {"t":t,"v":v}
button_states=[
 {"name":"UpgradeButton-Default","alpha":[k(0,1)],"scale":[k(0,[1,1,1])]},
 {"name":"UpgradeButton-Disabled","alpha":[k(0,0.55)],"scale":[k(0,[1,1,1])]},
 {"name":"UpgradeButton-Maxed","alpha":[k(0,0.8)],"scale":[k(0,[0.95,0.95,1])]},
 {"name":"UpgradeButton-Shake","alpha":[k(0,1)],"scale":[k(0,[1,1,1]),k(0.1,[1.08,1.08,1]),k(0.2,[0.96,0.96,1]),k(0.3,[1.04,1.04,1]),k(0.4,[1,1,1])]},
 {"name":"UpgradeButton-Pressed","alpha":[k(0,1)],"scale":[k(0,[1,1,1]),k(0.08,[0.88,0.88,1]),k(0.2,[1.1,1.1,1]),k(0.32,[1,1,1])]},
]
button={
 "name":"UpgradeButton",
 "components":[rt((0.5,0.5),(0.5,0.5),size=(300,380)),
   {"type":"CanvasGroup","m_alpha":1},
   {"type":"UIAnimator","m_states":button_states,"m_useUnscaledTime":True},
   image("#FFFFFF",radius=48,raycast=True),
   {"type":"Button","m_transition":"ColorTint","m_pressedColor":"#D8D8D8","m_disabledColor":"#C8C8C8",
    "m_onClick":[{"target":{"ref":"UpgradeButton"},"component":"UpgradeButton","method":"OnPressed"}]},
   {"type":"UpgradeButton","m_upgradeType":"workers","m_levelFormat":"Level {0}",
    "m_nameText":{"ref":"Name"},"m_levelText":{"ref":"Level"},"m_valueText":{"ref":"Value"},
    "m_costText":{"ref":"CostPill/Cost"},"m_FTUEUpgradeArrow":{"ref":"HintArrow"},
    "m_onPressVFX":"Prefabs/Effects/UpgradePressVFX"}],
 "children":[
    {"name":"Name","components":[rt((0,1),(1,1),(0.5,1),(0,-28),(0,70)),text("Upgrade",54)]},
    {"name":"Level","components":[rt((0,1),(1,1),(0.5,1),(0,-100),(0,50)),text("Level 1",38,"#718096",False)]},
    {"name":"Value","components":[rt((0,0.5),(1,0.5),(0.5,0.5),(0,-5),(0,90)),text("+1",76,"#3B82F6")]},
    {"name":"CostPill","components":[rt((0.5,0),(0.5,0),(0.5,0),(0,26),(240,92)),image("#FF7A45",radius=46)],
     "children":[{"name":"Cost","components":[rt((0,0),(1,1)),text("$0",52,"#FFFFFF")]}]},
  {"name":"HintArrow","active":False,"components":[rt((0.5,1),(0.5,1),(0.5,0),(0,14),(110,110)),image("#FFC83D","Icon",icon="ArrowDown"),
     {"type":"UIAnimator","m_defaultState":"Bob","m_states":[{"name":"Bob","loop":True,"position":[k(0,[0,0,0]),k(0.4,[0,18,0]),k(0.8,[0,0,0])]}]}]},
 ]}
write('Prefabs/UI/UpgradeButton.json',button)

def btn(name,x,kind):
    return {"name":name,"template":"Prefabs/UI/UpgradeButton","overrides":[
        {"path":"","type":"UpgradeButton","fields":{"m_upgradeType":kind}},
        {"path":"","type":"RectTransform","fields":{"m_anchoredPosition":[x,0]}}]}
panel={"name":"UpgradePanel","components":[rt((0,0),(1,0),(0.5,0),(0,60),(0,380)),
        {"type":"UpgradeButtonGroup","m_waveButtonDelay":0.3,"m_waveDelay":2.5}],
       "children":[btn("CapacityUpgrade",-340,"capacity"),btn("SpeedUpgrade",0,"speed"),btn("WorkersUpgrade",340,"workers")]}
write('Prefabs/UI/UpgradePanel.json',panel)

money={"name":"MoneyPanel","components":[rt((0,1),(0,1),(0,1),(40,-50),(330,120)),image("#00000055",radius=60),
   {"type":"CoinWidget","m_currentMoney":{"ref":"Money"},"m_hapticsEnabled":True,"m_timeBetweenHaptics":0.2}],
 "children":[
  {"name":"Coin","components":[rt((0,0.5),(0,0.5),(0.5,0.5),(70,0),(90,90)),image("#FFC83D","Icon",icon="Coin")]},
  {"name":"Money","components":[rt((0,0),(1,1),(0.5,0.5),(60,0),(-140,0)),
     dict(text("0",64,"#FFFFFF"),m_alignment="MiddleLeft")]}]}
write('Prefabs/UI/MoneyCounter.json',money)

vfx={"name":"UpgradePressVFX","components":[rt((0.5,0.5),(0.5,0.5),size=(260,260)),{"type":"CanvasGroup","m_alpha":1},
  {"type":"UIAnimator","m_defaultState":"Burst","m_states":[{"name":"Burst","scale":[k(0,[0.4,0.4,1]),k(0.5,[1.7,1.7,1])],"alpha":[k(0,1),k(0.5,0)]}]}],
 "children":[{"name":"Star","components":[rt((0,0),(1,1)),image("#FFD166","Icon",icon="Star")]}]}
write('Prefabs/Effects/UpgradePressVFX.json',vfx)

def pbutton(name,label,sub,color,method,y):
    ch=[{"name":"Label","components":[rt((0,0),(1,1),(0.5,0.5),(0,12 if sub else 0),(0,0)),text(label,60,"#FFFFFF")]}]
    if sub: ch.append({"name":"Sub","components":[rt((0,0),(1,0),(0.5,0),(0,14),(0,44)),text(sub,32,"#FFFFFFCC",False)]})
    return {"name":name,"components":[rt((0.5,0),(0.5,0),(0.5,0),(0,y),(620,150)),image(color,radius=75,raycast=True),
      {"type":"Button","m_transition":"ColorTint","m_pressedColor":"#C8C8C8",
       "m_onClick":[{"target":{"ref":"OfflineEarningsPopUp"},"component":"OfflineEarningsPopUp","method":method}]}]
       +([{"type":"InGameRVOfferedAnalyticsButton","m_offerReward":"offline_earnings_"+label}] if sub else []),"children":ch}
popup={"name":"OfflineEarningsPopUp","components":[rt((0,0),(1,1)),{"type":"CanvasGroup","m_alpha":1},
   {"type":"UIAnimator","m_states":[{"name":"Show","alpha":[k(0,0),k(0.2,1)],"scale":[k(0,[0.9,0.9,1]),k(0.2,[1,1,1])]},
                                     {"name":"Hide","alpha":[k(0,1),k(0.15,0)]}]},
   {"type":"OfflineEarningsPopUp","m_showState":"Show","m_hideState":"Hide","m_amountUI":{"ref":"Panel/AmountRow/Amount"},
    "m_timeAwayUI":{"ref":"Panel/TimeAway"},"m_earnedAmountFormat":"#,##0","m_symbol":"$"},
   {"type":"VideoEarningsButtons","m_collectButton":{"m_text":{"ref":"Panel/Collect/Label"},"m_button":{"ref":"Panel/Collect"},"m_visual":{"ref":"Panel/Collect"}},
    "m_doubleButton":{"m_text":{"ref":"Panel/Double/Label"},"m_button":{"ref":"Panel/Double"},"m_visual":{"ref":"Panel/Double"}},
    "m_tripleButton":{"m_text":{"ref":"Panel/Triple/Label"},"m_button":{"ref":"Panel/Triple"},"m_visual":{"ref":"Panel/Triple"}}}],
 "children":[
  {"name":"Backdrop","components":[rt((0,0),(1,1)),image("#000000AA","Rect",raycast=True)]},
  {"name":"Panel","components":[rt((0.5,0.5),(0.5,0.5),size=(880,1060)),image("#FFFFFF",radius=56)],
   "children":[
    {"name":"Title","components":[rt((0.5,1),(0.5,1),(0.5,1),(0,-60),(760,110)),text("WELCOME BACK!",76)]},
    {"name":"TimeAway","components":[rt((0.5,1),(0.5,1),(0.5,1),(0,-170),(760,60)),text("You were away",42,"#718096",False)]},
    {"name":"AmountRow","components":[rt((0.5,1),(0.5,1),(0.5,1),(0,-260),(760,150))],
     "children":[{"name":"Coin","components":[rt((0.5,0.5),(0.5,0.5),(0.5,0.5),(-230,0),(120,120)),image("#FFC83D","Icon",icon="Coin")]},
                 {"name":"Amount","components":[rt((0.5,0.5),(0.5,0.5),(0.5,0.5),(60,0),(440,150)),text("$0",110,"#2D3748")]}]},
    pbutton("Triple","x3","watch an ad","#9B5DE5","OnTripleButtonPressed",410),
    pbutton("Double","x2","watch an ad","#3B82F6","OnDoubleButtonPressed",230),
    pbutton("Collect","COLLECT",None,"#06D6A0","OnContinueButtonPressed",50),
   ]}]}
write('Prefabs/Popups/OfflineEarningsPopUp.json',popup)
