// The companion creature in the room: "criatura" beside the heroine, its chest, its care buttons (bath,
// medicine, magic, the cloud save) under the bath button "BtnBanyo", its age label and the cloud notice.
#pragma once

namespace qv {
class Scene;
}

namespace game {

// Needs the buttons' canvas and "BtnBanyo" made by the room builder.
void addRoomCreature(qv::Scene& scene);

}  // namespace game
