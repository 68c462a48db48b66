// The match-three scene "conectatres".
#pragma once

namespace qv {
class Scene;
}

namespace game {
void buildConectatres(qv::Scene& s);
}
