/*
 * Writes the stored visibility to the target, whatever the progress value.
 */
#include "engine/app/actions/VisibilityInstant.h"

#include "engine/scene/Node.h"

namespace engine {

void VisibilityInstant::update(float) {
    if (target_) target_->setVisible(visible_);
}

} // namespace engine
