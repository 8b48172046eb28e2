#!/usr/bin/env python3
"""Writes the placeholder pictures of the rank list, name change and gift code
dialogs into assets/pic/rank/, of the VIP bar and dialog into assets/pic/vip/, and of the top-up items into
assets/pic/icon/. Only the frame names and sizes matter: the code
names the frames and places its labels in them. Run it after a change and
commit the output:

    python3 assets/tools/make_social_placeholders.py
"""

from qmpics import write_atlas, write_png

GOLD, SILVER, BRONZE = (210, 170, 40, 255), (190, 190, 200, 255), (180, 110, 60, 255)

RANK_FRAMES = {
    "r_title_power.png": (300, 60, (150, 60, 40, 255)),
    "r_title_level.png": (300, 60, (60, 110, 150, 255)),
    "r_title_stage.png": (300, 60, (80, 140, 60, 255)),
    # Rows are 910 x 91 cells.
    "r_item_first.png": (910, 91, GOLD),
    "r_item_second.png": (910, 91, SILVER),
    "r_item_third.png": (910, 91, BRONZE),
    "r_item_me.png": (910, 91, (70, 120, 160, 255)),
    "r_item_qita.png": (910, 91, (60, 50, 40, 255)),
}


def main():
    write_atlas("pic/rank", "rank", RANK_FRAMES)
    write_png("spine/ui/ui_effect.png", 64, 32, (250, 220, 120, 160))
    write_png("pic/rank/rank_digits.png", 160, 24, (0, 0, 0, 0), (240, 240, 240, 255))
    write_png("pic/vip/vip_icon.png", 90, 60, (200, 150, 40, 255))
    write_png("pic/vip/vip_bar.png", 400, 24, (220, 180, 60, 255))
    write_png("pic/vip/vip_bar_bg.png", 404, 28, (40, 30, 20, 255))
    write_png("pic/vip/arrow.png", 50, 80, (200, 170, 90, 255))
    # Top-up: an icon per pay code of shop 1, and the clerk.
    for pay_code in (100001, 100002, 100003, 100004, 100008):
        write_png("pic/icon/icon_%d.png" % pay_code, 100, 100, (80, 160 + pay_code % 7 * 10, 220, 255))
    write_png("spine/ui/npc_chongzhi.png", 64, 96, (200, 120, 160, 255))
    # Goods shop: page dots, the card back, the sold-out mark and the arena shopkeeper.
    write_png("pic/ui/page_bg.png", 24, 24, (60, 60, 60, 255))
    write_png("pic/ui/page_flag.png", 24, 24, (240, 200, 80, 255))
    write_png("pic/shop/card_back.png", 120, 120, (90, 60, 120, 255))
    write_png("pic/shop/soldout.png", 120, 60, (160, 40, 40, 200))
    write_png("spine/ui/npc_pvp_shop.png", 64, 96, (120, 120, 200, 255))
    # Tower: the reset flash.
    write_png("spine/ui/ui_reset.png", 64, 64, (255, 255, 255, 160))


if __name__ == "__main__":
    main()
