/*
 * Builds a static popup from its layout and wires its one button to close it; creation yields no
 * dialog if the layout or the button cannot be found.
 */
#include "Classes/Screens/Gacha/QMGashponProbabilityDialog.h"

#include "Classes/Foundation/UI/LayoutNodes.h"
#include "engine/ui/Button.h"

QMGashponProbabilityDialog* QMGashponProbabilityDialog::create() {
    return engine::makeAutoreleased<QMGashponProbabilityDialog>();
}

bool QMGashponProbabilityDialog::init() {
    if (!QMStaticLayer::init()) return false;
    engine::Node* root = addLayout(kLayoutFile);
    if (!root) return false;
    LayoutNodes nodes(root, kLayoutFile);
    auto* goOn = nodes.find<engine::ui::Button>("GoOnBtn");
    if (!nodes.complete()) return false;
    goOn->addClickEventListener([this](engine::Ref*) { close(); });
    return true;
}
