#!/usr/bin/env python3
"""Writes the common sprite-frame atlas ui/common.plist (with ui/common.png),
the first atlas the loading scene preloads (data/SD_PreLoad_Plist.json).

It holds the frames that several screens name: buttons, currency marks, bars,
list flags. A screen whose frames are its own keeps them in an atlas of its
own. To add frames, add them to FRAMES and run:

    python3 assets/tools/make_common_atlas.py

After merging two changes to FRAMES, run it again rather than merging the
generated picture.
"""

from qmpics import write_atlas

GREEN = (70, 150, 60, 255)
BROWN = (130, 90, 50, 255)
GREY = (110, 110, 110, 255)

FRAMES = {
    # Money marks shown before prices.
    "c_rmb.png": (30, 30, (200, 40, 40, 255)),
    "c_gold.png": (30, 30, (230, 190, 40, 255)),
    "c_gem.png": (30, 30, (80, 180, 230, 255)),
    "c_coin.png": (30, 30, (230, 190, 40, 255)),
    "p_honor_coin.png": (30, 30, (180, 80, 200, 255)),
    # Buttons, normal / pressed / disabled.
    "c_btn_green2.png": (125, 70, GREEN),
    "c_btn_green2_p.png": (125, 70, (50, 110, 40, 255)),
    "c_btn_green2_d.png": (125, 70, GREY),
    "old_c_btn_brown.png": (125, 73, BROWN),
    "old_c_btn_brown_p.png": (125, 73, (100, 70, 40, 255)),
    "old_c_btn_brown_d.png": (125, 73, GREY),
    # Quest rows.
    "q_type_main.png": (90, 40, (180, 80, 40, 255)),
    "q_type_daily.png": (90, 40, (60, 120, 180, 255)),
    "q_jump_flag.png": (40, 40, (230, 200, 60, 255)),
    "q_complete_flag.png": (40, 40, (80, 200, 80, 255)),
    "q_bar_blue.png": (400, 20, (60, 120, 220, 255)),
    "q_bar_green.png": (400, 20, (60, 200, 80, 255)),
    # Tab labels of the quest list: 1 selected, 2 not.
    "txt_quanbu1.png": (90, 36, (250, 230, 180, 255)),
    "txt_quanbu2.png": (90, 36, (150, 130, 100, 255)),
    "txt_zhuxian1.png": (90, 36, (250, 230, 180, 255)),
    "txt_zhuxian2.png": (90, 36, (150, 130, 100, 255)),
    "txt_meiri1.png": (90, 36, (250, 230, 180, 255)),
    "txt_meiri2.png": (90, 36, (150, 130, 100, 255)),
    "c_tab_light.png": (200, 90, (255, 255, 200, 120)),
    # Arena: rank flags (1 above rank 1000, 2 up to 1000, 3 the top ten), fight results and rank moves.
    "p_flag1.png": (60, 80, (120, 120, 120, 255)),
    "p_flag2.png": (60, 80, (90, 140, 200, 255)),
    "p_flag3.png": (60, 80, (220, 180, 60, 255)),
    "txt_shengli.png": (80, 40, (220, 60, 40, 255)),
    "txt_shibai.png": (80, 40, (110, 110, 110, 255)),
    "p_rank_up.png": (24, 30, (60, 200, 60, 255)),
    "p_rank_down.png": (24, 30, (220, 60, 60, 255)),
    "p_rank_keep.png": (24, 30, (200, 200, 200, 255)),
    # Tower power points.
    "icon_tower_power_1.png": (34, 34, (120, 200, 255, 255)),
    # Main menu: the gift button's label, the newcomer pack and the advanced pack.
    "mm_txt_xinshoulibao.png": (120, 30, (250, 220, 120, 255)),
    "mm_txt_jinjielibao.png": (120, 30, (250, 170, 90, 255)),
}


def main():
    write_atlas("ui", "common", FRAMES)


if __name__ == "__main__":
    main()
