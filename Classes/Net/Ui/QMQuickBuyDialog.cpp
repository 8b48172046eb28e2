/*
 * Turns an exchange rule from the game configuration into a confirm dialog and, on OK, into a
 * request to the server. Each public builder fills an Offer with the question, price, amount,
 * award and a send function, then hands it to open, which does the checks and wiring common to
 * both exchanges. createContent only lays out what the Offer says. The diamond balance is read
 * once to colour the cost line and again when OK is pressed.
 */
#include "Classes/Net/Ui/QMQuickBuyDialog.h"

#include "Classes/Data/QMDataManager.h"
#include "Classes/Data/QMGameConfig.h"
#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "Classes/Net/Ui/QMSharedInterface.h"
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"
#include "Classes/Net/State/PlayerNetData.h"
#include "Classes/Proto/GameEnums.h"
#include "Classes/Net/Transport/HttpTool.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "message.pb.h"

#include <cstdio>
#include <memory>

namespace {

namespace pb = VevovOveDede::HttpMessage;

constexpr const char* kGemFrame = "c_gem.png";
constexpr const char* kGemFrames = "pic/widgets/widgets.plist";
const engine::Color4B kCostColour(255, 255, 150, 255);

int64_t diamondsHeld() { return PlayerNetData::getInstance()->getCurrency(CURRENCY_DIAMOND); }

} // namespace

std::string QMQuickBuyDialog::powerQuestion(int powerType) {
    switch (powerType) {
        case POWER_STORY: return "是否兑换体力？";
        case POWER_PVP: return "是否兑换竞技票？";
        default: return {};
    }
}

QMCommonDialog* QMQuickBuyDialog::addBuyPowerDialog(int powerType) {
    // No check is needed here: open turns away a price or an amount of 0 or less.
    const auto& [cost, amount] = QMDataManager::getInstance()->m_GameConfig->getPowerBuyInfo(powerType);
    Offer offer;
    offer.question = powerQuestion(powerType);
    offer.cost = cost;
    offer.amount = amount;
    offer.award = Reward{REWARD_POWER, powerType, amount};
    // powerType is captured by value because this function runs after the builder has returned.
    offer.send = [powerType] {
        auto body = std::make_unique<pb::ReqQuickBuyPowerData>();
        body->set_powertype(powerType);
        HttpTool::getInstance()->send(pb::ReqQuickBuyPower, std::move(body), true);
    };
    return open(offer);
}

QMCommonDialog* QMQuickBuyDialog::addBuyCoinDialog() {
    const auto& [cost, amount] = QMDataManager::getInstance()->m_GameConfig->getCoinBuyInfo();
    Offer offer;
    offer.question = "是否兑换金币？";
    offer.cost = cost;
    offer.amount = amount;
    offer.award = Reward{REWARD_CURRENCY, CURRENCY_GOLD, amount};
    offer.send = [] { HttpTool::getInstance()->send(pb::ReqQuickBuyCoin, nullptr, true); };
    return open(offer);
}

// Every check comes before the dialog joins the scene, so a null return leaves the scene as it
// was. A cost of 50 with an amount of 0 is refused too, although the price is known.
QMCommonDialog* QMQuickBuyDialog::open(const Offer& offer) {
    // Without a rule the client would offer an exchange at a price it does not
    // know (shown as 0) and let the server charge its own.
    if (offer.cost <= 0 || offer.amount <= 0) {
        engine::logError("quick buy: no exchange rule in the game configuration for reward %d/%d", offer.award.mainType,
                         offer.award.subType);
        return nullptr;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::logError("quick buy: no running scene for the dialog");
        return nullptr;
    }
    QMCommonDialog* dialog = QMCommonDialog::create(1);
    // No content is built for a dialog that could not be created, so the one test below covers
    // both failures.
    engine::Node* content = dialog ? createContent(offer) : nullptr;
    if (!content) return nullptr;
    scene->addChild(dialog);
    dialog->setContent(content);

    const int64_t cost = offer.cost;
    // The callback keeps its own copies of the price and of send, since the Offer is a local of
    // the builder and is gone by the time OK is pressed.
    dialog->setOkCallBack([cost, send = offer.send] {
        // The balance may have changed since the cost line was coloured, so it is read again.
        // Holding exactly the price is enough: 50 held against a cost of 50 sends the request, 49
        // gives the toast.
        if (diamondsHeld() < cost) {
            QMSharedInterface::getInstance()->addToast(kShortOfDiamonds);
            return;
        }
        send();
    });
    return dialog;
}

engine::Node* QMQuickBuyDialog::createContent(const Offer& offer) {
    engine::Node* content = engine::Node::create();
    content->setContentSize(engine::Size(300, 170));
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    engine::Label* question = engine::Label::createWithTTF(offer.question, kFont, 28);
    question->setName("lbl_question");
    question->setAnchorPoint(engine::Vec2(0.5f, 1));
    question->setPosition(engine::Vec2(150, 170));
    content->addChild(question);

    char costText[96];
    std::snprintf(costText, sizeof costText, kCostFormat, offer.cost);
    engine::Label* costLine = engine::Label::createWithTTF(costText, kFont, 24);
    costLine->setName("lbl_cost");
    costLine->setAnchorPoint(engine::Vec2(0.5f, 0));
    costLine->setPosition(engine::Vec2(150, 0));
    // The same strict comparison as in the OK callback. The colour is set once and does not follow
    // later changes of the balance.
    costLine->setTextColor(diamondsHeld() < offer.cost ? engine::Color4B(engine::Color3B::RED, 255) : kCostColour);
    content->addChild(costLine);

    auto* frames = engine::SpriteFrameCache::getInstance();
    // The frames must be in the cache before the sprite is looked up by name; the check saves
    // loading the sheet again for each dialog.
    if (!frames->isSpriteFramesWithFileLoaded(kGemFrames)) frames->addSpriteFramesWithFile(kGemFrames);
    engine::Sprite* gem = engine::Sprite::createWithSpriteFrameName(kGemFrame);
    if (gem) {
        gem->setName("sp_gem");
        gem->setScale(0.6f);
        // The blank run inside the cost line leaves room for it.
        gem->setPosition(engine::Vec2(150 - costLine->getContentSize().width / 2 + 93, 15));
        content->addChild(gem);
    }

    QMAwardIconSimpleNode* award = QMAwardIconSimpleNode::create(offer.award);
    if (award) {
        award->setName("award");
        award->setPosition(engine::Vec2(150, 83));
        content->addChild(award);
    }
    return content;
}
