/*
 * Runs the base layer's init and attaches the layout, as the first step of a dialog's own init.
 */
#include "Classes/Screens/Login/QMAccountDialog.h"

#include "engine/layout/LayoutReader.h"

bool QMAccountDialog::initWithLayout(int mode, const char* file) {
    if (!QMStaticLayer::init()) {
        return false;
    }
    mode_ = mode;
    root_ = engine::LayoutReader::createNode(file);
    if (!root_) {
        return false;
    }
    addChild(root_);
    return true;
}
