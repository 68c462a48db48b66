// After the frame's other updates, so whatever turned the model this frame is undone before drawing.
#include "game/room/auto_rotate_character.h"

#include "engine/core/transform.h"

namespace game {

void AutoRotateCharacter::start() { thisTransform = &gameObject().transform(); }

void AutoRotateCharacter::lateUpdate() {
  thisTransform->setEulerAngles(glm::vec3(0.0f, currentRotVal, 0.0f));
  thisTransform->rotate(glm::vec3(0.0f, rotVal, 0.0f), qv::Space::Self);
}

}  // namespace game
