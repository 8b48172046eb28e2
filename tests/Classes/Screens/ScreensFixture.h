#pragma once
// The hero and equipment screens on the fixed clock with the sample data and
// assets (and the role skeletons of the hero-card fixtures), a player state
// built by the test, the real transport on a recording backend (requests are
// read back and answered by the test) and the server logic keeping the state
// as a real reply would. Touches go through the real dispatcher.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/NodePool.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/UI/Toast.h"
#include "engine/scene/Label.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/Transport/TransportTestKit.h"
#include "Classes/Screens/ScreenProbes.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/TextBase.h"

#include <memory>
#include <string>
#include <vector>

namespace screenstest {

namespace pb = VevovOveDede::HttpMessage;

class ScreensFixture : public transporttest::TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {QM_TESTS_DIR "/Classes/BattleScene/HeroCard/fixtures", QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMGuideState::setQuery(nullptr);
        QMDataManager::getInstance()->preLoad();
        QMServerLogic::getInstance();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        touch = std::make_unique<engine::TouchInjector>(*director->getEventDispatcher());
        player = PlayerNetData::getInstance();
        player->m_BaseInfo = std::make_unique<pb::PBUserBaseInfo>();
        player->m_BaseInfo->set_level(30);
        setGold(100000);
    }
    void TearDown() override {
        touch.reset();
        QMGuideState::setQuery(nullptr);
        TransportTest::TearDown();
    }

    void setGold(int64_t gold) {
        pb::PBCurrency currency;
        currency.set_type(1);
        currency.set_count(gold);
        player->m_Currencies[1] = currency;
    }
    pb::PBHero& addHero(int heroId, int level, int star, std::vector<int> skillLevels = {1}) {
        pb::PBHero hero;
        hero.set_heroid(heroId);
        hero.set_level(level);
        hero.set_star(star);
        for (size_t i = 0; i < skillLevels.size(); ++i)
            (*hero.mutable_skilllevels())[static_cast<int>(i + 1)] = skillLevels[i];
        player->m_Heroes[heroId] = hero;
        return player->m_Heroes[heroId];
    }
    pb::PBEquip& addEquip(const std::string& uid, int equipId, int level = 0, int heroId = 0, bool locked = false,
                          int gotTime = 100, int exp = 0) {
        pb::PBEquip equip;
        equip.set_uid(uid);
        equip.set_equipid(equipId);
        equip.set_level(level);
        equip.set_heroid(heroId);
        equip.set_islock(locked);
        equip.set_gottime(gotTime);
        equip.set_exp(exp);
        player->m_Equips[uid] = equip;
        if (heroId != 0) {
            const auto* row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equipId);
            if (row && player->getHero(heroId)) (*player->getHero(heroId)->mutable_equips())[row->type] = uid;
        }
        return player->m_Equips[uid];
    }
    void setStoryTeam(std::vector<int> heroes) {
        pb::PBTeam team;
        team.set_teamtype(1);
        team.set_teamidx(1);
        for (size_t i = 0; i < heroes.size(); ++i) (*team.mutable_slots())[static_cast<int>(i + 1)] = heroes[i];
        player->m_StoryTeams[1] = team;
    }

    // The body of the last request posted, as T (null when none or another kind).
    template <class T>
    std::unique_ptr<T> lastRequest(int requestId) {
        if (backend.posts.empty()) return nullptr;
        auto envelope = backend.envelope(backend.posts.size() - 1);
        if (!envelope || envelope->requstid() != requestId) return nullptr;
        auto body = std::make_unique<T>();
        if (!envelope->data().UnpackTo(body.get())) return nullptr;
        return body;
    }
    // Answers the last request with these responses and runs the frame that delivers them.
    void answer(std::initializer_list<pb::ResponseMsg> responses) {
        backend.replyLast(transporttest::replyOf(responses));
        director->stepFrames(1);
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::TextBase*>(node);
        return text ? text->getString() : "<not a text>";
    }
    static bool showsFrame(engine::Node* node, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        const auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return sprite && frame && sprite->getSpriteFrame() == frame;
    }

    // The texts of the toasts on screen, oldest first.
    static std::vector<std::string> toasts() {
        std::vector<std::string> texts;
        engine::Layer* layer = QMSharedInterface::getInstance()->m_NotifyLayer;
        if (!layer) return texts;
        for (engine::Node* child : layer->getChildren()) {
            if (!dynamic_cast<Toast*>(child)) continue;
            auto* label = child->findDescendantByName<engine::Label>("text");
            if (label) texts.push_back(label->getString());
        }
        return texts;
    }
    // A node above everything that claims each touch reaching it and counts them.
    engine::Node* touchCounter(int& count) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(100, 100));
        node->setAnchorPoint(engine::Vec2(0, 0));
        scene->addChild(node, 1000);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [&count, node](engine::Touch* t, engine::Event*) {
            const engine::Vec2 p = node->convertToNodeSpace(t->getLocation());
            if (p.x < 0 || p.y < 0 || p.x > 100 || p.y > 100) return false;
            ++count;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }
    template <class T>
    static std::vector<T*> childrenOf(engine::Node* parent) {
        return screenstest::childrenOf<T>(parent);
    }
    // Makes this scene the running one (from the next frame, as the navigator does).
    void run(engine::Scene* next) {
        director->replaceScene(next);
        director->stepFrames(1);
        scene = next;
    }

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::TouchInjector> touch;
    PlayerNetData* player = nullptr;
};

} // namespace screenstest
