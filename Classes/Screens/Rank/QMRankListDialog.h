#pragma once
// The server's rank lists (combat power, player level, accumulated stage
// stars) in three tabs, one QMRankListNode per ranked player, the player's
// own row scrolled into view. A tab shows the stored rows of its type or asks
// the server for them (request 52, page 0); the main menu observes the reply
// and calls SetInfo and open once the last page is in. Closing forgets every
// stored list, so the next opening asks again. The dialog also holds the
// name-change dialog.
//
// Layout "ui/RankListDialog.csb": "ScrollView", "SpTitle", "ZDLTxt", the tabs
// "btn_power", "btn_stage", "btn_level" each with a bitmap label "txt",
// "Bt_Return", "Bt_GaiMing". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

#include <map>

namespace engine {
class Ref;
class Sprite;
namespace ui {
class Button;
class ScrollView;
class Text;
class TextBMFont;
} // namespace ui
} // namespace engine

class QMChangeNameDialog;
class QMHttpResponse;
class QMRankListNode;

class QMRankListDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/RankListDialog.csb";
    static constexpr const char* kFramesFile = "pic/rank/rank.plist";
    static constexpr float kRowStep = 101.0f; // a 91-point cell and a 10-point gap
    static constexpr float kListWidth = 936.0f;
    static constexpr float kViewHeight = 550.0f;
    static constexpr float kRowX = 465.0f;

    static QMRankListDialog* create();
    bool init() override;

    void SetInfo(RankListType type);
    void onReqRankList(const QMHttpResponse& response);
    void onClickReturn(engine::Ref* sender);
    void onClickChangeName(engine::Ref* sender);
    void onClickPower(engine::Ref* sender);
    void onClickLevel(engine::Ref* sender);
    void onClickStage(engine::Ref* sender);

    // The list's height for n rows: at least the view's height.
    static float listHeight(int rows);
    // Where the list jumps to show the player's row at `rank` (0 to 100).
    static float scrollPercentFor(int rank, float height);

    RankListType getType() const { return type_; }
    const std::map<int, QMRankListNode*>& getRows() const { return rows_; }
    engine::ui::ScrollView* getList() const { return list_; }
    engine::Sprite* getTitle() const { return title_; }
    engine::ui::Text* getHeader() const { return header_; }
    engine::ui::Button* getTab(RankListType type) const;
    QMChangeNameDialog* getChangeNameDialog() const { return changeName_; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;
    float onClose() override;

private:
    struct Tab {
        RankListType type;
        engine::ui::Button* button = nullptr;
        engine::ui::TextBMFont* label = nullptr;
    };

    void showOrFetch(RankListType type);

    RankListType type_ = RANK_POWER;
    std::map<int, QMRankListNode*> rows_; // children of the list
    engine::ui::ScrollView* list_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::ui::Text* header_ = nullptr;
    Tab tabs_[3] = {{RANK_POWER}, {RANK_STAR}, {RANK_LEVEL}};
    QMChangeNameDialog* changeName_ = nullptr;
};
