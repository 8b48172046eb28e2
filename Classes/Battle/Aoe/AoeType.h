#pragma once

enum class AoeType : int {
    Instant = 1, // strikes on its animation's "e_aoe" events, or once without a picture
    Interval = 2, // strikes when its loop begins, then once per interval
};
