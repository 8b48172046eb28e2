#pragma once
// What the two own-account dialogs share: a mode and a layout file added as
// their root, read through LayoutNodes.

#include "Classes/Foundation/UI/QMStaticLayer.h"

class QMAccountDialog : public QMStaticLayer {
public:
    int getMode() const { return mode_; }

protected:
    // The base dialog, the mode and the layout; false when the layout is missing.
    bool initWithLayout(int mode, const char* file);

    int mode_ = 0;
    engine::Node* root_ = nullptr;
};
