#pragma once
// The compact reward icon ("ui/AwardIconSimpleNode.csb"): frame, picture and
// count, no detail panel. For compact lists and the quick-buy dialogs.

#include "Classes/Foundation/Widgets/QMAwardIconBase.h"

class QMAwardIconSimpleNode : public QMAwardIconBase {
public:
    static constexpr const char* kLayoutFile = "ui/AwardIconSimpleNode.csb";

    static QMAwardIconSimpleNode* create(int mainType, int subType, int count);
    static QMAwardIconSimpleNode* create(const Reward& reward);
};
