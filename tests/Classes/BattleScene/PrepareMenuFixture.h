#pragma once
// What the team-panel tests share: five owned heroes of different levels, the
// transport recording what is sent, the player's level and saved team, the
// menu opened in the scene, drags by touch and the teams the menu saved.

#include "Classes/BattleScene/BattleUiFixture.h"
#include "Classes/Net/Transport/TransportTestKit.h"

#include "Classes/BattleScene/HeroCard/QMHeroCardNode.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Logic/QMServerLogic.h"
#include "engine/ui/Button.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TextBase.h"

#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"

#include "message.pb.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace battletest {

using Team = std::array<int, 6>;

inline constexpr int A = 10001, B = 10002, C = 10003, D = 10004, E = 10005;

// One request 23 as sent: the team's type and index and its six slots.
struct SentTeam {
    int type = 0;
    int idx = 0;
    Team slots{};
    bool operator==(const SentTeam&) const = default;
};

// One drag of a drop table: the player's level, where the finger starts and the
// points it moves through, the team after it and whether it was sent.
struct DropCase {
    const char* name;
    int level;
    engine::Vec2 from;
    std::vector<engine::Vec2> path;
    Team after;
    bool saved;
};

template <class Menu>
class PrepareMenuFixture : public BattleUiFixture {
protected:
    explicit PrepareMenuFixture(TeamType teamType) : teamType_(teamType) {}

    void SetUp() override {
        BattleUiFixture::SetUp();
        HttpTool::getInstance()->setBackend(&backend);
        HttpTool::getInstance()->setUi(&ui);
        ASSERT_TRUE(HttpTool::getInstance()->setServerAddr("127.0.0.1", 9200));
        QMDataManager* data = QMDataManager::getInstance();
        data->m_HeroInfo->load();
        data->m_PlayerLevelConfig->load();
        data->m_EquipmentInfo->load();
        data->m_RoleAniInfo->load();
        ownFixtureHeroes();
    }
    void TearDown() override {
        HttpTool::resetInstance();
        BattleUiFixture::TearDown();
    }

    // The player's level (2 to 7 allow three heroes, 8 to 12 four) and the
    // saved team the menu edits, with its power.
    void playerWith(int level, Team team, int64_t power = 0) {
        auto& info = PlayerNetData::getInstance()->m_BaseInfo;
        info = std::make_unique<VevovOveDede::HttpMessage::PBUserBaseInfo>();
        info->set_level(level);
        VevovOveDede::HttpMessage::PBTeam saved;
        saved.set_teamtype(teamType_);
        saved.set_teamidx(1);
        saved.set_teamce(power);
        for (int key = 1; key <= 6; ++key) (*saved.mutable_slots())[key] = team[key - 1];
        auto& teams = teamType_ == TEAM_PVP ? PlayerNetData::getInstance()->m_PvpTeams
                                            : PlayerNetData::getInstance()->m_StoryTeams;
        teams[1] = saved;
    }
    void openMenu() {
        menu = Menu::create();
        ASSERT_NE(menu, nullptr);
        scene->addChild(menu);
        menu->open();
        stepSeconds(0.5f);
    }
    Team team() const {
        Team out{};
        for (int key = 1; key <= 6; ++key) out[key - 1] = menu->getTeam().at(key);
        return out;
    }
    // Every request 23 sent so far.
    std::vector<SentTeam> teamsSent() const {
        std::vector<SentTeam> sent;
        for (size_t i = 0; i < backend.posts.size(); ++i) {
            auto envelope = backend.envelope(i);
            if (!envelope || envelope->requstid() != VevovOveDede::HttpMessage::ReqChangeTeam) continue;
            VevovOveDede::HttpMessage::ReqChangeTeamData body;
            envelope->data().UnpackTo(&body);
            SentTeam one{body.teaminfo().teamtype(), body.teaminfo().teamidx(), {}};
            for (const auto& [key, id] : body.teaminfo().slots()) one.slots[key - 1] = id;
            sent.push_back(one);
        }
        return sent;
    }
    void changeTeamReply(int code) {
        QMHttpResponse reply;
        reply.responseId = VevovOveDede::HttpMessage::OnReqChangeTeam;
        reply.rstCode = code;
        ObserverCenter::getInstance()->notifyServer(VevovOveDede::HttpMessage::OnReqChangeTeam, reply);
    }
    // The middle of card `index` of the list, scrolled to its start.
    static engine::Vec2 cardAt(int index) { return engine::Vec2(80 + 153.0f * index + 76.5f, 76.5f); }

    void drag(engine::Vec2 from, std::vector<engine::Vec2> path) {
        touch->began(0, from);
        director->stepFrames(1);
        for (const engine::Vec2& p : path) {
            touch->moved(0, p);
            director->stepFrames(1);
        }
        touch->ended(0, path.empty() ? from : path.back());
        director->stepFrames(1);
    }

    // Plays each case on a fresh menu over the team {A, B, C}: the team after
    // the drag, the one request 23 a real change sends (none otherwise), no
    // hero left in the hand, and a list that never shows a hero of the team.
    void checkDrops(const std::vector<DropCase>& cases) {
        for (const DropCase& c : cases) {
            SCOPED_TRACE(c.name);
            backend.posts.clear();
            playerWith(c.level, {A, B, C, 0, 0, 0});
            openMenu();
            drag(c.from, c.path);
            EXPECT_EQ(team(), c.after);
            EXPECT_EQ(teamsSent(),
                      (c.saved ? std::vector<SentTeam>{{teamType_, 1, c.after}} : std::vector<SentTeam>{}));
            EXPECT_EQ(menu->getDraggedHero(), nullptr);
            for (int listed : menu->getHeroList()) {
                for (int id : team()) EXPECT_NE(listed, id);
            }
            menu->removeFromParent();
        }
    }

    static void ownFixtureHeroes() {
        for (auto [id, level] : {std::pair{A, 5}, {B, 4}, {C, 3}, {D, 8}, {E, 6}}) ownHero(id, level);
    }
    static void ownHero(int id, int level) {
        VevovOveDede::HttpMessage::PBHero hero;
        hero.set_heroid(id);
        hero.set_level(level);
        hero.set_star(1);
        PlayerNetData::getInstance()->m_Heroes[id] = hero;
    }
    // The reply to a fetch of the heroes (11), applied by the server logic:
    // every hero record is replaced by these.
    void fetchHeroes(const std::vector<std::pair<int, int>>& heroes) {
        QMServerLogic::getInstance();
        VevovOveDede::HttpMessage::OnReqGetUserHeroData body;
        for (auto [id, level] : heroes) {
            auto* hero = body.add_heroes();
            hero->set_heroid(id);
            hero->set_level(level);
            hero->set_star(1);
        }
        HttpTool::getInstance()->send(VevovOveDede::HttpMessage::ReqGetUserHero, nullptr, false);
        backend.replyLast(transporttest::replyOf({transporttest::response(11, 0, &body)}));
        director->stepFrames(1);
    }
    // The hero id and level text of the card in cell `index`, as the table shows it now.
    std::pair<int, std::string> cardIn(int index) {
        engine::ui::TableViewCell* cell = menu->getTableView()->cellAtIndex(index);
        auto* card = cell ? dynamic_cast<QMHeroCardNode*>(cell->getChildByName("card")) : nullptr;
        if (!card) return {0, ""};
        return {card->getHeroId(), card->getLevelText()->getString()};
    }

    // A fetch of the heroes while the menu stands (with its confirm dialog
    // open, or not) replaces every record the list was built from: C, E and
    // 10006 are gone and D is up to level 9. The list shows what the player
    // has now; scrolling, refilling and then the dialog's start or a drag
    // onto `emptySlot` read no record from before.
    void checkHeroFetchWhileStanding(bool dialogOpen, engine::Vec2 emptySlot) {
        SCOPED_TRACE(dialogOpen ? "the confirm dialog open" : "the menu alone");
        PlayerNetData::getInstance()->clearHero();
        ownFixtureHeroes();
        for (int id = 10006; id <= 10012; ++id) ownHero(id, id - 10005); // the list is wider than its view
        playerWith(8, {A, B, 0, 0, 0, 0});
        openMenu();
        ASSERT_EQ(menu->getHeroList().size(), 10u);
        QMCommonDialog* confirm = nullptr;
        if (dialogOpen) {
            menu->onBtnStartCallback();
            std::vector<QMCommonDialog*> asked = childrenOf<QMCommonDialog>(menu);
            ASSERT_EQ(asked.size(), 1u);
            confirm = asked[0];
        }
        std::vector<std::pair<int, int>> now = {{A, 5}, {B, 4}, {D, 9}};
        for (int id = 10007; id <= 10012; ++id) now.emplace_back(id, id - 10005);
        fetchHeroes(now);
        EXPECT_EQ(menu->getHeroList(), (std::vector<int>{D, 10012, 10011, 10010, 10009, 10008, 10007}));

        menu->onBtnNextPage();
        stepSeconds(0.5f);
        EXPECT_EQ(cardIn(6), (std::pair<int, std::string>{10007, "2"}));
        menu->onBtnPrePage();
        stepSeconds(0.5f);
        EXPECT_EQ(cardIn(0), (std::pair<int, std::string>{D, "9"}));

        const size_t posted = backend.posts.size();
        if (confirm) {
            touch->tapNode(confirm->getOkButton());
            director->stepFrames(1);
            EXPECT_EQ(backend.posts.size(), posted + 1) << "the start is sent";
        } else {
            drag(cardAt(0), {cardAt(0) + engine::Vec2(0, 150), emptySlot});
            EXPECT_EQ(team(), (Team{A, B, D, 0, 0, 0}));
            const std::vector<SentTeam> sent = teamsSent();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back().slots, (Team{A, B, D, 0, 0, 0}));
            EXPECT_EQ(menu->getHeroList(), (std::vector<int>{10012, 10011, 10010, 10009, 10008, 10007}));
        }
        menu->removeFromParent();
    }

    transporttest::RecordingBackend backend;
    transporttest::RecordingUi ui;
    Menu* menu = nullptr;

private:
    TeamType teamType_;
};

} // namespace battletest
