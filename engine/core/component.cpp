// Component accessors that need the object and the scene.
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace qv {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Engine& Component::engine() const { return owner_->scene().engine(); }

}  // namespace qv
