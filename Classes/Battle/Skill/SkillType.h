#pragma once

// The generic class a skill id falls back to when no class registered for it.
enum class SkillType : int {
    None = 0,
    Main = 1,
    Sub = 2,
    Passive = 3,
    Halo = 4,
};
