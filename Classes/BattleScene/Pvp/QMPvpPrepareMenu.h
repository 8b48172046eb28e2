#pragma once
// The team panel of an arena fight or a tower floor ("ui/PvpPrepareMenu.csb",
// timelines "enter" and "leave"): the shared team editing of
// QMPrepareMenuBase on the arena team (the tower uses it too), the places on
// the player's side of the field, and the saved team's power on top (it
// changes once the server has accepted a change). Start sends the arena start
// (33; the PvP controller waits for the reply) or, on a tower floor, starts the
// running PvP scene's controller at once. Return leads to the arena lobby or
// the tower screen.
//
//   auto* menu = QMPvpPrepareMenu::create();   // hidden
//   uiLayer->addChild(menu);
//   menu->open();   ...   menu->close();        // the preparation phase

#include "Classes/BattleScene/Menus/QMPrepareMenuBase.h"

namespace engine::ui {
class TextBMFont;
}

class QMPvpPrepareMenu : public QMPrepareMenuBase {
public:
    static constexpr const char* kLayoutFile = "ui/PvpPrepareMenu.csb";

    static QMPvpPrepareMenu* create();
    QMPvpPrepareMenu();

    void refrestTop() override;
    void onBtnReturnCallback() override;

    engine::ui::TextBMFont* getPowerLabel() const { return m_power; }

protected:
    void findTopNodes(LayoutNodes& nodes, engine::Node* top) override;
    void sendStart() override;

private:
    engine::ui::TextBMFont* m_power = nullptr;
};
