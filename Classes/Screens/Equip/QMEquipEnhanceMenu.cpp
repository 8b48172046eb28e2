/*
 * Lets the player feed pieces of equipment to a target piece and previews the result before
 * sending. setEnhanceUID() chooses the mode: without a target, a tap in the list opens an info
 * dialog that can set one; with a target, taps fill or empty the material slots. m_materials, the
 * slot icons and the list's selection marks describe the same choice and must change together.
 * Changes to the choice end in refreshPreviewInfo(), which also decides whether the enhance button
 * is enabled. A successful reply plays the effects, empties the slots and then reloads the
 * target's values.
 */
#include "Classes/Screens/Equip/QMEquipEnhanceMenu.h"

#include "Classes/Data/Value/QMEquipmentValue.h"
#include "Classes/Data/Value/QMUpgradeFunc.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMEnhanceConfig.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/DelayTime.h"
#include "engine/app/actions/EaseSineIn.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/Sequence.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <tuple>

namespace {

namespace pb = VevovOveDede::HttpMessage;

const engine::Vec2 kDialogAt(610, 270);

int equipMaxLevel() { return QMDataManager::getInstance()->m_GameConfig->getInt32("EquipMaxLevel"); }

// An id without a table row counts as rarity 0, so the automatic choice sorts such a piece before
// those of higher rarity.
int rarityOf(const pb::PBEquip& equip) {
    const Equipment_Info* row = QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip.equipid());
    return row ? row->rare : 0;
}

std::string expText(int have, int need) {
    char text[64];
    std::snprintf(text, sizeof text, "%d / %d", have, need);
    return text;
}

// Slots run down two columns of three. The integer division picks the column and the remainder the
// row: slot 0 is at (-143, 107), slot 2 at (-143, -107) and slot 4 at (143, 0).
engine::Vec2 slotPosition(int slot) { return engine::Vec2(286.0f * (slot / 3) - 143.0f, 107.0f - 107.0f * (slot % 3)); }

} // namespace

QMEquipEnhanceMenu* QMEquipEnhanceMenu::create() { return engine::makeAutoreleased<QMEquipEnhanceMenu>(); }

engine::Node* QMEquipEnhanceMenu::node(const std::string& name) const { return m_root->findDescendantByName(name); }

engine::ui::TextBase* QMEquipEnhanceMenu::label(const std::string& name) const {
    return m_root->findDescendantByName<engine::ui::TextBase>(name);
}

bool QMEquipEnhanceMenu::init() {
    if (!QMStaticLayer::init()) return false;
    m_root = engine::LayoutReader::createNode(kLayoutFile);
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    LayoutNodes nodes(m_root, kLayoutFile);
    m_window = nodes.find<engine::ui::Layout>("PanelWindow");
    m_nodeIcon = nodes.find("NodeIcon", m_window);
    m_magicCircle1 = nodes.find<engine::Sprite>("sp_magic_circle1", m_window);
    m_magicCircle2 = nodes.find<engine::Sprite>("sp_magic_circle2", m_window);
    engine::Node* nodeList = nodes.find("NodeList", m_window);
    m_expBg = nodes.find<engine::Sprite>("sp_e_exp_bg", m_window);
    m_barPreview = nodes.find<engine::ui::LoadingBar>("bar_exp_preview", m_window);
    m_barExp = nodes.find<engine::ui::LoadingBar>("bar_exp", m_window);
    m_light = nodes.find<engine::Sprite>("sp_light", m_barExp);
    for (int i = 0; i < kSlots; ++i) {
        m_materialBtns[i] = nodes.find<engine::ui::Button>("btn_material" + std::to_string(i + 1), m_window);
        m_removeBtns[i] = nodes.find<engine::ui::Button>("btn_remove" + std::to_string(i + 1), m_window);
    }
    m_btnAuto = nodes.find<engine::ui::Button>("btn_autoSelect", m_window);
    m_btnOk = nodes.find<engine::ui::Button>("btn_ok", m_window);
    m_btnCancel = nodes.find<engine::ui::Button>("btn_cancel", m_window);
    auto* btnClose = nodes.find<engine::ui::Button>("btn_close", m_window);
    m_nodeLbl = nodes.find("NodeLbl", m_window);
    m_lblExp = nodes.find<engine::ui::TextBase>("lbl_exp", m_nodeLbl);
    m_lblName = nodes.find<engine::ui::TextBase>("lbl_name", m_nodeLbl);
    // The result is not kept. The lookup just makes this label one of the nodes that complete()
    // checks below.
    nodes.find<engine::ui::TextBase>("lbl_level_title", m_nodeLbl);
    m_lblLevelOld = nodes.find<engine::ui::TextBase>("lbl_level_old", m_nodeLbl);
    m_lblLevelNew = nodes.find<engine::ui::TextBase>("lbl_level_new", m_nodeLbl);
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i + 1);
        m_propTitle[i] = nodes.find<engine::ui::TextBase>("lbl_prop" + n + "_title", m_nodeLbl);
        m_propOld[i] = nodes.find<engine::ui::TextBase>("lbl_prop" + n + "_old", m_nodeLbl);
        m_propNew[i] = nodes.find<engine::ui::TextBase>("lbl_prop" + n + "_new", m_nodeLbl);
        m_propArrow[i] = nodes.find("sp_c_arrow_prop" + n, m_nodeLbl);
    }
    m_lblCost = nodes.find<engine::ui::TextBase>("lbl_cost", m_nodeLbl);
    m_coin = nodes.find("sp_c_coin", m_nodeLbl);
    m_lvArrow = nodes.find("sp_c_arrow_lv", m_nodeLbl);
    // Nothing has been attached to this layer yet, so a layout with missing parts fails before it
    // is shown. Everything after this line uses the found nodes without testing them.
    if (!nodes.complete() || !m_timeline) return false;
    addChild(m_root);
    // The timeline has to run on the root before onOpen() can play a named animation on it.
    m_root->runAction(m_timeline);

    m_list = QMEquipListLayer::create();
    if (!m_list) return false;
    nodeList->addChild(m_list);
    m_list->setIconClickCallback([this](QMEquipIconNode* icon) { onEquipListIconClick(icon); });
    // The preview bar pulses for as long as it exists, fading to opacity 150 and back to 255 in
    // 1.2 seconds a round. refreshPreviewInfo() therefore only changes its percentage and
    // visibility.
    m_barPreview->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.6f, 150), engine::FadeTo::create(0.6f, 255))));
    for (int i = 0; i < kSlots; ++i) {
        // The tag carries the slot index from 0, and the shared remove handler reads it back to
        // know which button was tapped.
        m_materialBtns[i]->setTag(i);
        m_removeBtns[i]->setTag(i);
        m_removeBtns[i]->setVisible(false);
        m_removeBtns[i]->addClickEventListener(
            [this](engine::Ref* sender) { onClickRemoveBtn(static_cast<engine::Node*>(sender)->getTag()); });
    }
    m_btnAuto->addClickEventListener([this](engine::Ref*) { onClickAutoBtn(); });
    m_btnOk->addClickEventListener([this](engine::Ref*) { onClickEnhanceBtn(); });
    btnClose->addClickEventListener([this](engine::Ref*) { onClickCloseBtn(); });

    m_effect = SkeletonManager::getInstance()->createAnimation("spine/ui/eh_effect.json", "spine/ui/eh_effect.atlas");
    // The effect is optional: without it the menu still opens, and the later use of m_effect tests
    // it again.
    if (m_effect) {
        m_effect->setPosition(m_nodeIcon->getPosition());
        m_window->addChild(m_effect);
    }
    m_targetIcon = QMEquipIconNode::create();
    if (!m_targetIcon) return false;
    m_targetIcon->setScale(1.28f);
    m_targetIcon->setTouchEnable(false);
    m_nodeIcon->addChild(m_targetIcon);
    for (int i = 0; i < kSlots; ++i) {
        m_materialIcons[i] = QMEquipIconNode::create();
        if (!m_materialIcons[i]) return false;
        // The icons are children of m_nodeIcon, like the target icon, so slot positions are
        // relative to the target and (0, 0) is its place. The fly-in effect in onReqEnhanceEquip()
        // relies on this.
        m_materialIcons[i]->setPosition(slotPosition(i));
        m_materialIcons[i]->setTouchEnable(false);
        m_materialIcons[i]->setVisible(false);
        m_nodeIcon->addChild(m_materialIcons[i]);
    }
    return true;
}

// Replies are observed only between enter and exit. Each observer added here needs its removal in
// onStaticExit(), or the hub would keep a reference to a menu that is no longer shown.
void QMEquipEnhanceMenu::onStaticEnter() {
    auto* hub = ObserverCenter::getInstance();
    hub->addServerObserver(this, &QMEquipEnhanceMenu::onReqEnhanceEquip, pb::OnReqEnhanceEquip, 0);
    hub->addServerObserver(this, &QMEquipEnhanceMenu::onReqLockEquip, pb::OnReqLockEquip, 0);
}

void QMEquipEnhanceMenu::onStaticExit() {
    auto* hub = ObserverCenter::getInstance();
    hub->removeServerObserver(this, pb::OnReqEnhanceEquip);
    hub->removeServerObserver(this, pb::OnReqLockEquip);
}

float QMEquipEnhanceMenu::onOpen() {
    m_timeline->play("open", false);
    return 0.25f;
}

// An empty uid means that no target is chosen: the enhancement controls are hidden and the list
// offers pieces to pick as the target. With a uid the controls appear, and the list switches to
// picking materials for it.
void QMEquipEnhanceMenu::setEnhanceUID(const std::string& uid) {
    // Stored first, because refreshEquipInfo() and the list's tap handler read the target from
    // here.
    m_targetUid = uid;
    const bool target = !uid.empty();
    for (engine::Node* n : {static_cast<engine::Node*>(m_expBg), static_cast<engine::Node*>(m_barPreview),
                            static_cast<engine::Node*>(m_barExp), m_nodeLbl, static_cast<engine::Node*>(m_btnCancel),
                            static_cast<engine::Node*>(m_btnAuto), static_cast<engine::Node*>(m_btnOk)})
        n->setVisible(target);
    if (!target) {
        m_list->setMode2();
        return;
    }
    m_list->setMode3(uid);
    refreshEquipInfo();
}

// Rewrites the target's current values from the player state: icon, level, name, experience bar
// and up to two properties. It is called when a target is set and again after an enhancement.
void QMEquipEnhanceMenu::refreshEquipInfo() {
    const QMEquipmentValue value = PlayerNetData::getInstance()->getEquipValue(m_targetUid);
    m_targetIcon->setUID(m_targetUid);
    m_lblLevelOld->setString(std::to_string(value.level));
    if (value.row) m_lblName->setString(value.row->name);
    const int need = value.getNeedExp();
    const int inLevel = PlayerNetDataHelper::getInstance()->getEquipCurLevelExp(m_targetUid);
    // The multiplication comes first to keep the integer division useful: 45 of 120 gives 4500 /
    // 120 = 37 percent, while 45 / 120 would give 0. A need of 0 shows an empty bar instead of
    // dividing by zero.
    setBarExp(need > 0 ? static_cast<float>(inLevel * 100 / need) : 0.0f);
    for (int i = 0; i < 2; ++i) {
        // A piece with fewer than two properties hides the unused lines, so nothing from a
        // previous target stays visible.
        const bool has = i < static_cast<int>(value.properties.size());
        m_propTitle[i]->setVisible(has);
        m_propOld[i]->setVisible(has);
        if (!has) continue;
        const int type = static_cast<int>(value.properties[i].type);
        m_propTitle[i]->setString(VornTools::getEquipPropName(type));
        m_propOld[i]->setString(VornTools::getEquipPropNum(type, value.properties[i].value));
    }
    // The empty set takes the preview through one of its early exits, both of which hide the new
    // values left from an earlier choice and disable the enhance button.
    refreshPreviewInfo({});
}

// Moves the light to the end of the filled part. It is a child of the bar, so its x is counted
// inside the bar: 37 percent of a width of 200 puts it at 74.
void QMEquipEnhanceMenu::setBarExp(float percent) {
    m_barExp->setPercent(percent);
    m_light->setPositionX(m_barExp->getContentSize().width * percent / 100.0f);
}

// Keeps the coin 6 units left of the cost text, reckoned from the text's width. It must run after
// each change of the cost label, since a longer number pushes the coin further left.
void QMEquipEnhanceMenu::placeCoin() {
    m_coin->setPositionX(m_lblCost->getPositionX() - m_lblCost->getContentSize().width - 6);
}

// Shows what the given materials would do to the target. There are three outcomes: a target at the
// highest level shows no preview, an empty choice shows just the current progress, and otherwise
// the new level, cost and properties are worked out. Only the last one enables the enhance button.
void QMEquipEnhanceMenu::refreshPreviewInfo(const std::unordered_set<std::string>& materials) {
    PlayerNetData* player = PlayerNetData::getInstance();
    const QMEquipmentValue value = player->getEquipValue(m_targetUid);
    const int level = value.level;
    const int rare = value.row ? value.row->rare : 0;
    const int maxLevel = equipMaxLevel();
    auto* enhance = QMDataManager::getInstance()->m_EnhanceConfig.get();
    // Shared by the two early exits below, so that both clear the same set of arrows and new
    // values.
    const auto hideNew = [this] {
        for (int i = 0; i < 2; ++i) {
            m_propNew[i]->setVisible(false);
            m_propArrow[i]->setVisible(false);
        }
        m_lblLevelNew->setVisible(false);
        m_lvArrow->setVisible(false);
    };
    if (level >= maxLevel) {
        m_barExp->setVisible(false);
        m_light->setVisible(false);
        m_barPreview->setVisible(false);
        m_lblExp->setString("满级");
        hideNew();
        m_lblCost->setString("0");
        placeCoin();
        m_btnOk->setEnabled(false);
        return;
    }
    // Undoes the hiding of the highest-level case and of a preview that reached a new level,
    // before the current choice decides again.
    m_barExp->setVisible(true);
    m_light->setVisible(true);
    m_barPreview->setVisible(true);
    const int inLevel = PlayerNetDataHelper::getInstance()->getEquipCurLevelExp(m_targetUid);
    const int need = enhance->getNeedExp(level, rare);
    if (materials.empty()) {
        m_barPreview->setPercent(0);
        m_lblExp->setString(expText(inLevel, need));
        hideNew();
        m_lblCost->setString("0");
        placeCoin();
        m_btnOk->setEnabled(false);
        return;
    }
    m_lblLevelNew->setVisible(true);
    m_lvArrow->setVisible(true);
    m_btnOk->setEnabled(true);
    int totalExp = 0;
    int totalCost = 0;
    for (const std::string& uid : materials) {
        const auto* material = player->getEquip(uid);
        // A uid that the player no longer owns adds neither experience nor cost.
        if (!material) continue;
        totalExp += enhance->getExpValue(material->level(), rarityOf(*material));
        totalCost += enhance->getCostCoin(material->level(), rarityOf(*material));
    }
    // The total is the sum of each material's own cost by its level and rarity; the target's level
    // does not enter into it.
    m_lblCost->setString(VornTools::numToStringForTTF(totalCost));
    placeCoin();
    const auto* target = player->getEquip(m_targetUid);
    int leftover = 0;
    // The level is worked out from the target's accumulated experience plus the gain, not from the
    // progress within its level. What remains above the reached level comes back in leftover.
    int reached = QMUpgradeFunc::getEquipLevelByExp(*enhance, rare, (target ? target->exp() : 0) + totalExp, leftover);
    // The preview stops at the highest level: nothing past it is shown or looked up.
    if (reached >= maxLevel) {
        reached = maxLevel;
        leftover = 0;
    }
    // The text keeps measuring against the current level's need, so it can exceed it: 30 in the
    // level plus 200 gained with a need of 100 reads "230 / 100".
    m_lblExp->setString(expText(inLevel + totalExp, need));
    // When the level would rise, the current bar and its light are hidden, because the preview bar
    // then shows progress within the reached level and the two would not share a scale.
    m_barExp->setVisible(reached <= level);
    m_light->setVisible(reached <= level);
    if (reached == maxLevel) {
        m_barPreview->setPercent(100);
        m_lblLevelNew->setString("满级");
    } else {
        const int nextNeed = enhance->getNeedExp(reached, rare);
        // With 50 left over and 200 needed for the next level, the bar stands at 25 percent.
        m_barPreview->setPercent(nextNeed > 0 ? static_cast<float>(leftover * 100 / nextNeed) : 100.0f);
        m_lblLevelNew->setString(std::to_string(reached));
    }
    const Equipment_Info* row = value.row;
    // The new values are computed from the table row's base values at the reached level. Lines the
    // row does not have are not touched here; they stay hidden from the refresh with an empty set
    // that refreshEquipInfo() makes for each target.
    for (int i = 0; row && i < 2 && i < static_cast<int>(row->properties.size()); ++i) {
        const EquipProperty& property = row->properties[i];
        m_propNew[i]->setVisible(true);
        m_propArrow[i]->setVisible(true);
        m_propNew[i]->setString(VornTools::getEquipPropNum(
            property.propType,
            QMUpgradeFunc::calEquipmentValue(reached, static_cast<EquipPropType>(property.propType), property.value)));
    }
}

// Sets the stored uid, the icon and the remove button of a slot together. The list's selection
// mark is left to the caller, because moving a piece between slots must not change it.
void QMEquipEnhanceMenu::fillSlot(int slot, const std::string& uid) {
    m_materials[slot] = uid;
    m_materialIcons[slot]->setUID(uid);
    m_materialIcons[slot]->setVisible(true);
    m_removeBtns[slot]->setVisible(true);
}

void QMEquipEnhanceMenu::clearSlot(int slot) {
    m_materials[slot].clear();
    m_materialIcons[slot]->setVisible(false);
    m_removeBtns[slot]->setVisible(false);
}

// Empties a slot and moves the later materials forward, so that the filled slots stay at the front
// without gaps. With A, B and C in the first three slots, removing slot 0 leaves B, C and an empty
// one. The preview is not refreshed here; each caller does that once it is done.
void QMEquipEnhanceMenu::removeSelectMaterial(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    // Copied, because clearSlot() and the shifting overwrite the slot while the uid is still
    // needed to unmark the piece in the list.
    const std::string removed = m_materials[slot];
    clearSlot(slot);
    for (int i = slot; i + 1 < kSlots; ++i) {
        if (m_materials[i + 1].empty()) {
            clearSlot(i);
        } else {
            fillSlot(i, m_materials[i + 1]);
        }
    }
    // The last slot has no successor to take over from, so the loop leaves it alone and it is
    // cleared here.
    clearSlot(kSlots - 1);
    m_list->setIconSelected(removed, false);
}

void QMEquipEnhanceMenu::onClickRemoveBtn(int slot) {
    removeSelectMaterial(slot);
    // The list's selection is already up to date, since removeSelectMaterial() unmarked the piece.
    refreshPreviewInfo(m_list->getSelected());
}

void QMEquipEnhanceMenu::addInfoDialog(const std::string& uid, int mode) {
    QMEquipInfoDialog* dialog = QMEquipInfoDialog::create(uid, mode);
    if (!dialog) return;
    dialog->setPosition(kDialogAt);
    // The uid is captured by value, so the callback does not depend on the caller's string still
    // existing when the button is tapped. Only mode 2 offers the piece as the new target.
    if (mode == 2) dialog->setBtnEnhanceClickCallback([this, uid] { setEnhanceUID(uid); });
    addChild(dialog, 20);
}

// With a target set, a tap both toggles the piece as a material and opens its info dialog. A piece
// that is locked or not found skips the toggle, but its dialog still opens.
void QMEquipEnhanceMenu::onEquipListIconClick(QMEquipIconNode* icon) {
    const std::string uid = icon->getUID();
    if (m_targetUid.empty()) {
        addInfoDialog(uid, 2);
        return;
    }
    const auto* equip = PlayerNetData::getInstance()->getEquip(uid);
    if (equip && !equip->islock()) {
        const auto* target = PlayerNetData::getInstance()->getEquip(m_targetUid);
        // No material can help a target at the highest level, so the list mark is taken back and
        // no slot is filled.
        if (target && target->level() >= equipMaxLevel()) {
            QMSharedInterface::getInstance()->addToast("装备等级已满，无法继续强化。");
            m_list->setIconSelected(uid, false);
        } else {
            // A second tap on a chosen piece takes it out again. This test comes before the search
            // for a free slot, so one piece cannot fill two slots.
            auto held = std::find(m_materials.begin(), m_materials.end(), uid);
            if (held != m_materials.end()) {
                removeSelectMaterial(static_cast<int>(held - m_materials.begin()));
            } else {
                // Free slots hold an empty string, so searching for one finds the first free slot,
                // or the end when all are taken.
                auto freeSlot = std::find(m_materials.begin(), m_materials.end(), std::string());
                if (freeSlot != m_materials.end()) {
                    m_list->setIconSelected(uid, true);
                    fillSlot(static_cast<int>(freeSlot - m_materials.begin()), uid);
                } else {
                    QMSharedInterface::getInstance()->addToast("最多只能选择6件素材！");
                }
            }
        }
    }
    addInfoDialog(uid, 3);
    refreshPreviewInfo(m_list->getSelected());
}

// Fills the slots with the least valuable pieces that may be used, replacing the whole earlier
// choice. Pieces with a hero id, locked pieces and the target itself are left out.
void QMEquipEnhanceMenu::onClickAutoBtn() {
    PlayerNetData* player = PlayerNetData::getInstance();
    // The pointers lead into m_Equips, so the map must not change while this method uses them.
    std::vector<const pb::PBEquip*> candidates;
    for (const auto& [uid, equip] : player->m_Equips) {
        if (equip.heroid() == 0 && !equip.islock() && uid != m_targetUid) candidates.push_back(&equip);
    }
    // Rarity counts first, then level: a piece of rarity 1 at level 9 is used before one of rarity
    // 2 at level 1. The uid settles ties, so the same stock gives the same choice each time.
    std::sort(candidates.begin(), candidates.end(), [](const pb::PBEquip* a, const pb::PBEquip* b) {
        return std::make_tuple(rarityOf(*a), a->level(), a->uid()) <
            std::make_tuple(rarityOf(*b), b->level(), b->uid());
    });
    // Every earlier choice leaves the list before any new one is selected: a
    // piece chosen by hand that the automatic choice keeps in another slot
    // must end selected.
    for (const std::string& uid : m_materials)
        if (!uid.empty()) m_list->setIconSelected(uid, false);
    std::unordered_set<std::string> chosen;
    for (int i = 0; i < kSlots; ++i) {
        if (i < static_cast<int>(candidates.size())) {
            fillSlot(i, candidates[i]->uid());
            m_list->setIconSelected(candidates[i]->uid(), true);
            chosen.insert(candidates[i]->uid());
        } else {
            // With fewer candidates than slots the rest are cleared, which keeps the filled slots
            // at the front as removeSelectMaterial() does.
            clearSlot(i);
        }
    }
    refreshPreviewInfo(chosen);
}

// Sends at once unless some material is rarer than kWarnRarity. In that case a dialog asks first,
// and the request goes out only from its OK callback.
void QMEquipEnhanceMenu::onClickEnhanceBtn() {
    PlayerNetData* player = PlayerNetData::getInstance();
    const bool precious = std::any_of(m_materials.begin(), m_materials.end(), [player](const std::string& uid) {
        // Free slots and uids the player no longer owns do not count towards the warning.
        const auto* equip = uid.empty() ? nullptr : player->getEquip(uid);
        return equip && rarityOf(*equip) > kWarnRarity;
    });
    if (!precious) {
        sendEnhance();
        return;
    }
    QMCommonDialog* dialog = QMCommonDialog::create(1);
    if (!dialog) return;
    dialog->setContent("选中材料中有紫色品质以上装备！是否继续强化？");
    dialog->setOkCallBack([this] { sendEnhance(); });
    addChild(dialog, 40);
}

// Makes no checks of its own. It relies on refreshPreviewInfo() enabling the button only for a
// non-empty choice and a target below the highest level. The message carries the uids without
// their slot numbers, as free slots are left out.
void QMEquipEnhanceMenu::sendEnhance() {
    auto body = std::make_unique<pb::ReqEnhanceEquiopData>();
    body->set_uid(m_targetUid);
    for (const std::string& uid : m_materials)
        if (!uid.empty()) body->add_materials(uid);
    HttpTool::getInstance()->send(pb::ReqEnhanceEquip, std::move(body), true);
}

void QMEquipEnhanceMenu::onReqEnhanceEquip(const QMHttpResponse& response) {
    // On a failed request the slots and marks stay as they are, so the player can try again.
    if (response.rstCode != 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if (m_materials[i].empty()) continue;
        const engine::Vec2 at = m_materialIcons[i]->getPosition();
        if (auto* fly = SkeletonManager::getInstance()->createAnimation("spine/ui/eh_effect.json",
                                                                        "spine/ui/eh_effect.atlas")) {
            fly->setPosition(at);
            fly->setAnimation(0, "eh_effect2", false);
            m_nodeIcon->addChild(fly, 1);
            // The piece waits 0.05 seconds and flies for 0.25, so it reaches the target at 0.3
            // seconds, just when the "effect1" step below starts the impact effect.
            fly->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                                    engine::MoveTo::create(0.25f, engine::Vec2(0, 0)),
                                                    engine::RemoveSelf::create()));
        }
        if (auto* particles = engine::ParticleSystem::create("particle/e_material_light.plist")) {
            particles->setPosition(at);
            m_nodeIcon->addChild(particles);
        }
    }
    // Cleared only after the loop, which needs the stored uids to know the slots that send out an
    // effect.
    for (int i = 0; i < kSlots; ++i) clearSlot(i);
    m_magicCircle2->setVisible(true);
    m_magicCircle2->setOpacity(255);
    m_magicCircle2->runAction(
        engine::Sequence::create(engine::EaseSineIn::create(engine::FadeOut::create(1.0f)),
                                 engine::CallFunc::create([this] { m_magicCircle2->setVisible(false); })));
    m_magicCircle1->setOpacity(0);
    m_magicCircle1->runAction(engine::EaseSineIn::create(engine::FadeIn::create(1.0f)));
    // Touches stay blocked until the "effect2" step lifts the block, so the choice cannot change
    // during the animation. The two calls belong together: without the second, input would stay
    // blocked.
    VornTools::blockAllTouch();
    scheduleOnce(
        [this](float) {
            if (m_effect) m_effect->setAnimation(0, "eh_effect3", false);
        },
        0.3f, "effect1");
    // 1.4 seconds leaves room for the one-second fades of the magic circles. The new level and
    // experience appear only then, after the effects.
    scheduleOnce(
        [this](float) {
            VornTools::unblockAllTouch();
            refreshEquipInfo();
        },
        1.4f, "effect2");
}

// Takes a piece out of the slots when it gets locked while chosen, for example from its info
// dialog. An unlock reply changes nothing here.
void QMEquipEnhanceMenu::onReqLockEquip(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const auto* reply = response.body<pb::OnReqLockEquipData>();
    if (!reply || !reply->islock()) return;
    auto held = std::find(m_materials.begin(), m_materials.end(), reply->uid());
    // An empty uid would match a free slot in the search above, so it is ruled out before anything
    // is removed.
    if (held == m_materials.end() || reply->uid().empty()) return;
    removeSelectMaterial(static_cast<int>(held - m_materials.begin()));
    refreshPreviewInfo(m_list->getSelected());
}
