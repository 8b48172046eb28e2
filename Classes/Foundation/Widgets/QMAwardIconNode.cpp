/*
 * Adds the press-to-show detail panel to the shared icon. Both create forms pass through
 * initWithLayout; bindParts then supplies the nodes that refreshDetail writes to, so it has to
 * succeed before the first redraw. The panel has its own frame and picture pair, a name text from
 * the layout and a description built in code. Touch events on the button change nothing but the
 * panel's visibility.
 */
#include "Classes/Foundation/Widgets/QMAwardIconNode.h"

#include "Classes/Data/QMEquipmentInfo.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/Widgets/QMAwardIconLook.h"
#include "engine/ui/RichElementNewLine.h"
#include "engine/ui/RichElementText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Widget.h"

namespace {

constexpr float kDetailPortraitWidth = 70.0f;
constexpr const char* kFont = "fonts/heiti.ttf";
constexpr float kFontSize = 20;
constexpr engine::Color3B kPropNameColour{206, 229, 145};
constexpr engine::Color3B kPropValueColour{64, 255, 73};

} // namespace

QMAwardIconNode* QMAwardIconNode::create(int mainType, int subType, int count) {
    return create(Reward{mainType, subType, count});
}

QMAwardIconNode* QMAwardIconNode::create(const Reward& reward) {
    return engine::makeAutoreleased<QMAwardIconNode>(
        [&reward](QMAwardIconNode* node) { return node->initWithLayout(kLayoutFile, reward); });
}

// Needs m_root and m_iconNode already set, since the button is looked up under the icon and the
// other parts under the panel. The panel's pair is registered with the base, giving portraits
// there a width of 70 points.
bool QMAwardIconNode::bindParts() {
    m_detailNode = requirePart<engine::Node>(m_root, "NodeDetail");
    m_button = requirePart<engine::ui::Widget>(m_iconNode, "btn");
    if (!m_detailNode || !m_button || !addPicturePair(m_detailNode, kDetailPortraitWidth)) return false;
    m_nameText = requirePart<engine::ui::TextBase>(m_detailNode, "txt_name");
    if (!m_nameText) return false;
    // The layout's own anchor and position are saved here, before a refresh can move the name for
    // a portrait; refreshDetail restores them from these two fields.
    m_nameAnchor = m_nameText->getAnchorPoint();
    m_namePosition = m_nameText->getPosition();
    m_detailNode->setVisible(false);

    m_button->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        using engine::ui::TouchEventType;
        if (type == TouchEventType::BEGAN) m_detailNode->setVisible(true);
        // A touch can finish either way, so both events hide the panel; handling just one would
        // leave it open after the other.
        if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) m_detailNode->setVisible(false);
    });
    return true;
}

void QMAwardIconNode::refreshDetail(const QMAwardIconLook& look) {
    // Without this, each refresh would stack another text over the last one. The pointer is null
    // on the first call, and pointers from getDescription held across a refresh go stale.
    if (m_description) m_description->removeFromParentAndCleanup(true);
    m_description = engine::ui::RichText::create();
    m_description->ignoreContentAdaptWithSize(false);
    m_description->setContentSize(engine::Size(270, 50));
    // Anchored at the top left, the box hangs down from its position: top at 10 and height 50 put
    // its lower edge at -40.
    m_description->setAnchorPoint(engine::Vec2(0, 1));
    m_description->setPosition(engine::Vec2(-90, 10));
    m_detailNode->addChild(m_description);

    // An empty name keeps the previous text and, without a portrait, also its previous place, so
    // the two stay matched.
    if (!look.name.empty()) m_nameText->setString(look.name);
    if (look.portrait) {
        m_nameText->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_nameText->setPosition(engine::Vec2(-140, -30));
        // The taller box is raised to match: top at 40 and height 80 leave the lower edge at -40,
        // as for other items.
        m_description->setContentSize(engine::Size(270, 80));
        m_description->setPositionY(40);
    } else if (!look.name.empty()) {
        // A portrait moved the name under the picture; anything else names
        // itself where the layout puts it.
        m_nameText->setAnchorPoint(m_nameAnchor);
        m_nameText->setPosition(m_namePosition);
    }

    if (!look.description.empty()) {
        m_description->pushBackElement(
            engine::ui::RichElementText::create(1, engine::Color3B::WHITE, 255, look.description, kFont, kFontSize));
    }
    if (look.equipment) {
        // Each property adds a name, a value and a line break, so two properties make six elements
        // on two lines. With no properties the description stays blank.
        for (const EquipProperty& prop : look.equipment->properties) {
            m_description->pushBackElement(engine::ui::RichElementText::create(
                1, kPropNameColour, 255, VornTools::getEquipPropName(prop.propType), kFont, kFontSize));
            m_description->pushBackElement(engine::ui::RichElementText::create(
                2, kPropValueColour, 255, VornTools::getEquipPropNum(prop.propType, prop.value), kFont, kFontSize));
            m_description->pushBackElement(engine::ui::RichElementNewLine::create(3));
        }
    }
}
