#pragma once
// Reads, while a PvE battle loads, what its fight would otherwise read on
// first use: the skeletons of bullets, area effects, buffs, hits and HUD
// banners, the digit fonts of the floating numbers, the buff icons of the hit
// point bars, the shader programs of the
// greyed buttons and the role skeletons of the stage's enemies. A skeleton read in the middle of the fight costs a
// frame several times its budget; read here it costs the loading.
//
//   QMBattlePreload::effects();              // once per battle scene
//   QMBattlePreload::enemies(row->enemyConfigId);
//
// Everything goes into the shared caches (SkeletonManager, the texture
// cache); a file that is missing is logged there and tried again on use.
// Main thread only.

class QMBattlePreload {
public:
    // The skeletons and pictures every PvE battle may need.
    static void effects();
    // The role skeletons of the enemies of one enemy group (a stage's or a
    // dungeon's enemyConfigId), those they split into or summon included.
    static void enemies(int enemyGroup);
};
