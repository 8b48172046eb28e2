#pragma once
// The modal menu in which up to six unworn pieces (materials) are fed to one
// target piece: the target, a preview of the experience, level and
// properties the chosen materials give and their cost, an automatic choice,
// a warning before purple or better materials go, and the effect sequence on
// the server's confirmation (43).
//
//   auto* menu = QMEquipEnhanceMenu::create();
//   parent->addChild(menu);
//   menu->enableCloseToRemove();
//   menu->open();
//   menu->setEnhanceUID(uid);   // empty: no target, the list shows every piece
//
// The six slots and the list's selected set hold the same materials and
// change together. The preview never goes past "EquipMaxLevel": what would
// pass it shows a full bar and "满级". Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class ActionTimeline;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class Layout;
class LoadingBar;
class TextBase;
} // namespace ui
} // namespace engine

class QMEquipIconNode;
class QMEquipListLayer;
class QMHttpResponse;

class QMEquipEnhanceMenu : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/EquipEnhanceLayer1.csb";
    static constexpr int kSlots = 6;
    // Rarity above which a material needs the player's confirmation.
    static constexpr int kWarnRarity = 3;

    static QMEquipEnhanceMenu* create();
    bool init() override;

    void setEnhanceUID(const std::string& uid);
    void refreshEquipInfo();
    void refreshPreviewInfo(const std::unordered_set<std::string>& materials);
    void setBarExp(float percent);
    void removeSelectMaterial(int slot);

    void onClickRemoveBtn(int slot);
    void onClickAutoBtn();
    void onClickEnhanceBtn();
    void onClickCloseBtn() { close(); }
    void onEquipListIconClick(QMEquipIconNode* icon);
    void onReqEnhanceEquip(const QMHttpResponse& response);
    void onReqLockEquip(const QMHttpResponse& response);

    const std::string& getTargetUid() const { return m_targetUid; }
    const std::array<std::string, kSlots>& getMaterials() const { return m_materials; }
    QMEquipListLayer* getList() const { return m_list; }
    QMEquipIconNode* getMaterialIcon(int slot) const { return m_materialIcons[slot]; }
    engine::ui::Button* getRemoveButton(int slot) const { return m_removeBtns[slot]; }
    engine::ui::Button* getOkButton() const { return m_btnOk; }
    engine::ui::LoadingBar* getBar() const { return m_barExp; }
    engine::ui::LoadingBar* getPreviewBar() const { return m_barPreview; }
    engine::Node* node(const std::string& name) const;
    engine::ui::TextBase* label(const std::string& name) const;

protected:
    void onStaticEnter() override;
    void onStaticExit() override;
    float onOpen() override;
    float onClose() override { return 0.0f; }

private:
    void sendEnhance();
    void placeCoin();
    void fillSlot(int slot, const std::string& uid);
    void clearSlot(int slot);
    void addInfoDialog(const std::string& uid, int mode);

    std::string m_targetUid;
    std::array<std::string, kSlots> m_materials;
    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::ui::Layout* m_window = nullptr;
    engine::Node* m_nodeIcon = nullptr;
    engine::Sprite* m_magicCircle1 = nullptr;
    engine::Sprite* m_magicCircle2 = nullptr;
    QMEquipListLayer* m_list = nullptr;
    engine::Sprite* m_expBg = nullptr;
    engine::ui::LoadingBar* m_barPreview = nullptr;
    engine::ui::LoadingBar* m_barExp = nullptr;
    engine::Sprite* m_light = nullptr;
    std::array<engine::ui::Button*, kSlots> m_materialBtns = {};
    std::array<engine::ui::Button*, kSlots> m_removeBtns = {};
    engine::ui::Button* m_btnAuto = nullptr;
    engine::ui::Button* m_btnOk = nullptr;
    engine::ui::Button* m_btnCancel = nullptr;
    engine::Node* m_nodeLbl = nullptr;
    engine::ui::TextBase* m_lblExp = nullptr;
    engine::ui::TextBase* m_lblName = nullptr;
    engine::ui::TextBase* m_lblLevelOld = nullptr;
    engine::ui::TextBase* m_lblLevelNew = nullptr;
    engine::ui::TextBase* m_propTitle[2] = {};
    engine::ui::TextBase* m_propOld[2] = {};
    engine::ui::TextBase* m_propNew[2] = {};
    engine::Node* m_propArrow[2] = {};
    engine::ui::TextBase* m_lblCost = nullptr;
    engine::Node* m_coin = nullptr;
    engine::Node* m_lvArrow = nullptr;
    engine::SkeletonAnimation* m_effect = nullptr;
    QMEquipIconNode* m_targetIcon = nullptr;
    std::array<QMEquipIconNode*, kSlots> m_materialIcons = {};
};
