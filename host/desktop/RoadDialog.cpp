/*
 * Finds the message box waiting for an OK among a node's direct children, and reads its text so
 * that the same question can be recognised again.
 */
#include "host/desktop/RoadDialog.h"

#include "Classes/Foundation/UI/QMCommonDialog.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace host {

QMCommonDialog* openQuestion(const engine::Node* parent) {
    if (parent == nullptr) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        auto* dialog = dynamic_cast<QMCommonDialog*>(child);
        // A dialog already on its way out is skipped, so an answered question is not found twice.
        if (dialog && !dialog->isClosing() && dialog->getOkButton() && dialog->getOkButton()->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

std::string questionText(const QMCommonDialog* dialog) {
    const auto* text =
        dialog->getPanel() ? dialog->getPanel()->findDescendantByName<engine::ui::Text>("txt_content") : nullptr;
    return text ? text->getString() : std::string();
}

} // namespace host
