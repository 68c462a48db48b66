// The dance floor "musical": a stage with glowing tiles, curtains, a disco ball and swinging beams, the
// heroine "chicabaile" dancing her routine, the stage light "LuzEscenario" that flashes on a hit, the music
// "Musica", the score "CartelPuntos", the beat button template "BotonPulsa" (copied onto "ZonaBotones" on
// each beat), the end message "Mensajefin", the loading card "PanelLoading", the way back "PulsaSalir", and
// the controller on "Interface".
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildMusical(qv::Scene& scene);

}  // namespace game
