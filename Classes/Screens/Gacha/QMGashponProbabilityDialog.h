#pragma once
// The summon's drop rates, which are part of the layout
// ("ui/GashponProbabilityDialog.csb"); "GoOnBtn" closes it.

#include "Classes/Foundation/UI/QMStaticLayer.h"

class QMGashponProbabilityDialog : public QMStaticLayer {
public:
    static constexpr const char* kLayoutFile = "ui/GashponProbabilityDialog.csb";

    static QMGashponProbabilityDialog* create();
    bool init() override;
};
