/*
 * Builds the compact icon from the base alone: both create forms end in initWithLayout with this
 * class's own layout file.
 */
#include "Classes/Foundation/Widgets/QMAwardIconSimpleNode.h"

QMAwardIconSimpleNode* QMAwardIconSimpleNode::create(int mainType, int subType, int count) {
    return create(Reward{mainType, subType, count});
}

QMAwardIconSimpleNode* QMAwardIconSimpleNode::create(const Reward& reward) {
    return engine::makeAutoreleased<QMAwardIconSimpleNode>(
        [&reward](QMAwardIconSimpleNode* node) { return node->initWithLayout(kLayoutFile, reward); });
}
