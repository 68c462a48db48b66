// The builder of the chat scene "chatmain".
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildChatmain(qv::Scene& scene);

}  // namespace game
