#pragma once
// Keys a host reports. The values are stable (a developer scene shows them as
// numbers). Back is the Android back key; a desktop host sends it for Escape.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 15,
    Enter = 35,
    Space = 59,
    Backspace = 7,
    Escape = 8,
    LeftArrow = 26,
    RightArrow = 27,
    UpArrow = 28,
    DownArrow = 29,
    Num0 = 76,
    Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    A = 124,
    B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

} // namespace engine
