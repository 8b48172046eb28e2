#pragma once
// What the battle HUD, dialog and menu tests share: the UI fixture (fixed
// clock, sample assets, widget readers, fresh hub and UI services) plus fresh
// battle state, player state, static data, settings in an in-memory store, and
// stand-in scenes under every navigator entry that log where the player went.

#include "Classes/Foundation/UI/UiFixture.h"

#include "Classes/Battle/State/QMGameState.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMUserSetting.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Navigation/QMSceneStack.h"
#include "Classes/Foundation/Navigation/QMUIManager.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/UserDefault.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace battletest {

// A scene the navigator builds in place of a real screen; it logs its name,
// and the state it is handed as "name a/b".
class StandInScene : public engine::Scene, public QMSceneStack {
public:
    static StandInScene* create(std::string name, std::vector<std::string>* log) {
        auto* scene = engine::makeAutoreleased<StandInScene>();
        scene->setName(name);
        scene->log_ = log;
        log->push_back(name);
        return scene;
    }
    void setSceneState(const std::vector<int>& state) override {
        std::string text = getName();
        for (size_t i = 0; i < state.size(); ++i) text += (i == 0 ? " " : "/") + std::to_string(state[i]);
        log_->back() = text;
    }
    SceneState getSceneState() override { return {getName(), {}}; }

private:
    std::vector<std::string>* log_ = nullptr;
};

class BattleUiFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        keyFile_ = std::filesystem::temp_directory_path() /
            ("qm_battleui_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".key");
        engine::UserDefault::setInMemory(true);
        engine::UserDefault::resetInstance();
        engine::ProtectedStore::setKeyFilePath(keyFile_.string());
        engine::ProtectedStore::resetInstance();
        QMUserSetting::resetInstance();
        QMUserSetting::getInstance()->load();
        QMUIManager::clearRegistrations();
        for (std::string_view name : QMUIManager::kSceneNames) {
            const std::string n(name);
            QMUIManager::registerScene(n, [this, n] { return StandInScene::create(n, &visits); });
        }
        QMUIManager::registerScreen(QMUIManager::Screen::Tower,
                                    [this] { return StandInScene::create("Tower", &visits); });
        QMUIManager::registerScreen(QMUIManager::Screen::Login,
                                    [this] { return StandInScene::create("Login", &visits); });
    }
    void TearDown() override {
        QMUIManager::clearRegistrations();
        UiFixture::TearDown();
        std::filesystem::remove(keyFile_);
    }

    // The player's base info, fresh, at that level and with that name.
    static void givePlayer(int level, const std::string& nickname = "") {
        auto& info = PlayerNetData::getInstance()->m_BaseInfo;
        info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
        info->set_level(level);
        if (!nickname.empty()) info->set_nickname(nickname);
    }

    // Local events raised while the hub is watched, in order.
    void watch(int eventId) { ObserverCenter::getInstance()->addObserver(this, &BattleUiFixture::onWatched, eventId); }
    void onWatched(int eventId, void*) { raised.push_back(eventId); }

    std::vector<std::string> visits;
    std::vector<int> raised;

private:
    std::filesystem::path keyFile_;
};

} // namespace battletest
