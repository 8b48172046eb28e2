/*
 * Builds a reward icon from a layout file and dresses its sprites for a main type, a sub type and
 * a count. initWithLayout binds the common parts, calls bindParts, and then setInfo, which stores
 * the values and runs refreshIcon. That applies a single QMAwardIconLook to each frame and picture
 * pair in m_pictures. The main icon's pair is registered before bindParts runs, and setIconGray
 * relies on it being first.
 */
#include "Classes/Foundation/Widgets/QMAwardIconBase.h"

#include "Classes/Foundation/Shader/VornShaderManager.h"
#include "Classes/Foundation/Tools/VornTools.h"
#include "Classes/Foundation/Widgets/QMAwardIconLook.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kIconPortraitWidth = 80.0f;
}

template <class T>
T* QMAwardIconBase::requirePart(engine::Node* parent, const char* name) const {
    T* part = parent ? parent->getChildByName<T>(name) : nullptr;
    if (!part) engine::logError("%s: no node \"%s\" of the expected kind", m_layoutFile.c_str(), name);
    return part;
}

// The template's body lives in this file, so other files can link only against the types listed
// here; a new part type needs its own line.
template engine::Node* QMAwardIconBase::requirePart<engine::Node>(engine::Node*, const char*) const;
template engine::Sprite* QMAwardIconBase::requirePart<engine::Sprite>(engine::Node*, const char*) const;
template engine::ui::TextBase* QMAwardIconBase::requirePart<engine::ui::TextBase>(engine::Node*, const char*) const;
template engine::ui::Widget* QMAwardIconBase::requirePart<engine::ui::Widget>(engine::Node*, const char*) const;

bool QMAwardIconBase::initWithLayout(const std::string& layoutFile, const Reward& reward) {
    if (!engine::Node::init()) return false;
    // Stored before any lookup because requirePart names the file in its log line.
    m_layoutFile = layoutFile;
    m_root = engine::LayoutReader::createNode(layoutFile);
    if (!m_root) {
        engine::logError("reward icon: can not build %s", layoutFile.c_str());
        return false;
    }
    addChild(m_root);
    setCascadeOpacityEnabled(true);

    m_iconNode = requirePart<engine::Node>(m_root, "NodeIcon");
    if (!m_iconNode || !addPicturePair(m_iconNode, kIconPortraitWidth)) return false;
    m_fragFlag = requirePart<engine::Sprite>(m_iconNode, "sp_c_f_flag");
    m_numText = requirePart<engine::ui::TextBase>(m_iconNode, "txt_num");
    if (!m_fragFlag || !m_numText || !bindParts()) return false;
    // Must come before setInfo, which may show the flag for this very reward.
    m_fragFlag->setVisible(false);

    setInfo(reward);
    return true;
}

// Remembers the scale the layout gave the picture, since refreshIcon overwrites it for portraits
// and needs it back for other pictures. A pair with either sprite missing is not registered.
bool QMAwardIconBase::addPicturePair(engine::Node* parent, float portraitWidth) {
    PicturePair pair;
    pair.frame = requirePart<engine::Sprite>(parent, "sp_frame");
    pair.picture = requirePart<engine::Sprite>(parent, "sp_icon");
    if (!pair.frame || !pair.picture) return false;
    pair.portraitWidth = portraitWidth;
    pair.layoutScaleX = pair.picture->getScaleX();
    pair.layoutScaleY = pair.picture->getScaleY();
    m_pictures.push_back(pair);
    return true;
}

void QMAwardIconBase::setInfo(int mainType, int subType, int count) {
    m_mainType = mainType;
    m_subType = subType;
    m_count = count;
    refreshIcon();
}

void QMAwardIconBase::setInfo(const Reward& reward) { setInfo(reward.mainType, reward.subType, reward.count); }

void QMAwardIconBase::refreshIcon() {
    const QMAwardIconLook look = QMAwardIconLook::forReward(m_mainType, m_subType);
    for (PicturePair& pair : m_pictures) {
        // An empty frame name keeps the current frame, and an empty picture name keeps both the
        // current picture and its scale.
        if (!look.frame.empty()) pair.frame->setSpriteFrame(look.frame);
        if (look.picture.empty()) continue;
        pair.picture->setTexture(look.picture);
        const float width = pair.picture->getContentSize().width;
        // A picture that could not be read has no width; it keeps the layout's scale.
        if (look.portrait && width > 0) {
            // Fits the portrait to the pair's width whatever the texture's size: at a width of 80,
            // a picture 160 wide gets a scale of 0.5.
            pair.picture->setScale(pair.portraitWidth / width);
        } else {
            pair.picture->setScale(pair.layoutScaleX, pair.layoutScaleY);
        }
    }
    if (look.fragment) m_fragFlag->setVisible(true);
    refreshDetail(look);

    // A count of 1, 0 or less shows no number; 2 is the first that does.
    if (m_count < 2) {
        m_numText->setVisible(false);
    } else {
        m_numText->setVisible(true);
        m_numText->setString(VornTools::numToString(m_count));
    }
}

void QMAwardIconBase::setIconScale(float scale) { m_iconNode->setScale(scale); }

void QMAwardIconBase::setIconGray(bool gray) {
    auto* shaders = VornShaderManager::getInstance();
    engine::Program* program =
        shaders->getProgram(gray ? VornShaderManager::Shader::Grey : VornShaderManager::Shader::Default);
    // Only the first pair changes its program; further pairs keep theirs. front needs a non-empty
    // list, which a successful initWithLayout guarantees.
    const PicturePair& icon = m_pictures.front();
    icon.frame->setProgram(program);
    icon.picture->setProgram(program);
}
