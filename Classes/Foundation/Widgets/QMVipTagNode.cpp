/*
 * Loads the badge layout and writes the level into its text node. The layout must hold both the
 * picture and the text, or init fails.
 */
#include "Classes/Foundation/Widgets/QMVipTagNode.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/ui/TextBase.h"

#include <string>

QMVipTagNode* QMVipTagNode::create() { return engine::makeAutoreleased<QMVipTagNode>(); }

bool QMVipTagNode::init() {
    if (!engine::Node::init()) return false;
    engine::Node* root = engine::LayoutReader::createNode(kLayoutFile);
    m_levelText = root ? root->getChildByName<engine::ui::TextBase>("lbl_level") : nullptr;
    if (!m_levelText || !root->getChildByName("sp_vip")) {
        engine::logError("VIP badge: %s needs \"sp_vip\" and \"lbl_level\"", kLayoutFile);
        return false;
    }
    addChild(root);
    return true;
}

// Uses m_levelText unchecked, so it may be called only after init has succeeded.
void QMVipTagNode::setLevel(int level) { m_levelText->setString(std::to_string(level)); }
