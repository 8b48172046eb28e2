/*
 * Declares one screen layer that shows a single hero at a time, remembered by id and not by
 * pointer. The Refresh methods take the hero's data as a QMHeroValue pointer, while the click
 * handlers and the reply handlers are the entry points that react to the player and the server.
 * These paths share the current hero id, the current panel number and the open state of the
 * equipment list. Widget pointers begin null, so they have to be set before any refresh can draw
 * through them.
 */
#pragma once
// The hero detail menu the hero list opens for one owned hero: the base
// panel (artwork, rarity, values, level up, star up, fragments, the three
// skill rows) and the equipment panel (five slots, the equipment bonuses,
// equip all and take all off, and a side panel listing the pieces for one
// slot). Arrows step through the owned heroes in the hero list's order.
//
//   auto* menu = QMCardHouseInfoMenu::create();
//   scene->addChild(menu);
//   menu->setAfterCloseCallback([] { ... });
//   menu->SetInfo(heroId);
//   menu->open();
//
// The menu sends 35, 36, 39 and 41 without checking gold, fragments or levels
// itself: the server's codes 102 and 103 come back as toasts. It refreshes on
// the replies to 35 to 39 and 43 (the player state is already current then).
// Created once and reused; closing hides it. Main thread only.

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Foundation/UI/QMStaticLayer.h"
#include "Classes/Proto/GameEnums.h"

#include <string>

namespace engine {
// Forward declarations are enough here because these types appear only as pointers; a source file
// that calls into them needs their full headers. Node and Vec2 are not declared in this block, so
// they have to arrive through an included header.
class ParticleSystem;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Layout;
class TextBase;
} // namespace ui
} // namespace engine

class QMCardHouseGetEquipmentDialog;
class QMCardHouseSkillNode;
class QMCardHouseStarUpSuccessDialog;
class QMCardListFragBar;
class QMEquipIconNode;
class QMEquipListLayer;
class QMHttpResponse;
class QMTopLabelNode;

class QMCardHouseInfoMenu : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/CardHouseInfoMenu.csb";
    // Sizes the seven parallel m_slot arrays together, so valid indices run from 0 to 4. The
    // layout has to supply as many slots if this changes.
    static constexpr int kSlots = 5;
    static constexpr float kListSlide = 0.25f;
    static constexpr float kListClose = 0.1f;

    static QMCardHouseInfoMenu* create();
    bool init() override;

    void SetInfo(int heroId);
    int getHeroId() const { return m_heroId; }
    int getPanel() const { return m_panel; }
    // The tab handlers below fix the numbering: 1 is the base panel and 2 is the equipment panel.
    // m_panel starts at 0, which matches neither, so the first switch to 1 or 2 is always a
    // change.
    void SwitchPanel(int panel);
    void openEquipList(EquipType slot);
    void switchEquipList(EquipType slot);
    void closeEquipList(bool animated);

    void RefreshArt();
    void RefreshHeroStaticUI(const QMHeroValue* value);
    void RefreshCardUi(const QMHeroValue* value);
    void RefreshCardValueUi(const QMHeroValue* value);
    void RefreshEquipmentUi(const QMHeroValue* value);
    void RefreshRedPoint();
    void RefreshArrow();

    void onClickLeft();
    void onClickRight();
    void onClickBasePanel() { SwitchPanel(1); }
    void onClickEquipmentPanel() { SwitchPanel(2); }
    void onClickInfo();
    void onTouchDescPanel();
    void onClickLvUp();
    void onClickStarUp();
    void onClickZhuangbei();
    void onClickXieZhuang();
    void onClickEquip(int slot);
    // The close button asks for the animated variant; code that needs the other one calls
    // closeEquipList(false) directly.
    void onClickBtnCloseEquip() { closeEquipList(true); }
    void onBtnReturnClick();
    void onClickEquipListIcon(QMEquipIconNode* icon);
    void openEnhance(const std::string& uid);

    void onReqHeroLevelUp(const QMHttpResponse& response);
    void onReqHeroStarUp(const QMHttpResponse& response);
    void onReqHeroSkillLevelUp(const QMHttpResponse& response);
    void onReqEquipChanged(const QMHttpResponse& response);

    // Read access for the screens' tests and the hero list.
    engine::Node* node(const std::string& name) const;
    bool isEquipListOpen() const { return m_equipListOpen; }
    // Reads 1 before any list has been opened, so check isEquipListOpen() before treating the
    // result as the slot on show.
    int getListSlot() const { return m_listSlot; }
    bool getCanLevelUp() const { return m_canLevelUp; }
    bool getCanStarUp() const { return m_canStarUp; }
    QMEquipListLayer* getEquipList() const { return m_equipList; }
    // The index is used as is, so i must be 0, 1 or 2. The entry is null until a row has been
    // stored there.
    QMCardHouseSkillNode* getSkillRow(int i) const { return m_skillRows[i]; }
    QMCardHouseStarUpSuccessDialog* getStarUpDialog() const { return m_starUpDialog; }
    QMCardHouseGetEquipmentDialog* getGetEquipmentDialog() const { return m_getEquipDialog; }
    QMCardListFragBar* getFragBar() const { return m_fragBar; }
    engine::SkeletonAnimation* getUpgradeEffect() const { return m_upgradeEffect; }
    engine::SkeletonAnimation* getRoleSkeleton() const { return m_roleSkeleton; }

protected:
    void onStaticEnter() override;
    void onStaticExit() override;
    float onOpen() override;

private:
    // Takes a pointer but returns a whole object, so the caller works on its own QMHeroValue and
    // not through the pointer it passed.
    QMHeroValue valueOr(const QMHeroValue* value) const;
    void refreshAll();
    // Handles a coin and its cost text as a pair. The class holds two such pairs, one for level up
    // and one for star up.
    void placeCoin(engine::Node* coin, engine::ui::TextBase* cost);
    void setListTitle(EquipType slot);
    void moveHighlight(EquipType slot);
    void slideListIn(EquipType slot);
    void addInfoDialog(const std::string& uid, const engine::Vec2& where);

    int m_heroId = 0;
    int m_panel = 0;
    bool m_equipListOpen = false;
    // Starts at 1 while the slot arrays start at index 0. A value of 5 used unadjusted as an array
    // index would be one past the last entry, 4.
    int m_listSlot = 1;
    // These seven numbers are kept between calls and start at 0. A difference taken before they
    // are filled equals the full value: a power of 500 would give 500 - 0 = 500. Their order does
    // not match m_valueTxt, where index 0 is Hp and not power.
    int m_oldPower = 0;
    int m_oldHp = 0;
    int m_oldAtk = 0;
    int m_oldArmor = 0;
    int m_oldMagicResist = 0;
    int m_oldCrit = 0;
    int m_oldDodge = 0;
    bool m_canLevelUp = false;
    bool m_canStarUp = false;
    // Plain pointers with no destructor declared here to delete them. They are not cleared when
    // the object they point to is destroyed, so code that removes one early must also reset its
    // field to nullptr.
    QMEquipListLayer* m_equipList = nullptr;
    engine::SkeletonAnimation* m_roleSkeleton = nullptr;
    engine::Sprite* m_artSprite = nullptr;
    engine::SkeletonAnimation* m_upgradeEffect = nullptr;
    QMCardListFragBar* m_fragBar = nullptr;
    QMCardHouseSkillNode* m_skillRows[3] = {};
    QMCardHouseStarUpSuccessDialog* m_starUpDialog = nullptr;
    QMCardHouseGetEquipmentDialog* m_getEquipDialog = nullptr;

    engine::Node* m_root = nullptr;
    engine::Node* m_mainPanel = nullptr;
    engine::Node* m_nodeArt = nullptr;
    engine::Sprite* m_spRare = nullptr;
    engine::Sprite* m_spRareLight = nullptr;
    engine::ParticleSystem* m_rareParticles = nullptr;
    engine::ui::TextBase* m_lblHeroName = nullptr;
    engine::ui::Button* m_leftBt = nullptr;
    engine::ui::Button* m_rightBt = nullptr;
    engine::ui::Button* m_btnTabBase = nullptr;
    engine::Node* m_spBaseRp = nullptr;
    engine::ui::Button* m_btnTabEquip = nullptr;
    engine::Node* m_spEquipRp = nullptr;
    engine::Node* m_basePanel = nullptr;
    engine::Node* m_equipmentPanel = nullptr;
    engine::Node* m_nodeHero = nullptr;
    engine::Sprite* m_spPlatform = nullptr;
    engine::Sprite* m_spAtkType = nullptr;
    engine::Sprite* m_spRange = nullptr;
    engine::Node* m_starNode = nullptr;
    engine::ui::TextBase* m_lblName = nullptr;
    engine::Node* m_spTxtCe = nullptr;
    engine::ui::TextBase* m_lblCe = nullptr;
    engine::ui::TextBase* m_lblLv = nullptr;
    engine::ui::TextBase* m_lblAtk = nullptr;
    engine::ui::TextBase* m_lblHp = nullptr;
    engine::ui::TextBase* m_lblPb = nullptr;
    engine::ui::TextBase* m_lblMd = nullptr;
    engine::ui::TextBase* m_lblCrit = nullptr;
    engine::ui::TextBase* m_lblDodge = nullptr;
    engine::ui::Button* m_lvUpBt = nullptr;
    engine::ui::TextBase* m_lvUpTxt = nullptr;
    engine::Node* m_spLvCoin = nullptr;
    engine::ui::TextBase* m_lblLvCoinCost = nullptr;
    engine::Node* m_spLvRp = nullptr;
    engine::ui::Button* m_starUpBt = nullptr;
    engine::ui::TextBase* m_starUpTxt = nullptr;
    engine::Node* m_spStarCoin = nullptr;
    engine::ui::TextBase* m_lblStarCoinCost = nullptr;
    engine::Node* m_spStarRp = nullptr;
    engine::Sprite* m_spFragFrame = nullptr;
    engine::Sprite* m_spFragIcon = nullptr;
    engine::ui::TextBase* m_atkTitle = nullptr;
    // The index carries the meaning, so filling code must keep this order: index 0 is Hp, 3 is Md
    // and 6 is Sb. The size is a literal, so a new entry means changing it here as well.
    engine::ui::TextBase* m_valueTxt[7] = {}; // Hp, Atk, Pd, Md, Cp, Cd, Sb
    engine::Node* m_highlight = nullptr;
    // From here to m_slotLv, one index addresses the same slot in every array: index 2 gives the
    // third slot's button, frame, flag, icon, arrow, level background and level text. Keep them
    // filled in step.
    engine::ui::Button* m_slotBtn[kSlots] = {};
    engine::Sprite* m_slotFrame[kSlots] = {};
    engine::Node* m_slotCanFlag[kSlots] = {};
    engine::Sprite* m_slotIcon[kSlots] = {};
    engine::Node* m_slotArrow[kSlots] = {};
    engine::Node* m_slotLvBg[kSlots] = {};
    engine::ui::TextBase* m_slotLv[kSlots] = {};
    engine::ui::Layout* m_descPanel = nullptr;
    engine::ui::ImageView* m_imgDesc = nullptr;
    engine::ui::TextBase* m_lblDesc = nullptr;
    engine::ui::Layout* m_equipPanel = nullptr;
    engine::Node* m_nodeList = nullptr;
    engine::Sprite* m_titleIcon = nullptr;
    engine::ui::TextBase* m_titleTxt = nullptr;
};
