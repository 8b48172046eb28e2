/*
 * Runs one hero's detail page: most buttons that change the hero just send a request, and the page
 * is redrawn when a reply handler sees result code 0. SetInfo picks the hero and redraws
 * everything. The Refresh methods read PlayerNetData and the tables afresh, so that data must
 * already be updated when a reply handler runs. init has to succeed first, because the other
 * methods use the layout's nodes unchecked. The equipment list slides over the page, with
 * m_equipListOpen and m_listSlot as its state, and the arrows walk the heroes of the running
 * QMCardListScene.
 */
#include "Classes/Screens/Hero/QMCardHouseInfoMenu.h"

#include "Classes/BattleScene/HeroCard/QMHeroLook.h"
#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Data/QMHeroInfo.h"
#include "Classes/Data/QMHeroLevelEnhanceCfg.h"
#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Foundation/Event/LocalEvent.h"
#include "Classes/Foundation/Event/ObserverCenter.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/Widgets/QMBackgroudLayer.h"
#include "Classes/Net/Ui/QMTopLabelNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Net/State/PlayerNetDataHelper.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "Classes/Net/Transport/QMHttpResponse.h"
#include "Classes/Screens/Equip/QMEquipEnhanceMenu.h"
#include "Classes/Screens/Equip/QMEquipIconNode.h"
#include "Classes/Screens/Equip/QMEquipInfoDialog.h"
#include "Classes/Screens/Equip/QMEquipListLayer.h"
#include "Classes/Screens/Hero/QMCardHouseGetEquipmentDialog.h"
#include "Classes/Screens/Hero/QMCardHouseSkillNode.h"
#include "Classes/Screens/Hero/QMCardHouseStarUpSuccessDialog.h"
#include "Classes/Screens/Hero/QMCardListFragBar.h"
#include "Classes/Screens/Hero/QMCardListScene.h"
#include "engine/app/Director.h"
#include "engine/app/actions/CallFunc.h"
#include "engine/app/actions/EaseBackOut.h"
#include "engine/app/actions/EaseSineInOut.h"
#include "engine/app/actions/FadeIn.h"
#include "engine/app/actions/FadeOut.h"
#include "engine/app/actions/FadeTo.h"
#include "engine/app/actions/MoveBy.h"
#include "engine/app/actions/MoveTo.h"
#include "engine/app/actions/RemoveSelf.h"
#include "engine/app/actions/RepeatForever.h"
#include "engine/app/actions/ScaleTo.h"
#include "engine/app/actions/Sequence.h"
#include "engine/app/actions/Spawn.h"
#include "engine/app/actions/TintTo.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextBase.h"
#include "message.pb.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

namespace pb = VevovOveDede::HttpMessage;

// Resting place of the closed equipment list, shifted left by 580, the same width the snapshot in
// switchEquipList uses for the panel.
const engine::Vec2 kListHidden(-580, 0);
// moveHighlight adds this to a slot frame's own position, so a frame at (0, 100) puts the
// highlight at (230, 514). It has to change with the layout if the frames or the highlight are
// moved to another parent.
const engine::Vec2 kHighlightOffset(230, 414);

// The pictures and particle colour that change together with a hero's rarity.
struct RarityLook {
    const char* light;
    engine::Color4F particles;
    const char* fragFrame;
    const char* platform;
};

// The table starts at rarity 2, so rarity 2 reads entry 0 and rarity 5 entry 3. Other values give
// null, and the caller then leaves the current look in place.
const RarityLook* rarityLook(int rare) {
    static const RarityLook looks[] = {
        {"ci_rare_light_2.png", {0.2f, 1.0f, 0.2f, 1.0f}, "c_f_2.png", "ci_platform_2.png"},
        {"ci_rare_light_3.png", {0.2f, 0.6f, 1.0f, 1.0f}, "c_f_3.png", "ci_platform_3.png"},
        {"ci_rare_light_4.png", {0.6f, 0.2f, 1.0f, 1.0f}, "c_f_4.png", "ci_platform_4.png"},
        {"ci_rare_light_5.png", {1.0f, 1.0f, 0.2f, 1.0f}, "c_f_5.png", "ci_platform_5.png"},
    };
    return rare >= 2 && rare <= 5 ? &looks[rare - 2] : nullptr;
}

// Slots count from 1: slot 3 reads entry 2, the shoe frame. A slot outside 1 to 5 gives null.
const char* emptySlotFrame(int slot) {
    static const char* const frames[] = {"e_equip_weapon.png", "e_equip_armor.png", "e_equip_shoe.png",
                                         "e_equip_trinket.png", "e_equip_special.png"};
    return slot >= 1 && slot <= 5 ? frames[slot - 1] : nullptr;
}

// Falls back to an empty text and not to null, because the result goes straight into setString.
const char* slotTitle(int slot) {
    static const char* const titles[] = {"选择武器", "选择护甲", "选择战靴", "选择饰品", "选择神器"};
    return slot >= 1 && slot <= 5 ? titles[slot - 1] : "";
}

// Builds a new action on each call, since a running action belongs to one node. One cycle takes
// two seconds, one to fade out and one to fade in.
engine::RepeatForever* pulse() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)));
}

// The payload is the address of this function's parameter, so an observer may read it only while
// notify is running and must not keep the pointer.
void playSound(int soundId) { ObserverCenter::getInstance()->notify(EVENT_PLAY_SOUND, &soundId); }

// The pattern must hold exactly one %d, as a single int is passed. Text beyond 63 bytes is cut
// off.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes a fraction and keeps one decimal: 0.125 becomes "12.5%".
std::string formatPercent(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%%", value * 100.0f);
    return text;
}

} // namespace

QMCardHouseInfoMenu* QMCardHouseInfoMenu::create() { return engine::makeAutoreleased<QMCardHouseInfoMenu>(); }

// Searches the whole layout by name, so it can be used only after init has loaded m_root.
engine::Node* QMCardHouseInfoMenu::node(const std::string& name) const { return m_root->findDescendantByName(name); }

bool QMCardHouseInfoMenu::init() {
    if (!QMStaticLayer::init()) return false;
    if (auto* background = QMBackgroudLayer::create()) addChild(background, -1);
    m_root = engine::LayoutReader::createNode(kLayoutFile);
    // Lookups run in one batch and are judged together by complete further down, so no node found
    // here may be used before that check.
    LayoutNodes nodes(m_root, kLayoutFile);
    m_mainPanel = nodes.find("MainPanel");
    m_nodeArt = nodes.find("NodeArt", m_mainPanel);
    m_spRare = nodes.find<engine::Sprite>("sp_rare", m_mainPanel);
    m_spRareLight = nodes.find<engine::Sprite>("sp_rare_light", m_mainPanel);
    engine::Node* particleNode = nodes.find("NodeParticle", m_mainPanel);
    m_lblHeroName = nodes.find<engine::ui::TextBase>("lbl_hero_name", m_mainPanel);
    engine::Node* upgradeNode = nodes.find("UpgradeNode", m_mainPanel);
    m_leftBt = nodes.find<engine::ui::Button>("LeftBt", m_mainPanel);
    m_rightBt = nodes.find<engine::ui::Button>("RightBt", m_mainPanel);
    engine::Node* info = nodes.find("InfoPanel");
    m_btnTabBase = nodes.find<engine::ui::Button>("btn_tab_base", info);
    m_spBaseRp = nodes.find("sp_base_rp", info);
    m_btnTabEquip = nodes.find<engine::ui::Button>("btn_tab_equip", info);
    m_spEquipRp = nodes.find("sp_equip_rp", info);
    m_basePanel = nodes.find("BasePanel", info);
    m_equipmentPanel = nodes.find("EquipmentPanel", info);

    engine::Node* base = m_basePanel;
    m_nodeHero = nodes.find("NodeHero", base);
    m_spPlatform = nodes.find<engine::Sprite>("sp_platform", base);
    m_spAtkType = nodes.find<engine::Sprite>("sp_atktype", base);
    m_spRange = nodes.find<engine::Sprite>("sp_range", base);
    m_starNode = nodes.find("StarNode", base);
    auto* btnInfo = nodes.find<engine::ui::Button>("btn_info", base);
    m_lblName = nodes.find<engine::ui::TextBase>("lbl_name", base);
    m_spTxtCe = nodes.find("sp_txt_ce", base);
    m_lblCe = nodes.find<engine::ui::TextBase>("lbl_ce", base);
    m_lblLv = nodes.find<engine::ui::TextBase>("lbl_lv", base);
    m_lblAtk = nodes.find<engine::ui::TextBase>("lbl_atk", base);
    m_lblHp = nodes.find<engine::ui::TextBase>("lbl_hp", base);
    m_lblPb = nodes.find<engine::ui::TextBase>("lbl_pb", base);
    m_lblMd = nodes.find<engine::ui::TextBase>("lbl_md", base);
    m_lblCrit = nodes.find<engine::ui::TextBase>("lbl_crit", base);
    m_lblDodge = nodes.find<engine::ui::TextBase>("lbl_dodge", base);
    m_lvUpBt = nodes.find<engine::ui::Button>("LvUpBt", base);
    m_lvUpTxt = nodes.find<engine::ui::TextBase>("Txt", m_lvUpBt);
    m_spLvCoin = nodes.find("sp_lv_coin", base);
    m_lblLvCoinCost = nodes.find<engine::ui::TextBase>("lbl_lv_coin_cost", base);
    m_spLvRp = nodes.find("sp_LvRp", base);
    m_starUpBt = nodes.find<engine::ui::Button>("StarUpBt", base);
    m_starUpTxt = nodes.find<engine::ui::TextBase>("Txt", m_starUpBt);
    m_spStarCoin = nodes.find("sp_star_coin", base);
    m_lblStarCoinCost = nodes.find<engine::ui::TextBase>("lbl_power_coin_cost", base);
    m_spStarRp = nodes.find("sp_StarRp", base);
    m_spFragFrame = nodes.find<engine::Sprite>("sp_frag_frame", base);
    m_spFragIcon = nodes.find<engine::Sprite>("sp_frag_icon", base);
    engine::Node* fragNode = nodes.find("NodeFragBar", base);
    engine::Node* skillNodes[3];
    for (int i = 0; i < 3; ++i) skillNodes[i] = nodes.find("Skill" + std::to_string(i + 1) + "Node", base);

    engine::Node* equip = m_equipmentPanel;
    auto* xieZhuang = nodes.find<engine::ui::Button>("XieZhuangBtn", equip);
    auto* zhuangBei = nodes.find<engine::ui::Button>("ZhuangBeiBtn", equip);
    engine::Node* values = nodes.find("NodeValue", equip);
    m_valueTxt[0] = nodes.find<engine::ui::TextBase>("HpTxt", values);
    m_atkTitle = nodes.find<engine::ui::TextBase>("Atk", values);
    m_valueTxt[1] = nodes.find<engine::ui::TextBase>("AtkTxt", values);
    m_valueTxt[2] = nodes.find<engine::ui::TextBase>("PdTxt", values);
    m_valueTxt[3] = nodes.find<engine::ui::TextBase>("MdTxt", values);
    m_valueTxt[4] = nodes.find<engine::ui::TextBase>("CpTxt", values);
    m_valueTxt[5] = nodes.find<engine::ui::TextBase>("CdTxt", values);
    m_valueTxt[6] = nodes.find<engine::ui::TextBase>("SbTxt", values);
    m_highlight = nodes.find("sp_c_highlight", equip);
    for (int i = 0; i < kSlots; ++i) {
        const std::string n = std::to_string(i + 1);
        m_slotBtn[i] = nodes.find<engine::ui::Button>("btn_" + n, nodes.find("NodeBtn", equip));
        m_slotFrame[i] = nodes.find<engine::Sprite>("sp_frame_" + n, nodes.find("NodeFrame", equip));
        m_slotCanFlag[i] = nodes.find("sp_canflag_" + n, nodes.find("NodeCanFlag", equip));
        m_slotIcon[i] = nodes.find<engine::Sprite>("sp_icon_" + n, nodes.find("NodeIcon", equip));
        m_slotArrow[i] = nodes.find("sp_arrow_" + n, nodes.find("NodeArrow", equip));
        m_slotLvBg[i] = nodes.find("sp_lv_bg_" + n, nodes.find("NodeLvBg", equip));
        m_slotLv[i] = nodes.find<engine::ui::TextBase>("lbl_lv_" + n, nodes.find("NodeLv", equip));
    }
    engine::Node* topPanel = nodes.find("TopPanel");
    engine::Node* labelNode = nodes.find("NodeLabel", topPanel);
    auto* btnReturn = nodes.find<engine::ui::Button>("Bt_Return", topPanel);
    m_descPanel = nodes.find<engine::ui::Layout>("DescPanel");
    m_imgDesc = nodes.find<engine::ui::ImageView>("img_desc", m_descPanel);
    m_lblDesc = nodes.find<engine::ui::TextBase>("lbl_desc", m_imgDesc);
    m_equipPanel = nodes.find<engine::ui::Layout>("EquipPanel");
    m_nodeList = nodes.find("NodeList", m_equipPanel);
    auto* btnCloseEquip = nodes.find<engine::ui::Button>("btn_close", m_equipPanel);
    m_titleIcon = nodes.find<engine::Sprite>("sp_title_icon", m_equipPanel);
    m_titleTxt = nodes.find<engine::ui::TextBase>("txt_title", m_equipPanel);
    // From here on the nodes are used without null checks. The layout is attached after this
    // point, so an incomplete one never becomes a child of the menu.
    if (!nodes.complete()) return false;
    addChild(m_root);

    // The particles and the upgrade effect are decoration: if they can't be created the menu still
    // works, and later uses test the pointers. The fragment bar and skill rows below are used
    // unchecked by RefreshCardUi, so a missing one fails init.
    if ((m_rareParticles = engine::ParticleSystem::create("particle/rare_particle.plist")))
        particleNode->addChild(m_rareParticles);
    m_upgradeEffect = SkeletonManager::getInstance()->createAnimation("spine/ui/cl_upgrade.json", "spine/ui/cl.atlas");
    if (m_upgradeEffect) upgradeNode->addChild(m_upgradeEffect);
    m_fragBar = QMCardListFragBar::create(2);
    if (!m_fragBar) return false;
    fragNode->addChild(m_fragBar);
    for (int i = 0; i < 3; ++i) {
        m_skillRows[i] = QMCardHouseSkillNode::create();
        if (!m_skillRows[i]) return false;
        skillNodes[i]->addChild(m_skillRows[i]);
    }
    if (auto* coins = QMTopLabelNode::create(TopLabelNodeType_Coin, false)) labelNode->addChild(coins);

    m_leftBt->addClickEventListener([this](engine::Ref*) { onClickLeft(); });
    m_rightBt->addClickEventListener([this](engine::Ref*) { onClickRight(); });
    m_btnTabBase->addClickEventListener([this](engine::Ref*) { onClickBasePanel(); });
    m_btnTabEquip->addClickEventListener([this](engine::Ref*) { onClickEquipmentPanel(); });
    btnInfo->addClickEventListener([this](engine::Ref*) { onClickInfo(); });
    m_lvUpBt->addClickEventListener([this](engine::Ref*) { onClickLvUp(); });
    m_starUpBt->addClickEventListener([this](engine::Ref*) { onClickStarUp(); });
    xieZhuang->addClickEventListener([this](engine::Ref*) { onClickXieZhuang(); });
    zhuangBei->addClickEventListener([this](engine::Ref*) { onClickZhuangbei(); });
    for (int i = 0; i < kSlots; ++i) {
        // The tag carries the slot number, counted from 1 as in EquipType, and one handler serves
        // all slot buttons by reading it back from the sender.
        m_slotBtn[i]->setTag(i + 1);
        m_slotBtn[i]->addClickEventListener(
            [this](engine::Ref* sender) { onClickEquip(static_cast<engine::Node*>(sender)->getTag()); });
        m_slotCanFlag[i]->runAction(pulse());
        m_slotArrow[i]->runAction(pulse());
    }
    btnReturn->addClickEventListener([this](engine::Ref*) { onBtnReturnClick(); });
    btnCloseEquip->addClickEventListener([this](engine::Ref*) { onClickBtnCloseEquip(); });
    m_highlight->setVisible(false);
    m_descPanel->setVisible(false);
    m_descPanel->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::ENDED) onTouchDescPanel();
    });
    // Lets the description text inside the picture fade together with it when onClickInfo and
    // onTouchDescPanel animate the picture's opacity.
    m_imgDesc->setCascadeOpacityEnabled(true);
    m_equipPanel->setVisible(false);
    m_equipPanel->setPosition(kListHidden);

    m_starUpDialog = QMCardHouseStarUpSuccessDialog::create();
    if (!m_starUpDialog) return false;
    // Both dialogs are kept as children for the menu's lifetime, above the layout at order 10.
    // Equipment details go on top at 20 and the enhance menu at 30.
    addChild(m_starUpDialog, 10);
    m_getEquipDialog = engine::makeAutoreleased<QMCardHouseGetEquipmentDialog>();
    if (!m_getEquipDialog) return false;
    addChild(m_getEquipDialog, 10);
    SwitchPanel(1);
    return true;
}

// Registers the reply handlers. The replies for changing, auto-equipping and enhancing a piece
// share onReqEquipChanged, as each can alter the worn items and the hero's totals.
void QMCardHouseInfoMenu::onStaticEnter() {
    auto* hub = ObserverCenter::getInstance();
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqHeroLevelUp, pb::OnReqHeroLevelUp, 0);
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqHeroStarUp, pb::OnReqHeroStarUp, 0);
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqHeroSkillLevelUp, pb::OnReqHeroSkillLevelUp, 0);
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqEquipChanged, pb::OnReqChangeEquip, 0);
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqEquipChanged, pb::OnReqAutoEquip, 0);
    hub->addServerObserver(this, &QMCardHouseInfoMenu::onReqEquipChanged, pb::OnReqEnhanceEquip, 0);
}

void QMCardHouseInfoMenu::onStaticExit() {
    auto* hub = ObserverCenter::getInstance();
    // This list must name the same ids as onStaticEnter; an id left out would keep an observer
    // registered for a menu that has left the stage.
    for (int id : {pb::OnReqHeroLevelUp, pb::OnReqHeroStarUp, pb::OnReqHeroSkillLevelUp, pb::OnReqChangeEquip,
                   pb::OnReqAutoEquip, pb::OnReqEnhanceEquip})
        hub->removeServerObserver(this, id);
}

// Reopening starts on the base tab, whichever tab was shown last, and SwitchPanel also closes an
// equipment list left open.
float QMCardHouseInfoMenu::onOpen() {
    SwitchPanel(1);
    return 0.0f;
}

// Lets callers that already hold the hero's values pass them on; null means they are looked up for
// the current m_heroId.
QMHeroValue QMCardHouseInfoMenu::valueOr(const QMHeroValue* value) const {
    return value ? *value : PlayerNetData::getInstance()->getHeroValue(m_heroId);
}

void QMCardHouseInfoMenu::SetInfo(int heroId) {
    m_heroId = heroId;
    refreshAll();
}

// The values are fetched once and shared by the parts that show them, so both tabs are drawn from
// the same numbers.
void QMCardHouseInfoMenu::refreshAll() {
    const QMHeroValue value = valueOr(nullptr);
    RefreshArt();
    RefreshHeroStaticUI(&value);
    RefreshCardUi(&value);
    RefreshCardValueUi(&value);
    RefreshEquipmentUi(&value);
    RefreshRedPoint();
}

void QMCardHouseInfoMenu::RefreshArt() {
    // Emptying the node first drops the previous hero's picture. If the new file can't be loaded,
    // the area stays empty and m_artSprite is null.
    m_nodeArt->removeAllChildren();
    m_artSprite = engine::Sprite::create("pic/artistic/art_" + std::to_string(m_heroId) + ".jpg");
    if (m_artSprite) m_nodeArt->addChild(m_artSprite);
    if (m_roleSkeleton) m_roleSkeleton->removeFromParent();
    // Cleared before the early returns below, so a hero without a table row or skeleton doesn't
    // leave a pointer to the removed one.
    m_roleSkeleton = nullptr;
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    if (!row) return;
    m_roleSkeleton = SkeletonManager::getInstance()->createRoleAnimation(row->roleAniId);
    if (!m_roleSkeleton) return;
    m_roleSkeleton->setAnimation(0, "idle", true);
    m_nodeHero->addChild(m_roleSkeleton);
}

// Draws what depends on the hero's table row alone, which is why the values passed in are not used
// and the reply handlers don't call it.
void QMCardHouseInfoMenu::RefreshHeroStaticUI(const QMHeroValue*) {
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    if (!row) return;
    if (const RarityLook* look = rarityLook(row->rare)) {
        m_spRare->setSpriteFrame(QMHeroLook::rarityBadge(row->rare));
        m_spRareLight->setSpriteFrame(look->light);
        if (m_rareParticles) {
            m_rareParticles->setStartColor(look->particles);
            // The particles keep their hue and fade to half opacity by the end of their life.
            engine::Color4F end = look->particles;
            end.a = 0.5f;
            m_rareParticles->setEndColor(end);
        }
        m_spFragFrame->setSpriteFrame(look->fragFrame);
        m_spPlatform->setSpriteFrame(look->platform);
    }
    if (const char* atkType = QMHeroLook::attackTypeIcon(row->atkType)) {
        m_spAtkType->setSpriteFrame(atkType);
        m_atkTitle->setString(row->atkType == 1 ? "物理攻击：" : "魔法攻击：");
    }
    if (const char* range = QMHeroLook::rangeIcon(row->atkRange)) m_spRange->setSpriteFrame(range);
    m_lblName->setString(row->name);
    m_lblHeroName->setString(row->name);
    // The level sits 3 units behind the name, so the name has to be set first for its width to be
    // current: a name at x 100 that is 60 wide puts the level at 163.
    m_lblLv->setPositionX(m_lblName->getPositionX() + m_lblName->getContentSize().width + 3);
    m_lblDesc->setString(row->desc);
}

// Puts the coin 6 units left of a centred cost text. A cost at x 200 that is 40 wide gives 200 -
// 20 - 6 = 174. Call it after setting the text, because the width follows the digits.
void QMCardHouseInfoMenu::placeCoin(engine::Node* coin, engine::ui::TextBase* cost) {
    coin->setPositionX(cost->getPositionX() - cost->getContentSize().width / 2 - 6);
}

// Redraws what level, stars, gold and fragments decide, and tells the server when a new hero has
// been looked at. Without a hero record or table row it returns at once and leaves the page,
// arrows included, unchanged.
void QMCardHouseInfoMenu::RefreshCardUi(const QMHeroValue*) {
    PlayerNetData* player = PlayerNetData::getInstance();
    const auto* hero = player->getHero(m_heroId);
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    if (!hero || !row) return;
    auto* data = QMDataManager::getInstance();
    m_spFragIcon->setTexture("pic/icon/fragIcon_" + std::to_string(m_heroId) + ".png");
    m_lblLv->setString(format("%d级", hero->level()));
    // The stars are rebuilt from nothing on each refresh and stacked upwards: three stars stand at
    // y 0, 23 and 46.
    m_starNode->removeAllChildren();
    for (int i = 0; i < hero->star(); ++i) {
        auto* star = engine::Sprite::createWithSpriteFrameName("ci_info_star.png");
        if (!star) break;
        star->setPosition(engine::Vec2(0, 23.0f * i));
        m_starNode->addChild(star);
    }
    // Opening the page counts as having seen the hero. The request goes out on each refresh for
    // which the local record still carries the new mark.
    if (hero->isnew()) {
        auto body = std::make_unique<pb::ReqClearHeroNewData>();
        body->set_heroid(m_heroId);
        HttpTool::getInstance()->send(pb::ReqClearHeroNew, std::move(body), false);
    }

    const int64_t gold = player->getCurrency(CURRENCY_GOLD);
    // There are three cases: at the maximum level the cost is hidden and the button disabled; at
    // or above the player's level the cost stays visible but the button is disabled; below it the
    // button works. A level 10 hero of a level 10 player is in the second case.
    if (hero->level() < data->m_GameConfig->getInt32("HeroMaxLevel")) {
        const int cost = data->m_HeroLevelEnhanceCfg->getLevelUpCost(row->rare, hero->level());
        m_lblLvCoinCost->setString(VornTools::numToStringForTTF(cost));
        m_spLvCoin->setVisible(true);
        m_lblLvCoinCost->setVisible(true);
        placeCoin(m_spLvCoin, m_lblLvCoinCost);
        m_lvUpTxt->setString("升级");
        // Without base info the player counts as level 0, so the button ends up disabled.
        const int playerLevel = player->m_BaseInfo ? player->m_BaseInfo->level() : 0;
        if (hero->level() < playerLevel) {
            m_lvUpBt->setEnabled(true);
            // Too little gold hides only the red dot. The button stays enabled, and
            // onReqHeroLevelUp shows a toast when the server refuses.
            m_canLevelUp = gold >= cost;
            m_spLvRp->setVisible(m_canLevelUp);
        } else {
            m_lvUpBt->setEnabled(false);
            m_canLevelUp = false;
            m_spLvRp->setVisible(false);
        }
    } else {
        m_lvUpBt->setEnabled(false);
        m_canLevelUp = false;
        m_spLvCoin->setVisible(false);
        m_lblLvCoinCost->setVisible(false);
        m_spLvRp->setVisible(false);
        m_lvUpTxt->setString("已满级");
    }

    // Six stars is the limit. Below it the button stays enabled whatever the player owns, and
    // missing gold or fragments are reported by the reply.
    if (hero->star() < 6) {
        m_spStarCoin->setVisible(true);
        m_lblStarCoinCost->setVisible(true);
        m_starUpBt->setEnabled(true);
        m_starUpTxt->setString("升星");
        const int cost = data->m_GameConfig->getStarUpCoinCost(hero->star());
        m_lblStarCoinCost->setString(VornTools::numToStringForTTF(cost));
        placeCoin(m_spStarCoin, m_lblStarCoinCost);
        // The red dot needs both prices met: with enough gold but one fragment too few it stays
        // hidden.
        m_canStarUp = gold >= cost && player->getFrag(m_heroId) >= data->m_GameConfig->getStarUpFragCost(hero->star());
        m_spStarRp->setVisible(m_canStarUp);
    } else {
        m_spStarCoin->setVisible(false);
        m_lblStarCoinCost->setVisible(false);
        m_spStarRp->setVisible(false);
        m_canStarUp = false;
        m_starUpBt->setEnabled(false);
        m_starUpTxt->setString("已满星");
    }

    m_fragBar->setHeroId(m_heroId);
    // There are three rows whatever the hero has; a row beyond the hero's skills gets id 0, so
    // with two skills the third row receives 0.
    for (int i = 0; i < 3; ++i)
        m_skillRows[i]->SetInfo(m_heroId, i < static_cast<int>(row->skills.size()) ? row->skills[i] : 0, i);
    RefreshArrow();
}

// Shows the totals of hero and equipment together and remembers them in the m_old fields.
// onReqHeroStarUp reads those as the values from before the star-up, so this must not run ahead of
// it.
void QMCardHouseInfoMenu::RefreshCardValueUi(const QMHeroValue* given) {
    const QMHeroValue value = valueOr(given);
    m_oldPower = value.power;
    const std::string power = std::to_string(value.power);
    m_lblCe->setString(power);
    // Moves the caption left by 18 units per digit and 2 more, taking the digits as equally wide:
    // a five-digit power puts it 92 units left of the number's position.
    m_spTxtCe->setPositionX(m_lblCe->getPositionX() - 18.0f * static_cast<float>(power.size()) - 2);
    m_oldHp = value.hp + value.equipHp;
    m_oldAtk = value.attack + value.equipAttack;
    m_oldArmor = value.armor + value.equipArmor;
    m_oldMagicResist = value.magicResist + value.equipMagicResist;
    // The rates are fractions; the cast drops the decimals instead of rounding, so 0.128 is shown
    // as 12%.
    m_oldCrit = static_cast<int>((value.critRate + value.equipCritRate) * 100);
    m_oldDodge = static_cast<int>((value.dodge + value.equipDodge) * 100);
    m_lblHp->setString(std::to_string(m_oldHp));
    m_lblAtk->setString(std::to_string(m_oldAtk));
    m_lblPb->setString(std::to_string(m_oldArmor));
    m_lblMd->setString(std::to_string(m_oldMagicResist));
    m_lblCrit->setString(format("%d%%", m_oldCrit));
    m_lblDodge->setString(format("%d%%", m_oldDodge));
}

// Each slot is followed from the hero's slot map to a piece id, from there to the player's piece
// and on to its table row. A gap anywhere on that path draws the slot as empty. Both branches set
// the same nodes, since they are reused when another hero is shown.
void QMCardHouseInfoMenu::RefreshEquipmentUi(const QMHeroValue* given) {
    const QMHeroValue value = valueOr(given);
    PlayerNetData* player = PlayerNetData::getInstance();
    PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    const auto* hero = player->getHero(m_heroId);
    const Hero_Info* row = QMDataManager::getInstance()->m_HeroInfo->getInfoById(m_heroId);
    for (int i = 0; i < kSlots; ++i) {
        const int slot = i + 1;
        std::string uid;
        if (hero) {
            auto it = hero->equips().find(slot);
            if (it != hero->equips().end()) uid = it->second;
        }
        // An entry with an empty id is treated like no entry at all.
        const auto* equip = uid.empty() ? nullptr : player->getEquip(uid);
        const Equipment_Info* equipRow =
            equip ? QMDataManager::getInstance()->m_EquipmentInfo->getInfoById(equip->equipid()) : nullptr;
        if (equip && equipRow) {
            m_slotIcon[i]->setVisible(true);
            m_slotLvBg[i]->setVisible(true);
            m_slotLv[i]->setVisible(true);
            m_slotCanFlag[i]->setVisible(false);
            m_slotLv[i]->setString(format("+%d", equip->level()));
            m_slotFrame[i]->setSpriteFrame("c_e_" + std::to_string(equipRow->rare) + ".png");
            // Filled and empty slots share one sprite but use pictures of different scale, so each
            // branch has to set the scale again.
            m_slotFrame[i]->setScale(0.7f);
            m_slotIcon[i]->setTexture(QMHeroLook::iconPicture(equipRow->id));
            m_slotArrow[i]->setVisible(helper->equipCanEnhance(equip));
        } else {
            m_slotArrow[i]->setVisible(false);
            m_slotIcon[i]->setVisible(false);
            m_slotLvBg[i]->setVisible(false);
            m_slotLv[i]->setVisible(false);
            // An empty slot pulses its flag when the player has a usable piece of this kind for
            // the hero's attack type.
            m_slotCanFlag[i]->setVisible(row &&
                                         helper->hasUsableEquipByType(static_cast<EquipType>(slot), row->atkType));
            m_slotFrame[i]->setSpriteFrame(emptySlotFrame(slot));
            m_slotFrame[i]->setScale(1.0f);
        }
    }
    // These lines show the equipment's share alone, while the base tab shows the sums. The rates
    // also keep one decimal here: 0.128 reads 12.8%.
    m_valueTxt[0]->setString(std::to_string(value.equipHp));
    m_valueTxt[1]->setString(std::to_string(value.equipAttack));
    m_valueTxt[2]->setString(std::to_string(value.equipArmor));
    m_valueTxt[3]->setString(std::to_string(value.equipMagicResist));
    m_valueTxt[4]->setString(formatPercent(value.equipCritRate));
    m_valueTxt[5]->setString(formatPercent(value.equipCritDamage));
    m_valueTxt[6]->setString(formatPercent(value.equipDodge));
}

// Sets the dots on the two tabs. They depend on the player's possessions as well as the hero, so
// each successful reply handler refreshes them again.
void QMCardHouseInfoMenu::RefreshRedPoint() {
    PlayerNetDataHelper* helper = PlayerNetDataHelper::getInstance();
    m_spBaseRp->setVisible(helper->heroCanSkillLevelUp(m_heroId));
    m_spEquipRp->setVisible(helper->heroShowEquipRedPoint(m_heroId));
}

namespace {

// The hero list under the menu and the index of the hero in its list; null when the menu is elsewhere.
QMCardListScene* heroList(int heroId, int& index) {
    auto* list = dynamic_cast<QMCardListScene*>(engine::Director::getInstance()->getRunningScene());
    // Stays -1 when the hero isn't in the list, which callers must tell apart from a null list.
    index = -1;
    if (!list) return nullptr;
    const auto& all = list->getAllHeroes();
    auto it = std::find(all.begin(), all.end(), heroId);
    if (it != all.end()) index = static_cast<int>(it - all.begin());
    return list;
}

} // namespace

void QMCardHouseInfoMenu::RefreshArrow() {
    int i = -1;
    QMCardListScene* list = heroList(m_heroId, i);
    if (!list) return;
    // The first hero has no left neighbour. Otherwise the right arrow disappears at the last owned
    // hero: with four owned, index 3 hides it.
    if (i == 0) {
        m_leftBt->setVisible(false);
        m_rightBt->setVisible(true);
    } else {
        m_leftBt->setVisible(true);
        m_rightBt->setVisible(i != list->getOwnedCount() - 1);
    }
}

void QMCardHouseInfoMenu::onClickLeft() {
    int i = -1;
    QMCardListScene* list = heroList(m_heroId, i);
    // An index of 0 or -1 has no hero to the left, so this also keeps the access below in range.
    if (!list || i <= 0) return;
    SetInfo(list->getAllHeroes()[i - 1]);
}

void QMCardHouseInfoMenu::onClickRight() {
    int i = -1;
    QMCardListScene* list = heroList(m_heroId, i);
    if (!list || list->getOwnedCount() <= 0) return;
    // The arrows never leave the owned heroes at the head of the list.
    const int next = std::min(i + 1, list->getOwnedCount() - 1);
    // With four owned heroes, index 3 gives min(4, 3) = 3 and redraws the same hero, while a hero
    // missing from the list, index -1, leads to entry 0. This test covers an owned count larger
    // than the list itself.
    if (next < 0 || next >= static_cast<int>(list->getAllHeroes().size())) return;
    SetInfo(list->getAllHeroes()[next]);
}

// Closes the equipment list in each case, then switches only if the asked panel isn't the current
// one. The active tab's button is disabled, so it can't be pressed again.
void QMCardHouseInfoMenu::SwitchPanel(int panel) {
    closeEquipList(true);
    if (panel == 1 && m_panel != 1) {
        m_panel = 1;
        m_basePanel->setVisible(true);
        m_equipmentPanel->setVisible(false);
        m_btnTabBase->setEnabled(false);
        m_btnTabEquip->setEnabled(true);
    } else if (panel == 2 && m_panel != 2) {
        m_panel = 2;
        m_basePanel->setVisible(false);
        m_equipmentPanel->setVisible(true);
        m_btnTabBase->setEnabled(true);
        m_btnTabEquip->setEnabled(false);
    }
}

void QMCardHouseInfoMenu::onClickInfo() {
    m_descPanel->setVisible(true);
    m_descPanel->setTouchEnabled(true);
    // A fade-out still running from the last close ends by hiding the panel, so it has to be
    // stopped before the text is shown again. The lines below then reset the start of the growing
    // animation, whatever state the picture was left in.
    m_imgDesc->stopAllActions();
    m_imgDesc->setPosition(engine::Vec2(80, 590));
    m_imgDesc->setScale(0.15f);
    m_imgDesc->setOpacity(0);
    m_imgDesc->setTouchEnabled(true);
    m_imgDesc->runAction(engine::Spawn::create(engine::FadeIn::create(0.33f),
                                               engine::EaseBackOut::create(engine::ScaleTo::create(0.33f, 1.0f))));
}

void QMCardHouseInfoMenu::onTouchDescPanel() {
    // Touches are switched off first, so a second tap can't restart the fade. The picture is then
    // snapped to full size and opacity, in case the tap came while it was still growing.
    m_descPanel->setTouchEnabled(false);
    m_imgDesc->stopAllActions();
    m_imgDesc->setScale(1.0f);
    m_imgDesc->setOpacity(255);
    m_imgDesc->setTouchEnabled(false);
    // The panel is hidden by the callback at the end, because hiding it now would cut the fade
    // off.
    m_imgDesc->runAction(engine::Sequence::create(
        engine::FadeOut::create(0.33f), engine::CallFunc::create([this] { m_descPanel->setVisible(false); })));
}

// Asks for one level. The page changes when onReqHeroLevelUp gets the answer, and refusals are
// reported there too.
void QMCardHouseInfoMenu::onClickLvUp() {
    auto body = std::make_unique<pb::ReqHeroLevelUpData>();
    body->set_heroid(m_heroId);
    body->set_count(1);
    HttpTool::getInstance()->send(pb::ReqHeroLevelUp, std::move(body), true);
}

// Only the hero is sent; gold and fragments are judged by the server, whose answer goes to
// onReqHeroStarUp.
void QMCardHouseInfoMenu::onClickStarUp() {
    auto body = std::make_unique<pb::ReqHeroStarUpData>();
    body->set_heroid(m_heroId);
    HttpTool::getInstance()->send(pb::ReqHeroStarUp, std::move(body), true);
}

void QMCardHouseInfoMenu::onClickZhuangbei() {
    auto body = std::make_unique<pb::ReqAutoEquipData>();
    body->set_heroid(m_heroId);
    // Type 1 here and type 2 in onClickXieZhuang are the sole difference between the two requests.
    // Both are answered through onReqEquipChanged.
    body->set_type(1);
    HttpTool::getInstance()->send(pb::ReqAutoEquip, std::move(body), true);
}

void QMCardHouseInfoMenu::onClickXieZhuang() {
    auto body = std::make_unique<pb::ReqAutoEquipData>();
    body->set_heroid(m_heroId);
    body->set_type(2);
    HttpTool::getInstance()->send(pb::ReqAutoEquip, std::move(body), true);
}

// Expects a world position and converts it into the menu's own space, since the dialog becomes the
// menu's child.
void QMCardHouseInfoMenu::addInfoDialog(const std::string& uid, const engine::Vec2& where) {
    QMEquipInfoDialog* dialog = QMEquipInfoDialog::create(uid, 1);
    if (!dialog) return;
    dialog->setHeroId(m_heroId);
    // The id is captured by value, because the button is pressed after this call has returned and
    // the caller's string may be gone.
    dialog->setBtnEnhanceClickCallback([this, uid] { openEnhance(uid); });
    dialog->setPosition(convertToNodeSpace(where));
    addChild(dialog, 20);
}

// Handles the list first and then the piece being worn. A closed list slides in, another slot
// swaps the lists with an animation, and the same slot again just refills the list. If something
// is worn in the slot, its details open beside the button.
void QMCardHouseInfoMenu::onClickEquip(int slot) {
    if (slot < 1 || slot > kSlots) return;
    if (!m_equipListOpen) {
        openEquipList(static_cast<EquipType>(slot));
    } else if (slot != m_listSlot) {
        switchEquipList(static_cast<EquipType>(slot));
    } else {
        openEquipList(static_cast<EquipType>(slot));
    }
    const auto* hero = PlayerNetData::getInstance()->getHero(m_heroId);
    if (!hero) return;
    auto it = hero->equips().find(slot);
    // An empty slot ends here with the list open and no details dialog.
    if (it == hero->equips().end() || it->second.empty()) return;
    const engine::Vec2 at = m_slotBtn[slot - 1]->convertToWorldSpace(engine::Vec2(0, 0));
    addInfoDialog(it->second, engine::Vec2(at.x + 90, at.y));
}

void QMCardHouseInfoMenu::setListTitle(EquipType slot) {
    if (const char* frame = emptySlotFrame(slot)) m_titleIcon->setSpriteFrame(frame);
    m_titleTxt->setString(slotTitle(slot));
}

// The slot counts from 1 and is used as an index after subtracting 1, so callers must pass a valid
// slot; onClickEquip checks the range.
void QMCardHouseInfoMenu::moveHighlight(EquipType slot) {
    const engine::Vec2 frame = m_slotFrame[slot - 1]->getPosition();
    m_highlight->setPosition(engine::Vec2(frame.x + kHighlightOffset.x, frame.y + kHighlightOffset.y));
}

void QMCardHouseInfoMenu::openEquipList(EquipType slot) {
    // The list is created on first use and kept for later openings. If that fails nothing is
    // marked as open, so the next click tries again.
    if (!m_equipList) {
        m_equipList = QMEquipListLayer::create();
        if (!m_equipList) return;
        m_nodeList->addChild(m_equipList);
        m_equipList->setIconClickCallback([this](QMEquipIconNode* icon) { onClickEquipListIcon(icon); });
    }
    if (!m_equipListOpen) {
        m_equipPanel->setVisible(true);
        m_highlight->setVisible(true);
        m_equipListOpen = true;
        slideListIn(slot);
    } else {
        // The panel is already in place, so only its contents are rebuilt for the slot.
        m_equipList->setMode1(m_heroId, slot);
    }
}

// Shared by opening and switching. m_listSlot is recorded here, and onClickEquip compares it with
// the next click to choose between refilling and switching.
void QMCardHouseInfoMenu::slideListIn(EquipType slot) {
    moveHighlight(slot);
    m_listSlot = slot;
    setListTitle(slot);
    // A closing slide may still be running, and its last step hides the panel. Stopping it keeps
    // the reopened list from vanishing.
    m_equipPanel->stopAllActions();
    m_equipPanel->setPosition(kListHidden);
    m_equipPanel->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(kListSlide, engine::Vec2(0, 0))));
    m_equipList->setMode1(m_heroId, slot);
}

void QMCardHouseInfoMenu::switchEquipList(EquipType slot) {
    if (!m_equipListOpen) return;
    // The old list slides away as a picture while the new one slides in.
    auto* snapshot = engine::RenderTexture::create(580, 720, engine::Texture2D::PixelFormat::RGBA8888, true);
    // The picture is optional: if it can't be created, the new list still slides in, just without
    // the old one leaving.
    if (snapshot) {
        // A 580x720 picture centred on (290, 360) covers x 0 to 580 and y 0 to 720, where the open
        // panel stands.
        snapshot->setPosition(engine::Vec2(290, 360));
        m_mainPanel->addChild(snapshot);
        // The panel has to be drawn into the picture before slideListIn moves and refills it, or
        // the picture would show the new list.
        snapshot->begin();
        if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
            m_equipPanel->visit(renderer, engine::AffineTransform::IDENTITY);
        snapshot->end();
        // The snapshot's picture takes the fade and tint of the node that moves it.
        snapshot->setCascadeOpacityEnabled(true);
        snapshot->setCascadeColorEnabled(true);
        // The picture drifts 100 units left while fading and darkening, then removes itself, so no
        // pointer to it is kept.
        snapshot->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::MoveBy::create(kListSlide, engine::Vec2(-100, 0)),
                                  engine::FadeOut::create(kListSlide), engine::TintTo::create(kListSlide, 0, 0, 0)),
            engine::RemoveSelf::create()));
    }
    slideListIn(slot);
}

void QMCardHouseInfoMenu::closeEquipList(bool animated) {
    // Returning early when nothing is open lets SwitchPanel and onBtnReturnClick call this without
    // checking first.
    if (!m_equipListOpen) return;
    m_equipPanel->stopAllActions();
    if (animated) {
        m_equipPanel->runAction(
            engine::Sequence::create(engine::MoveTo::create(kListClose, kListHidden),
                                     engine::CallFunc::create([this] { m_equipPanel->setVisible(false); })));
    } else {
        m_equipPanel->setPosition(kListHidden);
        m_equipPanel->setVisible(false);
    }
    // Cleared at once, even while the panel is still sliding out, so a click during the slide
    // opens the list anew.
    m_equipListOpen = false;
    m_highlight->setVisible(false);
}

void QMCardHouseInfoMenu::onBtnReturnClick() {
    // Closes without the slide, since the whole menu is closing and the panel should already be
    // back in its hidden place at the next opening.
    closeEquipList(false);
    close();
}

// The dialog is placed relative to the clicked icon, 45 units right and 50 down, in world
// coordinates as addInfoDialog expects.
void QMCardHouseInfoMenu::onClickEquipListIcon(QMEquipIconNode* icon) {
    const engine::Vec2 at = icon->convertToWorldSpace(engine::Vec2(0, 0));
    addInfoDialog(icon->getUID(), engine::Vec2(at.x + 45, at.y - 50));
}

// Opens the enhance menu for one piece above the other dialogs. The blur is given m_root, the
// layout, and not this menu, whose child the new menu is. This page stays underneath and follows a
// successful enhancement through onReqEquipChanged.
void QMCardHouseInfoMenu::openEnhance(const std::string& uid) {
    QMEquipEnhanceMenu* menu = QMEquipEnhanceMenu::create();
    if (!menu) return;
    addChild(menu, 30);
    menu->enableBlur(m_root, 2);
    menu->enableCloseToRemove();
    menu->open();
    menu->setEnhanceUID(uid);
}

void QMCardHouseInfoMenu::onReqHeroLevelUp(const QMHttpResponse& response) {
    // Here 103 means too little gold, whereas the star-up and skill replies use 102 for that, so
    // the codes can't be shared between the handlers.
    if (response.rstCode == 103) QMSharedInterface::getInstance()->addToast("金币不足。");
    if (response.rstCode != 0) return;
    playSound(151002);
    if (m_upgradeEffect) m_upgradeEffect->setAnimation(0, "cl_upgrade", false);
    // The values are fetched after the success check and so include the new level, provided the
    // player data was updated before this handler was called.
    const QMHeroValue value = valueOr(nullptr);
    RefreshCardUi(&value);
    RefreshCardValueUi(&value);
    RefreshRedPoint();
}

void QMCardHouseInfoMenu::onReqHeroStarUp(const QMHttpResponse& response) {
    if (response.rstCode == 102) QMSharedInterface::getInstance()->addToast("金币不足。");
    if (response.rstCode == 103) QMSharedInterface::getInstance()->addToast("碎片不足。");
    if (response.rstCode != 0) return;
    playSound(151003);
    // The dialog gets the m_old values before RefreshCardValueUi below overwrites them. With the
    // order reversed it would be handed the new numbers as the old ones.
    m_starUpDialog->SetInfo(m_heroId, m_oldPower, m_oldHp, m_oldAtk, m_oldArmor, m_oldMagicResist);
    m_starUpDialog->open();
    const QMHeroValue value = valueOr(nullptr);
    RefreshCardUi(&value);
    RefreshCardValueUi(&value);
    RefreshRedPoint();
}

void QMCardHouseInfoMenu::onReqHeroSkillLevelUp(const QMHttpResponse& response) {
    if (response.rstCode == 102) QMSharedInterface::getInstance()->addToast("金币不足。");
    if (response.rstCode != 0) return;
    if (const auto* reply = response.body<pb::OnReqHeroSkillLevelUpData>()) {
        // The reply counts skills from 1, so skill 1 animates row 0. An index outside the three
        // rows skips the animation, and the refresh still runs.
        const int row = reply->skillidx() - 1;
        if (row >= 0 && row < 3) m_skillRows[row]->playLevelUpAni();
    }
    playSound(151006);
    const QMHeroValue value = valueOr(nullptr);
    RefreshCardUi(&value);
    RefreshRedPoint();
}

// Other result codes leave the page as it is, without a toast. On success the slots, totals and
// dots are redrawn, and RefreshCardUi follows the gold, which decides the level and star dots.
void QMCardHouseInfoMenu::onReqEquipChanged(const QMHttpResponse& response) {
    if (response.rstCode != 0) return;
    const QMHeroValue value = valueOr(nullptr);
    RefreshCardUi(&value);
    RefreshCardValueUi(&value);
    RefreshEquipmentUi(&value);
    RefreshRedPoint();
}
