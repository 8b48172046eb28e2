/*
 * Puts a clickable "Test" item and a text label on an otherwise empty scene. The menu item sends a
 * request directly, and its answer is not handled here. The keyboard listener edits the shared
 * list from keyCodes() on each press and release, and showKeys() then rebuilds the label from that
 * list.
 */
#include "Classes/Screens/Dev/QMTestScene.h"

#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "message.pb.h"

#include <algorithm>

engine::Scene* QMTestScene::createScene() { return create(); }

QMTestScene* QMTestScene::create() { return engine::makeAutoreleased<QMTestScene>(); }

// The list is a function-local static, so it is created on first use and outlives any single
// scene.
std::vector<int>& QMTestScene::keyCodes() {
    static std::vector<int> codes;
    return codes;
}

bool QMTestScene::init() {
    if (!Scene::init()) return false;
    auto* test = engine::ui::MenuItemLabel::create("Test", [](engine::Ref*) {
        HttpTool::getInstance()->send(VevovOveDede::HttpMessage::ReqEnterServer, nullptr, false);
    });
    test->setPosition(640, 360);
    auto* menu = engine::ui::Menu::create({test});
    menu->setPosition(0, 0);
    addChild(menu);

    result_ = engine::Label::createWithSystemFont("", "Arial", 40);
    result_->setPosition(640, 100);
    addChild(result_);

    schedule([](float) {}, "check");

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::Event*) {
        std::vector<int>& codes = keyCodes();
        const int code = static_cast<int>(key);
        // A code already in the list is not added again, so a repeated press event for a held key
        // shows it once and keeps its position.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        showKeys();
    };
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        std::vector<int>& codes = keyCodes();
        // Erase-remove does nothing when the code is not in the list, so a release without a
        // recorded press is harmless.
        codes.erase(std::remove(codes.begin(), codes.end(), static_cast<int>(key)), codes.end());
        showKeys();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void QMTestScene::showKeys() {
    std::string text;
    for (int code : keyCodes()) text += std::to_string(code) + " ";
    result_->setString(text);
}
