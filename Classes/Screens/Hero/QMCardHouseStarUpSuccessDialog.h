#pragma once
// Shown by the hero detail menu after a successful star up: the power, hit
// points, attack, armour and magic resistance before (handed in) and after
// (computed when it opens). A modal layer that hides when closed and is
// opened again after the next star up. Main thread only.

#include "Classes/Foundation/UI/QMStaticLayer.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class TextBase;
}
} // namespace engine

class QMCardHouseStarUpSuccessDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/CardHouseStarUpSuccessDialog.csb";
    // Power, hit points, attack, armour, magic resistance.
    static constexpr int kRows = 5;

    static QMCardHouseStarUpSuccessDialog* create();
    bool init() override;

    void SetInfo(int heroId, int power, int hitPoints, int attack, int armour, int magicResistance);
    void onClickSure() { close(); }

    engine::ui::TextBase* getOld(int row) const { return m_src[row]; }
    engine::ui::TextBase* getNew(int row) const { return m_des[row]; }
    engine::SkeletonAnimation* getEffect() const { return m_effect; }

protected:
    float onOpen() override;

private:
    int m_heroId = 0;
    engine::ui::TextBase* m_src[kRows] = {};
    engine::ui::TextBase* m_des[kRows] = {};
    engine::SkeletonAnimation* m_effect = nullptr;
};
