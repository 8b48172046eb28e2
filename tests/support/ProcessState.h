#pragma once
// Drops every singleton of the engine and of the game that the test program
// links (each registers itself, engine/base/SingletonRegistry.h), so the next
// getInstance() of each starts afresh. The shared fixtures call it before and
// after every case; a fixture of its own calls it in SetUp and TearDown.
//
// Settings chosen before an instance exists (UserDefault::setInMemory, a key
// file path, hooks a test installs) are the test's own and are not touched.

#include "engine/base/SingletonRegistry.h"

namespace enginetest {

inline void resetProcessState() { engine::SingletonRegistry::resetAll(); }

} // namespace enginetest
