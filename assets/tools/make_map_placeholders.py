#!/usr/bin/env python3
"""Writes the story map, stage info, sweep and dungeon screens' sample assets:
their layouts (ui/WorldMapScene.csb, ui/ChapterMapLayer.csb,
ui/ChapterMapStageNode.csb, ui/ChapterAwardDialog.csb, ui/StageInfoDialog.csb,
ui/SweepResultDialog.csb, ui/FBScene.csb), the chapter atlas
pic/chapterMap/chapter_map.plist, the chapter backgrounds
pic/chapterMap/cm_map_<name>.png, the chapter tile maps tile/chapter/<mapFile>.tmx
(object group "objects", one object per stage with the property "index"), the
flag skeleton spine/ui/chapter_flag.json and the map's animations added to
spine/ui/ui_effect.json. Run it after changing the lists and commit its output:

    python3 assets/tools/make_map_placeholders.py

Standard library only; the output is stable.
"""

import copy
import json
import os

from qmpics import ROOT, write_atlas, write_png

FONT = "fonts/heiti.ttf"
CHAPTERS = ["forest", "desert"]  # the "name" column of data/SD_ChapterA.json
HARD = ["forest_hard"]
# mapFile -> stage flag positions (x, y up from the bottom), stage index 1..n.
MAPS = {
    "chapter_1": [(200, 200), (400, 320), (620, 250), (850, 380), (1060, 300), (1000, 520), (740, 560),
                  (460, 530)],
    "chapter_2": [(180, 300), (420, 220), (640, 400), (860, 260), (1080, 420)],
}


def node(kind, name, pos=None, children=(), props=None, **extra):
    n = {"type": kind, "name": name}
    if pos is not None:
        n["position"] = list(pos)
    if props:
        n["props"] = props
    n.update(extra)
    if children:
        n["children"] = list(children)
    return n


def text(name, pos, value="", size=22):
    return node("Text", name, pos, props={"text": value, "font": FONT, "fontSize": size}, anchor=[0.5, 0.5])


def bmfont(name, pos, value=""):
    return node("TextBMFont", name, pos, props={"text": value, "fntFile": "pic/widgets/award_num.fnt"})


def button(name, pos, children=(), title=""):
    props = {"normal": "c_btn_green2.png", "pressed": "c_btn_green2_p.png", "disabled": "c_btn_green2_d.png",
             "source": "frame", "plist": "ui/common.plist"}
    if title:
        props.update({"title": title, "titleFont": FONT, "titleFontSize": 22})
    return node("Button", name, pos, children, props)


def sprite(name, pos, frame=None, children=(), file=None, **extra):
    props = {"frame": frame, "plist": ATLAS} if frame else ({"file": file} if file else None)
    return node("Sprite", name, pos, children, props, **extra)


ATLAS = "pic/chapterMap/chapter_map.plist"


def layout(name, root_children, animations=()):
    doc = {"format": "quillmere-layout", "version": 1, "root": node("Node", name, children=root_children)}
    if animations:
        end = max(e for _, _, e in animations)
        doc["timeline"] = {"duration": end, "animations": [{"name": n, "start": s, "end": e}
                                                           for n, s, e in animations], "tracks": []}
    return doc


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)


def write_layout(name, doc):
    write("ui/" + name + ".csb", json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def world_map():
    areas = []
    for i, name in enumerate(CHAPTERS):
        x = 320 + i * 640
        areas.append(node("Node", "chapter_" + name, (x, 360), [
            button("btn", (0, 0)),
            sprite("sp_black", (0, 0), "wm_cover.png"),
            sprite("sp_name", (0, -120), "wm_name_bg.png", [sprite("txt_name", (90, 25), "wm_txt_chapter1_name.png")]),
        ]))
    return layout("WorldMapScene", [sprite("sp_bg", (640, 360), file="pic/chapterMap/wm_bg.png"),
                                     *areas, button("btn_return", (60, 660), title="返回")])


def chapter_map():
    return layout("ChapterMapLayer", [
        sprite("cm_bg", (640, 360), file="pic/chapterMap/cm_bg.png"),
        node("Node", "Node_Map", (0, 0)),
        sprite("sp_kuang_title", (640, 680), "cm_title_frame.png", [sprite("sp_title", (150, 30),
                                                                          "wm_txt_chapter1_title.png")]),
        button("btn_return", (60, 660), title="返回"),
        button("btn_map", (190, 660), title="地图"),
        button("btn_home", (1220, 660), title="主页"),
        button("btn_normal", (1000, 60), [bmfont("txt", (60, 35), "普通")]),
        button("btn_hard", (1150, 60), [bmfont("txt", (60, 35), "困难")]),
        button("btn_pre", (60, 360), title="<"),
        button("btn_next", (1220, 360), title=">"),
        node("Node", "Node_Award", (1180, 200), [sprite("sp_chapter_award", (0, 0), "cm_normal_chest.png"),
                                                 button("btn_chapter_award", (0, 0))]),
    ], [("common", 0, 60)])


def stage_node():
    stars = [sprite("sp_star_%d" % i, (-40 + 40 * (i - 1), 0), "cm_star.png") for i in (1, 2, 3)]
    return layout("ChapterMapStageNode", [
        node("Node", "Node_Flag", (0, 0)),
        button("btn", (0, 20)),
        sprite("sp_star_bg", (0, -40), "cm_star_bg.png", stars),
        sprite("sp_qidian", (0, -80), "cm_qidian.png"),
    ], [("common", 0, 30)])


def award_dialog():
    return layout("ChapterAwardDialog", [node("Node", "Node_Win", (640, 360), [
        node("ImageView", "img_kuang", (0, 0), props={"picture": "pic/chapterMap/cm_award_frame.png"}),
        text("txt_tiaojian1", (-60, 120)), text("txt_tiaojian2", (-60, 80)),
        sprite("sp_check1", (200, 120), "cm_check.png"), sprite("sp_check2", (200, 80), "cm_check.png"),
        node("Node", "Node_Awards", (-180, -60)),
        button("btn_green", (0, -170), title="领取"),
    ])])


def stage_info():
    stars = [sprite("sp_star%d" % i, (-60 + 60 * (i - 1), 0), "cm_star.png") for i in (1, 2, 3)]
    return layout("StageInfoDialog", [
        node("Layout", "Panel_Bg", (640, 360), props={"backgroundColor": [30, 25, 20], "backgroundOpacity": 230},
             anchor=[0.5, 0.5], size=[700, 560]),
        node("Node", "Node_TopBanner", (640, 600), [text("lbl_stage_index", (-200, 0)), text("lbl_stage_name",
                                                                                             (0, 0))]),
        text("lbl_stage_desc", (640, 520), size=18),
        node("ImageView", "img_white_panel", (640, 460), stars),
        node("Node", "Node_TimeLimit", (400, 285), [text("lbl_times", (0, 0)), text("lbl_maxTimes", (60, 0)),
                                                    button("btn_buyTimes", (160, 0), title="+")]),
        node("Node", "Node_Power", (400, 230), [text("lbl_power_cost", (0, 0))]),
        node("Node", "Node_Award", (400, 175), [node("Node", "Node_Awards", (0, 0))]),
        node("Node", "Node_Sweep", (760, 120), [text("lbl_ticket", (-120, 0)),
                                                button("btn_sweep", (0, 0), title="扫荡")]),
        button("btn_start", (920, 120), title="开始"),
        button("btn_return", (960, 610), title="X"),
        text("txt_tips", (640, 60), size=18),
    ])


def sweep_result():
    return layout("SweepResultDialog", [node("Layout", "Panel_Window", (640, 360), [
        node("Node", "Node_Awards", (60, 200)),
        text("lbl_exp", (150, 330), "0"), text("lbl_coin", (400, 330), "0"),
        button("btn_return", (260, 40), title="确定"),
    ], props={"backgroundColor": [30, 25, 20], "backgroundOpacity": 230}, anchor=[0.5, 0.5], size=[520, 400])],
        [("open", 0, 20)])


def fb_scene():
    def panel(name, x):
        return node("Node", name, (x, 0), [
            node("Node", "BlueBottom", (0, -150), [
                sprite("UnlockSp", (0, 0), "fb_unlock.png", [text("Text", (60, 20))]),
                sprite("LockSp", (0, 0), "fb_lock.png")]),
            sprite("FinishSp", (0, 0), "fb_finish.png"),
            button("StartBt", (0, -220), [bmfont("Txt", (60, 35))]),
        ])

    def degree(i):
        return node("Node", "Nandu%d" % i, (-350 + 350 * (i - 1), 0), [button("Bt", (0, 0)), text("Txt", (0, -60))])

    return layout("FBScene", [
        sprite("sp_bg", (640, 360), file="pic/chapterMap/wm_bg.png"),
        node("Node", "PanelTop", (0, 720), [
            node("Node", "NodeCoinLabel", (500, -40)), node("Node", "NodeGemLabel", (760, -40)),
            node("Node", "NodePowerLabel", (1020, -40)), button("ReturnBt", (60, -60), title="返回")]),
        node("Node", "FBSelectLayer", (640, 380), [panel("GoldFB", -400), panel("ExpFB", 0), panel("MatFB", 400)]),
        node("Node", "DegreeSelectLayer", (640, 380), [
            text("LeftTxt", (-200, 220)), text("PowerTxt", (200, 220)), degree(1), degree(2), degree(3)]),
    ])


def tmx(points):
    objects = "\n".join(
        ' <object id="%d" x="%d" y="%d"><properties><property name="index" type="int" value="%d"/></properties>'
        '</object>' % (i + 1, x, 720 - y, i + 1) for i, (x, y) in enumerate(points))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="orthogonal" width="32" height="18" tilewidth="40" tileheight="40">\n'
            '<objectgroup name="objects">\n%s\n</objectgroup>\n</map>\n' % objects)


def anim(seconds):
    return {"bones": {"root": {"rotate": [{"angle": 0, "time": 0}, {"angle": 0, "time": seconds}]}}}


def skeletons():
    effect = os.path.join(ROOT, "spine/ui/ui_effect.json")
    with open(effect, encoding="utf-8") as f:
        doc = json.load(f)
    for name in ("yun", "huo", "baoxiang_a1", "baoxiang_a2"):
        doc["animations"].setdefault(name, anim(1.0))
    write("spine/ui/ui_effect.json", json.dumps(doc, indent=1, sort_keys=True) + "\n")
    flag = copy.deepcopy(doc)
    flag["animations"] = {"qizhi_%s%d" % (k, i): anim(0.5) for k in "abc" for i in (1, 2, 3)}
    write("spine/ui/chapter_flag.json", json.dumps(flag, indent=1, sort_keys=True) + "\n")
    with open(os.path.join(ROOT, "spine/ui/ui_effect.atlas"), encoding="utf-8") as f:
        write("spine/ui/chapter_flag.atlas", f.read())


def main():
    for name, doc in (("WorldMapScene", world_map()), ("ChapterMapLayer", chapter_map()),
                      ("ChapterMapStageNode", stage_node()), ("ChapterAwardDialog", award_dialog()),
                      ("StageInfoDialog", stage_info()), ("SweepResultDialog", sweep_result()),
                      ("FBScene", fb_scene())):
        write_layout(name, doc)
    frames = {
        "wm_cover.png": (560, 400, (20, 20, 20, 200)),
        "wm_name_bg.png": (180, 50, (120, 90, 50, 255)),
        "cm_title_frame.png": (300, 60, (120, 90, 50, 255)),
        "cm_normal_chest.png": (80, 70, (170, 120, 60, 255)),
        "cm_normal_chest_open.png": (80, 70, (230, 200, 90, 255)),
        "cm_hard_chest.png": (80, 70, (150, 60, 60, 255)),
        "cm_hard_chest_open.png": (80, 70, (230, 120, 90, 255)),
        "cm_cur_stage.png": (40, 50, (250, 220, 60, 255)),
        "cm_star.png": (34, 34, (250, 210, 40, 255)),
        "cm_star_bg.png": (130, 40, (60, 50, 40, 200)),
        "cm_qidian.png": (70, 30, (60, 160, 60, 255)),
        "cm_check.png": (30, 30, (60, 220, 60, 255)),
        "fb_unlock.png": (200, 60, (60, 120, 200, 255)),
        "fb_lock.png": (200, 60, (110, 110, 110, 255)),
        "fb_finish.png": (160, 60, (200, 60, 60, 255)),
    }
    for n in range(1, len(CHAPTERS) + 1):
        frames["wm_txt_chapter%d_name.png" % n] = (150, 36, (250, 230, 180, 255))
        frames["wm_txt_chapter%d_title.png" % n] = (260, 44, (250, 230, 180, 255))
    write_atlas("pic/chapterMap", "chapter_map", frames)
    write_png("pic/chapterMap/wm_bg.png", 64, 36, (50, 90, 60, 255))
    write_png("pic/chapterMap/cm_bg.png", 64, 36, (40, 60, 50, 255))
    write_png("pic/chapterMap/cm_award_frame.png", 600, 420, (40, 30, 25, 240))
    for i, name in enumerate(CHAPTERS + HARD):
        write_png("pic/chapterMap/cm_map_%s.png" % name, 128, 72, (70 + 30 * i, 110, 70, 255))
    for name, points in MAPS.items():
        write("tile/chapter/%s.tmx" % name, tmx(points))
    skeletons()


if __name__ == "__main__":
    main()
