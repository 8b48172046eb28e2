#pragma once
// Between entering a server and the main menu: preloads the pictures,
// skeletons and sounds of preload group 1, one at a time, while the replies to
// the player-state fetch come in, and shows the combined progress. When every
// asset is loaded and every reply has arrived it starts the power timer, loads
// the tutorial position and opens the main menu. On leaving it brings up the
// sound manager with the player's music and sound settings and starts the
// background music. It also installs, once per process, the click effect that
// marks every touch.
//
// Main thread only.

#include "engine/scene/Scene.h"

namespace engine {
class Texture2D;
class Touch;
namespace ui {
class Button;
class LoadingBar;
} // namespace ui
} // namespace engine

class QMLoadingScene : public engine::Scene {
public:
    static constexpr const char* kLayoutFile = "ui/LoadingScene.csb";
    static constexpr const char* kClickPicture = "pic/ui/c_click.png";
    static constexpr int kPreloadGroup = 1;

    static QMLoadingScene* createScene();
    bool init() override;
    void onExit() override;
    void update(float delta) override;

    void Reset();
    void OnLoad();
    void startLoad();
    void loadTexture();
    void loadTextureCallBack(engine::Texture2D* texture);
    void loadSpine();
    void loadSpineTextureCallBack(engine::Ref* texture);
    void loadSoud();
    void initSoundManager();
    void OnStartGameBt(engine::Ref* sender);

    // Assets loaded plus replies received, over their totals.
    int getLoaded() const;
    int getTotal() const;
    engine::ui::LoadingBar* getBar() const { return bar_; }
    engine::Node* getBarFrame() const { return barFrame_; }
    engine::Node* getSpinner() const { return spinner_; }
    bool isDone() const { return done_; }

    // The click effect of one touch, on the notification node (none without one).
    static void showClickEffect(engine::Touch* touch);

private:
    static void installClickEffect();

    int picturesLoaded_ = 0;
    int picturesTotal_ = 0;
    int skeletonsLoaded_ = 0;
    int skeletonsTotal_ = 0;
    int soundsLoaded_ = 0;
    int soundsTotal_ = 0;
    // -1 until the first update, so a progress that starts complete is seen.
    int lastCount_ = -1;
    bool done_ = false;
    engine::Node* root_ = nullptr;
    engine::Node* spinner_ = nullptr;
    engine::ui::Button* startButton_ = nullptr;
    engine::Node* barFrame_ = nullptr;
    engine::ui::LoadingBar* bar_ = nullptr;
};
