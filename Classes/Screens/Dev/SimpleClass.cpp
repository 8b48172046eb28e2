/*
 * Keeps a running sum: on a fresh object, where mA is 1, add(4) logs and returns 5.
 */
#include "Classes/Screens/Dev/SimpleClass.h"

#include "engine/base/Log.h"

int SimpleClass::add(int n) {
    mA += n;
    engine::log("new mA:%d", mA);
    return mA;
}
