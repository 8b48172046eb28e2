#pragma once
// The player's recent arena fights, one QMPvpRecordNode each, from the arena
// state. The lobby opens it with the reply to request 31; a tap on its panel
// closes it and removes it at once.
//
// Layout "ui/PvpRecordDialog.csb" with its "open" animation: "Panel" holding
// "NodeList". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "engine/ui/TableViewDataSource.h"

namespace engine::ui {
class TableView;
class TableViewCell;
} // namespace engine::ui

class QMPvpRecordDialog : public QMStaticLayer, public engine::ui::TableViewDataSource {
public:
    static constexpr const char* kLayoutFile = "ui/PvpRecordDialog.csb";

    static QMPvpRecordDialog* create();
    bool init() override;

    // TableViewDataSource
    int numberOfCellsInTableView(engine::ui::TableView* table) override;
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, int idx) override;

    engine::ui::TableView* getTable() const { return table_; }

protected:
    float onOpen() override;

private:
    engine::ui::TableView* table_ = nullptr;
};
