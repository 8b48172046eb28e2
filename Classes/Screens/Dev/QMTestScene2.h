#pragma once
// A developer scene for trying out the protocol by hand; nothing in the game
// leads to it. On its first frame it posts an empty request to the developer
// server's test page (the address is the QM_DEV_TEST_URL setting, by default
// a loopback port 3333) and parses a successful reply as a TestMsg.

#include "engine/scene/Scene.h"

#include <string>

class QMTestScene2 : public engine::Scene {
public:
    static constexpr const char* kDefaultTestUrl = "http://127.0.0.1:3333/Pages/TestPage1.aspx";

    static engine::Scene* createScene();
    static QMTestScene2* create();
    bool init() override;

    static std::string testPageUrl();
    // Entries of the last TestMsg parsed; -1 before any reply, or for one that did not parse.
    int lastEntryCount() const { return lastEntries_; }

private:
    int lastEntries_ = -1;
};
