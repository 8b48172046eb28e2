#include "Classes/Foundation/Tools/GameUID.h"

#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "Classes/Data/QMSingletons.h"

#include <utility>

namespace {

GameUID*& slot() {
    static GameUID* uid = nullptr;
    return uid;
}

// Deletes the counter at process exit.
struct Cleanup {
    ~Cleanup() { GameUID::resetInstance(); }
};

} // namespace

GameUID* GameUID::getInstance() {
    if (!slot()) {
        // The store is reached from the destructor; opening it first makes it
        // outlive the clean-up.
        engine::UserDefault::getInstance();
        static Cleanup cleanup;
        slot() = new GameUID();
    }
    return slot();
}

void GameUID::resetInstance() {
    if (GameUID* uid = std::exchange(slot(), nullptr)) uid->release();
}

GameUID::GameUID() {
    current_ = engine::UserDefault::getInstance()->getIntegerForKey(kStampKey, 1);
    engine::Director::getInstance()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
}

GameUID::~GameUID() {
    if (engine::Director* director = engine::Director::instanceIfExists()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    if (dirty_) save();
}

int GameUID::genUID() {
    ++current_;
    dirty_ = true;
    return current_;
}

void GameUID::update(float) {
    if (dirty_) save();
}

void GameUID::save() {
    engine::UserDefault::getInstance()->setIntegerForKey(kStampKey, current_);
    dirty_ = false;
}

// Dropped with every other singleton by the tests' reset of the whole process.
static const QMSingletons::Registration registration{"GameUID", QMSingletons::kFoundation, &GameUID::resetInstance};
