// The hero and equipment screens against the development server through the
// game's own transport, frame by frame: every tap goes through the real
// dispatcher, every reply through the server logic into the player state, and
// the screens are read back after each.

#include "Classes/Data/QMDataManager.h"
#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/NodePool.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/QMGuideState.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Screens/Equip/QMEquipEnhanceMenu.h"
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"
#include "Classes/Screens/Hero/QMCardHouseSkillNode.h"
#include "Classes/Screens/Hero/QMCardHouseStarUpSuccessDialog.h"
#include "Classes/Screens/Hero/QMCardListCardNode.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "Classes/Screens/ScreenProbes.h"
#include "e2e/transport/DevServerStack.h"
#include "engine/app/Director.h"
#include "engine/input/TouchInjector.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/WidgetReaders.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextBase.h"
#include "support/TestServerOptions.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using screenstest::cardOf;
using screenstest::childrenOf;
namespace pb = VevovOveDede::HttpMessage;

// The hero followed from login to the last step. The gift in SetUp names the same id in its
// fragment entry (subType 10001), so the two have to change together.
constexpr int kHero = 10001;
constexpr const char* kGiftCode = "HEROES";

class HeroScreensRoadTest : public transporttest::DevServerStack {
protected:
    // The base set-up already leaves a server behind. It is stopped and replaced by one built from
    // options that contain the gift code, and this has to happen before a test logs in.
    void SetUp() override {
        DevServerStack::SetUp();
        // Ten player levels, gold, fragments of the first hero and two spare weapons.
        server->stop();
        auto options = enginetest::testServerOptions(7);
        // The 100 fragments are the amount redeemGift waits for; with a smaller count its first
        // wait could not succeed on the gift alone.
        options.giftCodes[kGiftCode] =
            R"([{"mainType":2,"subType":0,"count":10},{"mainType":5,"subType":1,"count":1000000},)"
            R"({"mainType":7,"subType":10001,"count":100},{"mainType":8,"subType":61011,"count":2}])";
        // The right side is evaluated first, so both server objects exist for a moment; the old
        // one has been stopped by then.
        server = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(server->start());
        engine::FileUtils::getInstance()->setSearchPaths(
            {QM_TESTS_DIR "/Classes/BattleScene/HeroCard/fixtures", QM_ASSETS_DIR});
        engine::registerWidgetReaders();
        QMGuideState::setQuery(nullptr);
        QMDataManager::getInstance()->preLoad();
        touch = std::make_unique<engine::TouchInjector>(*director()->getEventDispatcher());
    }
    void TearDown() override {
        // The injector was built on the director's event dispatcher, so it goes before the base
        // class takes its own parts down.
        touch.reset();
        DevServerStack::TearDown();
    }

    // Sends the code straight through the transport, not through a screen, and returns once the
    // player state shows the result. Fragments and player level are waited for separately, so
    // neither is assumed to arrive with the other. Needs a logged-in player.
    void redeemGift() {
        auto code = std::make_unique<pb::ReqUseRewardCodeData>();
        code->set_code(kGiftCode);
        http()->send(pb::ReqUseRewardCode, std::move(code), true);
        ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->getFrag(kHero) >= 100; }));
        ASSERT_TRUE(runUntil([] { return PlayerNetData::getInstance()->m_BaseInfo->level() > 5; }));
    }
    // Returns null when the scene cannot be created, and then the running scene is left as it was.
    // The single frame lets the replacement take effect before the caller looks for cards.
    QMCardListScene* openHeroList() {
        QMCardListScene* list = QMCardListScene::createScene();
        if (!list) return nullptr;
        director()->replaceScene(list);
        director()->stepFrames(1);
        return list;
    }
    // A null node gives false, so a missing button fails the caller's ASSERT_TRUE instead of
    // crashing. The frame afterwards lets the tap's effects show before the next check.
    bool tap(engine::Node* node) {
        if (!node) return false;
        const bool hit = touch->tapNode(node);
        director()->stepFrames(1);
        return hit;
    }
    static std::string text(QMCardHouseInfoMenu* menu, const char* name) {
        auto* t = dynamic_cast<engine::ui::TextBase*>(menu->node(name));
        return t ? t->getString() : "<none>";
    }
    // Looked up again on each call and not kept in a variable, so every check reads what the
    // latest reply left in the player state.
    static pb::PBHero* hero() { return PlayerNetData::getInstance()->getHero(kHero); }
    // Counts slots by their uid, not by map entries: a slot that is present with an empty uid
    // counts as bare. Five entries with empty uids therefore give 0.
    static int worn() {
        int count = 0;
        for (const auto& [slot, uid] : hero()->equips()) count += uid.empty() ? 0 : 1;
        return count;
    }

    std::unique_ptr<engine::TouchInjector> touch;
};

// One long run whose order matters: the skill step relies on the hero having reached level 5, the
// star step on the gift's fragments, and the enhance step on the info dialog opened from the
// weapon list.
TEST_F(HeroScreensRoadTest, LevelSkillStarEquipLockAndEnhanceThroughTheScreens) {
    loginAndEnter();
    redeemGift();
    QMCardListScene* list = openHeroList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tap(cardOf(list, kHero)->getButton()));
    QMCardHouseInfoMenu* menu = list->getInfoMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isOpen());

    // Level up to 5: each reply raises the level shown.
    auto* levelUp = dynamic_cast<engine::ui::Button*>(menu->node("LvUpBt"));
    // Four taps, for levels 2, 3, 4 and 5, so the hero has to start at level 1. Waiting for the
    // player state before the next tap keeps it to one request per level.
    for (int level = 2; level <= 5; ++level) {
        ASSERT_TRUE(tap(levelUp));
        ASSERT_TRUE(runUntil([&] { return hero()->level() == level; })) << level;
        EXPECT_EQ(text(menu, "lbl_lv"), std::to_string(level) + "级");
    }

    // The main skill from level 1 to 2, now that the hero has level 5.
    QMCardHouseSkillNode* mainSkill = menu->getSkillRow(0);
    ASSERT_TRUE(mainSkill->getLvUpButton()->isEnabled());
    ASSERT_TRUE(tap(mainSkill->getLvUpButton()));
    // Row 0 on the screen is key 1 in the hero's skill map. at() needs the key to exist, so the
    // hero must already have an entry for its main skill.
    ASSERT_TRUE(runUntil([&] { return hero()->skilllevels().at(1) == 2; }));
    EXPECT_EQ(mainSkill->text("LvTxt")->getString(), "2级");

    // Star up with the gift's fragments: the result dialog compares before and after.
    const int star = hero()->star();
    // Both values are taken before the tap because the checks are relative: one star more and
    // fewer fragments. The exact cost is left to the server's tables.
    const int frags = PlayerNetData::getInstance()->getFrag(kHero);
    ASSERT_TRUE(tap(menu->node("StarUpBt")));
    ASSERT_TRUE(runUntil([&] { return hero()->star() == star + 1; }));
    EXPECT_LT(PlayerNetData::getInstance()->getFrag(kHero), frags);
    // A wait of its own, since the new star in the player state does not tell whether the dialog
    // has opened yet.
    ASSERT_TRUE(runUntil([&] { return menu->getStarUpDialog()->isOpen(); }));
    // StarNode holds one child per star, so going from 2 stars to 3 must leave three children.
    EXPECT_EQ(menu->node("StarNode")->getChildren().size(), static_cast<size_t>(star + 1));
    menu->getStarUpDialog()->onClickSure();
    director()->stepFrames(1);

    // Wear everything that fits, then take it all off again.
    ASSERT_TRUE(tap(menu->node("btn_tab_equip")));
    ASSERT_EQ(menu->getPanel(), 2);
    ASSERT_TRUE(tap(menu->node("ZhuangBeiBtn")));
    ASSERT_TRUE(runUntil([&] { return worn() == 5; }));
    // For slot 1 the level label and the flag are opposites: a worn piece shows its level, while a
    // bare slot with something that fits shows the flag. Both are checked again after undressing.
    EXPECT_TRUE(menu->node("lbl_lv_1")->isVisible());
    EXPECT_FALSE(menu->node("sp_canflag_1")->isVisible());
    ASSERT_TRUE(tap(menu->node("XieZhuangBtn")));
    ASSERT_TRUE(runUntil([&] { return worn() == 0; }));
    EXPECT_FALSE(menu->node("lbl_lv_1")->isVisible());
    EXPECT_TRUE(menu->node("sp_canflag_1")->isVisible());

    // The weapon list of the side panel; lock the first piece from its card.
    ASSERT_TRUE(tap(menu->node("btn_1")));
    ASSERT_TRUE(menu->isEquipListOpen());
    director()->stepFrames(20);
    QMEquipListLayer* weapons = menu->getEquipList();
    // Two weapons come from the gift, so at least one more must have come from elsewhere.
    ASSERT_GE(weapons->getList().size(), 3u);
    // A copy of the uid, not a position: it finds the same piece again in the player state, the
    // list and the enhance menu, whatever happens to the list order.
    const std::string target = weapons->getList()[0];
    ASSERT_TRUE(tap(weapons->iconOnScreen(target)->getButton()));
    auto dialogs = childrenOf<QMEquipInfoDialog>(menu);
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(tap(dialogs[0]->getLockButton()));
    ASSERT_TRUE(runUntil([&] { return PlayerNetData::getInstance()->getEquip(target)->islock(); }));
    EXPECT_TRUE(dialogs[0]->isLocked());
    EXPECT_TRUE(weapons->iconOnScreen(target)->isLocked());

    // Enhance the locked piece with the automatic choice of materials.
    ASSERT_TRUE(tap(dialogs[0]->getEnhanceButton()));
    auto menus = childrenOf<QMEquipEnhanceMenu>(menu);
    ASSERT_EQ(menus.size(), 1u);
    QMEquipEnhanceMenu* enhance = menus[0];
    EXPECT_EQ(enhance->getTargetUid(), target);
    director()->stepFrames(20);
    ASSERT_TRUE(tap(enhance->node("btn_autoSelect")));
    std::vector<std::string> materials;
    // Free material slots hold an empty uid and are skipped. The uids are copied now because a
    // successful enhancement empties the slots.
    for (const std::string& uid : enhance->getMaterials())
        if (!uid.empty()) materials.push_back(uid);
    ASSERT_FALSE(materials.empty());
    ASSERT_TRUE(tap(enhance->getOkButton()));
    // A consumed piece is gone from the player state, so a null lookup is the sign that the reply
    // has been applied.
    ASSERT_TRUE(runUntil([&] { return PlayerNetData::getInstance()->getEquip(materials[0]) == nullptr; }));
    EXPECT_GT(PlayerNetData::getInstance()->getEquip(target)->exp(), 0);
    for (const std::string& uid : enhance->getMaterials()) EXPECT_TRUE(uid.empty());
    director()->stepFrames(90); // the effect sequence, touches blocked meanwhile
    for (const std::string& uid : materials) EXPECT_EQ(enhance->getList()->iconOnScreen(uid), nullptr);
    // Compared with the level in the player state and not with a fixed number, because the
    // experience gained may or may not be enough for a new level.
    EXPECT_EQ(enhance->label("lbl_level_old")->getString(),
              std::to_string(PlayerNetData::getInstance()->getEquip(target)->level()));
    EXPECT_TRUE(ui.dialogs.empty());
}

} // namespace
