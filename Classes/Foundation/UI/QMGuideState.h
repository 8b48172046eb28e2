#pragma once
// Whether the tutorial guide is showing a step, and which group it runs, for
// the layers below the screens (hero popups, lists, battle scenes, menus and
// result dialogs) that must not react to free taps meanwhile or that start
// and resume the guide's groups. The guide lives with the screens; it installs
// its queries here at start-up (one seam), and until then nothing is in a
// guide and the group is 0.
//
//   QMGuideState::setQuery([] { return QMGuideManager::getInstance()->GetIsInGuide(); });
//   QMGuideState::setGroupQuery([] { return QMGuideManager::getInstance()->getGroup(); });
//   if (!QMGuideState::isInGuide()) ...
//   if (QMGuideState::isInGuide(1)) ...      // group 1 is running
//
// Main thread only.

#include <functional>

class QMGuideState {
public:
    using Query = std::function<bool()>;
    using GroupQuery = std::function<int()>;

    static bool isInGuide();
    // The guide's current group (also between its steps); 0 without a guide.
    static int currentGroup();
    // The guide runs that group (between its steps too).
    static bool isInGuide(int group) { return group != 0 && currentGroup() == group; }
    // An empty query puts things back to "no guide".
    static void setQuery(Query query);
    static void setGroupQuery(GroupQuery query);
};
