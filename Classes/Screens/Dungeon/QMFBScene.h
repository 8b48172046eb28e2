#pragma once
// The daily-dungeon screen (navigator name "FBScene"). Page 1 has one panel
// per dungeon with its runs left today; its start button turns to page 2, the
// three difficulties of that dungeon. A difficulty checks story power and
// opens the dungeon battle, which sends the start request itself. The screen
// sends nothing and observes nothing: it is filled from the player state once
// at creation (a battle always leaves it, and a return builds a new one).
//
// Layout "ui/FBScene.csb": "PanelTop" ("NodeCoinLabel", "NodeGemLabel",
// "NodePowerLabel", "ReturnBt"), "FBSelectLayer" with the panels "GoldFB",
// "ExpFB", "MatFB" (each "BlueBottom" holding "UnlockSp"/"Text" and "LockSp";
// "FinishSp"; "StartBt"/"Txt"), "DegreeSelectLayer" ("LeftTxt", "PowerTxt",
// "Nandu1".."Nandu3" each with "Bt" and "Txt"). Main thread only.

#include "Classes/Proto/GameEnums.h"
#include "engine/scene/Scene.h"

#include <array>

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMFBScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/FBScene.csb";
    static constexpr const char* kSceneName = "FBScene";

    static engine::Scene* createScene();
    static QMFBScene* create();
    bool init() override;

    void RefreshUi();
    void RefreshSubUi();

    void onClickReturn(engine::Ref* sender);
    void onClickAddGoldBt(engine::Ref* sender);
    void onClickAddDiamondBt(engine::Ref* sender);
    void onClickAddPowerBt(engine::Ref* sender);
    void onClickSelectGoldFBBt(engine::Ref* sender);
    void onClickSelectExpFBBt(engine::Ref* sender);
    void onClickSelectDegree1Bt(engine::Ref* sender);
    void onClickSelectDegree2Bt(engine::Ref* sender);
    void onClickSelectDegree3Bt(engine::Ref* sender);

    // Player levels that open a dungeon and its second and third difficulty.
    struct Gates {
        int open;
        int difficult2;
        int difficult3;
    };
    static Gates gatesOf(DungeonType type);

    struct Panel {
        engine::Sprite* unlock = nullptr;
        engine::ui::Text* text = nullptr;
        engine::Sprite* lock = nullptr;
        engine::Sprite* finish = nullptr;
        engine::ui::Button* start = nullptr;
        engine::ui::TextBMFont* startTxt = nullptr;
    };
    struct Degree {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* text = nullptr;
    };

    int getPage() const { return m_page; }
    const Panel& getPanel(int index) const { return m_panels[static_cast<size_t>(index)]; }
    const Degree& getDegree(int index) const { return m_degrees[static_cast<size_t>(index)]; }
    engine::Node* getSelectLayer() const { return m_selectLayer; }
    engine::Node* getDegreeLayer() const { return m_degreeLayer; }
    engine::ui::Text* getLeftTxt() const { return m_leftTxt; }
    engine::ui::Text* getPowerTxt() const { return m_powerTxt; }

private:
    void showPage(int page);
    void fillPanel(Panel& panel, DungeonType type);
    void selectDungeon(DungeonType type);
    void selectDegree(int difficult);

    int m_page = 1;
    int m_type = DUNGEON_GOLD;
    engine::ui::Button* m_returnBt = nullptr;
    engine::Node* m_selectLayer = nullptr;
    std::array<Panel, 3> m_panels{};
    engine::Node* m_degreeLayer = nullptr;
    engine::ui::Text* m_leftTxt = nullptr;
    engine::ui::Text* m_powerTxt = nullptr;
    std::array<Degree, 3> m_degrees{};
};
