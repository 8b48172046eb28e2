#pragma once
// The shared body of the two reward icons: the reward, the layout's "NodeIcon"
// with its frame, picture, fragment mark and count, and the redraw from
// QMAwardIconLook. QMAwardIconNode adds the detail panel shown while pressed;
// QMAwardIconSimpleNode is this alone.
//
// Main thread only.

#include "Classes/Data/Reward.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
namespace ui {
class TextBase;
}
} // namespace engine
class QMAwardIconLook;

class QMAwardIconBase : public engine::Node {
public:
    void setInfo(int mainType, int subType, int count);
    void setInfo(const Reward& reward);
    // Redraws everything from the stored reward.
    void refreshIcon();

    // Scales "NodeIcon" (the detail panel keeps its size).
    void setIconScale(float scale);
    // The icon's frame and picture in grey, or back to their normal look.
    void setIconGray(bool gray);

    Reward getReward() const { return {m_mainType, m_subType, m_count}; }
    engine::Node* getLayoutRoot() const { return m_root; }
    engine::Node* getIconNode() const { return m_iconNode; }

protected:
    // A frame and a picture that show the reward; a portrait (a hero or a
    // fragment) is drawn `portraitWidth` points wide, anything else at the
    // layout's own scale.
    struct PicturePair {
        engine::Sprite* frame = nullptr;
        engine::Sprite* picture = nullptr;
        float portraitWidth = 0;
        float layoutScaleX = 1;
        float layoutScaleY = 1;
    };

    // Builds the layout file and finds "NodeIcon" and its parts; false (logged)
    // when the file or one of the nodes is missing.
    bool initWithLayout(const std::string& layoutFile, const Reward& reward);
    // The subclass finds its own nodes; false (logged) when one is missing.
    virtual bool bindParts() { return true; }
    // The subclass draws what the look means beyond frames, pictures and count.
    virtual void refreshDetail(const QMAwardIconLook& look) {}

    bool addPicturePair(engine::Node* parent, float portraitWidth);
    // The named child of `parent` as T, or null with a logged error.
    template <class T>
    T* requirePart(engine::Node* parent, const char* name) const;

    int m_mainType = 6;
    int m_subType = 0;
    int m_count = 0;

    engine::Node* m_root = nullptr;
    engine::Node* m_iconNode = nullptr;
    engine::Sprite* m_fragFlag = nullptr;
    engine::ui::TextBase* m_numText = nullptr;
    std::vector<PicturePair> m_pictures;
    std::string m_layoutFile;
};
