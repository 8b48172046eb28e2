/*
 * Compares a hero's five values before and after a star up, one row each. SetInfo writes the old
 * numbers and remembers the hero; onOpen reads the new ones from the player's current data.
 * SetInfo must therefore come before opening, and the star up must already be stored by then, or
 * both columns show the same state.
 */
#include "Classes/Screens/Hero/QMCardHouseStarUpSuccessDialog.h"

#include "Classes/Data/Value/QMHeroValue.h"
#include "Classes/Foundation/Tools/SkeletonManager.h"
#include "Classes/Foundation/UI/LayoutNodes.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBase.h"

#include <string>

namespace {
// The order is shared with the value arrays in SetInfo and onOpen: index 2 is AtkNode here and
// attack in both arrays. Reordering one means reordering all three.
const char* const kRowNodes[QMCardHouseStarUpSuccessDialog::kRows] = {"ZdlNode", "HpNode", "AtkNode", "PdNode",
                                                                      "MdNode"};
}

QMCardHouseStarUpSuccessDialog* QMCardHouseStarUpSuccessDialog::create() {
    return engine::makeAutoreleased<QMCardHouseStarUpSuccessDialog>();
}

bool QMCardHouseStarUpSuccessDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    LayoutNodes nodes(root, kLayoutFile);
    for (int i = 0; i < kRows; ++i) {
        // Src and Des occur in every row, so they are searched inside their own row node.
        engine::Node* row = nodes.find(kRowNodes[i]);
        m_src[i] = nodes.find<engine::ui::TextBase>("Src", row);
        m_des[i] = nodes.find<engine::ui::TextBase>("Des", row);
    }
    auto* sure = nodes.find<engine::ui::Button>("SureBt");
    engine::Node* effectNode = nodes.find("EffectNode");
    if (!nodes.complete()) return false;
    addChild(root);
    sure->addClickEventListener([this](engine::Ref*) { onClickSure(); });
    m_effect = SkeletonManager::getInstance()->createAnimation("spine/ui/ui_effect.json", "spine/ui/ui_effect.atlas");
    // The effect is optional; without it the dialog still opens and shows its numbers.
    if (m_effect) effectNode->addChild(m_effect);
    return true;
}

void QMCardHouseStarUpSuccessDialog::SetInfo(int heroId, int power, int hitPoints, int attack, int armour,
                                             int magicResistance) {
    m_heroId = heroId;
    const int old[kRows] = {power, hitPoints, attack, armour, magicResistance};
    for (int i = 0; i < kRows; ++i) m_src[i]->setString(std::to_string(old[i]));
}

float QMCardHouseStarUpSuccessDialog::onOpen() {
    const QMHeroValue value = PlayerNetData::getInstance()->getHeroValue(m_heroId);
    // Equipment is added to all values but power: hp 1000 with equipHp 200 shows 1200. The old
    // values handed to SetInfo must be totals of the same kind to be comparable.
    const int now[kRows] = {value.power, value.hp + value.equipHp, value.attack + value.equipAttack,
                            value.armor + value.equipArmor, value.magicResist + value.equipMagicResist};
    for (int i = 0; i < kRows; ++i) m_des[i]->setString(std::to_string(now[i]));
    if (m_effect) {
        // Setting track 0 replaces the loop left from an earlier opening; jinjie_1 plays once,
        // then the queued jinjie_2 repeats.
        m_effect->setAnimation(0, "jinjie_1", false);
        m_effect->addAnimation(0, "jinjie_2", true, 0.0f);
    }
    return 0.0f;
}
