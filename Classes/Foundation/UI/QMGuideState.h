#pragma once
// Whether the tutorial guide is showing a step, for the layers below the
// screens (hero popups, lists, battle menus) that must not react to free taps
// meanwhile. The guide lives with the screens; it installs its query here at
// start-up (one seam), and until then nothing is in a guide.
//
//   QMGuideState::setQuery([] { return QMGuideManager::getInstance()->GetIsInGuide(); });
//   if (!QMGuideState::isInGuide()) ...
//
// Main thread only.

#include <functional>

class QMGuideState {
public:
    using Query = std::function<bool()>;

    static bool isInGuide();
    // An empty query puts things back to "no guide".
    static void setQuery(Query query);
};
