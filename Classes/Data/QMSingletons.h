#pragma once
// The reset ranks of the game's singletons in the one registry of every
// process-wide instance (engine/base/SingletonRegistry.h). A game singleton
// registers itself in its .cpp, beside getInstance():
//
//     static const QMSingletons::Registration registration{"QMDataManager", QMSingletons::kData,
//                                                          &QMDataManager::resetInstance};
//
// and tests drop them all, with the engine's, through resetAll(). Higher ranks
// are reset first, so a layer lets go of what it holds of the layers below while
// they still stand; the event hub goes last, after everyone observing it.

#include "engine/base/SingletonRegistry.h"

namespace QMSingletons {

using Registration = engine::SingletonRegistration;

constexpr int kEvent = engine::ResetRank::kGame;
constexpr int kFoundation = kEvent + 4;
constexpr int kData = kEvent + 10;
constexpr int kNetState = kEvent + 20;
constexpr int kNetTransport = kEvent + 24;
constexpr int kNetLogic = kEvent + 28;
constexpr int kBattle = kEvent + 30;
constexpr int kBattleScene = kEvent + 40;
constexpr int kScreens = kEvent + 50;
// The application object goes before everything it started.
constexpr int kApplication = kEvent + 60;

} // namespace QMSingletons
