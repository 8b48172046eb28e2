#pragma once
// The game's message boxes as the road player sees them: a question is an open
// dialog with its OK button showing; its text is what the player reads.

#include <string>

namespace engine {
class Node;
} // namespace engine
class QMCommonDialog;

namespace host {

// The first such dialog among `parent`'s own children, or null.
QMCommonDialog* openQuestion(const engine::Node* parent);
// The text the dialog shows (empty when it shows a node instead).
std::string questionText(const QMCommonDialog* dialog);

} // namespace host
