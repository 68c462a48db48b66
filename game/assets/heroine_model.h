// Nirelle, the heroine: a chibi, toon-shaded girl built from generated meshes, with a rig of named parts,
// her face with blend shapes, her hair pieces and fringes, worn-item sockets, the body collider and her
// animation state machine (body poses and motions on the base layer, expressions on the face layer).
//
// Hierarchy (names are what scenes and behaviours look up):
//   nirelle                         root: the Animator; a box collider round the legs (a poke there annoys her)
//     Character1_Reference          capsule collider round the body and head (stroking)
//     Hips                          Bombachos, Falda (skirt, with its Enagua frill), LegL/LegR > KneeL/KneeR > ShoeL/ShoeR,
//                                   SocketCadera (the sword at rest)
//       Spine                       Vestido (bodice), Cuello (neck), Cinta (chest ribbon), SocketEspalda, SocketChaqueta
//         ArmL/ArmR > ForearmL/ForearmR > HandL/HandR (SocketManoL, SocketManoR)
//         Head                      the head; Face (eyes, lashes, mouth: blend shapes), Cejas (brows: blend shapes),
//                                   Sonrojo (blush), OrejaL/OrejaR, PeloBase, Peluca0..Peluca5, Flequillo0, Flequillo1,
//                                   LipA LipI LipU LipE LipO (vowel nodes), SocketSombrero, SocketGafas,
//                                   SocketLazo, SocketOrejas, SocketMascara
//   and the worn items on those sockets, hidden (heroine_wear.h).
// She faces +z and stands on y = 0; her face is at about y = 1.3.
#pragma once
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace qv {
class AnimationClip;
class AnimatorController;
class Material;
}  // namespace qv

namespace game {

struct HeroineLook {
  int hairColour = 0;  // Palette::hairColours()
  int eyeColour = 0;   // Palette::eyeColours()
  int skinTone = 2;    // Palette::skinTones(); 2 is the scene's own tone
  int dress = 0;       // Palette::dressColours(); 0 is the default dress
  // Outline shells made of meshes, for a renderer that draws none of its own (the headless raster). The
  // desktop renderer outlines every lit material by itself ("_OutlineWidth", "_OutlineColor").
  bool outlines = false;
};

struct HeroineNames {
  static constexpr std::string_view kRoot = "nirelle";
  static constexpr std::string_view kBodyCollider = "Character1_Reference";
  static constexpr std::string_view kFace = "Face";
  static constexpr std::string_view kBrows = "Cejas";
  static constexpr std::array<std::string_view, 6> kHairPieces = {"Peluca0", "Peluca1", "Peluca2",
                                                                   "Peluca3", "Peluca4", "Peluca5"};
  static constexpr std::array<std::string_view, 2> kFringes = {"Flequillo0", "Flequillo1"};
  static constexpr std::array<std::string_view, 5> kVowelNodes = {"LipA", "LipI", "LipU", "LipE", "LipO"};
  // Shared materials, by the names the room's styling fields use.
  static constexpr std::string_view kHairMaterial = "Pelo";
  static constexpr std::string_view kLeftEyeMaterial = "OjoIzq";
  static constexpr std::string_view kRightEyeMaterial = "OjoDer";
  static constexpr std::string_view kSkinMaterial = "Piel";
  static constexpr std::string_view kFaceMaterial = "Rostro";
  static constexpr std::string_view kBrowMaterial = "Cejas";
  static constexpr std::string_view kDressMaterial = "Ropa";
  // Base-layer states.
  static constexpr std::array<std::string_view, 4> kWaitStates = {"WAIT00", "WAIT01", "WAIT02", "WAIT03"};
  static constexpr std::string_view kRun = "RUN00_F";
  static constexpr std::string_view kJump = "JUMP01";
  static constexpr std::string_view kBlinkFace = "eye_close@nirelle";
  static constexpr std::string_view kFaceLayer = "Face";
};

// The face mesh's blend shapes, in index order. The vowels sit at 6..10 (A, I, U, E, O) for lip sync.
struct FaceShapes {
  static constexpr std::array<std::string_view, 13> kNames = {
      "eye_close", "eye_smile", "eye_angry", "eye_sad",   "eye_wide",  "mouth_smile", "mouth_a",
      "mouth_i",   "mouth_u",   "mouth_e",   "mouth_o",   "mouth_frown", "eye_wink_r"};
  static constexpr int kFirstVowel = 6;
};
struct BrowShapes {
  static constexpr std::array<std::string_view, 3> kNames = {"brow_angry", "brow_sad", "brow_up"};
};

// The heroine's materials, shared by every part that shows them (a new hair texture shows on all pieces).
struct HeroineMaterials {
  std::shared_ptr<qv::Material> hair, leftEye, rightEye, skin, face, brows, dress;
  std::shared_ptr<qv::Material> lash, mouth, blush, sock, shoe, bloomers, ribbon, outline;
};

qv::GameObject& buildHeroine(qv::Scene& scene, const HeroineLook& look = {});

// The materials a built heroine uses (found on her renderers); null entries when a part is missing.
HeroineMaterials heroineMaterials(qv::GameObject& heroine);
// The face clips in their fixed order (0 angry, 1 eat, 2 and 4 chewing, 9 resting...), as the face layer has them.
std::vector<std::shared_ptr<const qv::AnimationClip>> heroineFaceClips(const qv::AnimatorController& controller);
// The motion clips the animation button steps through; each is named after the base-layer state it plays.
std::vector<std::shared_ptr<const qv::AnimationClip>> heroineMotionClips(const qv::AnimatorController& controller);
// The pose chain walked by "Next" (forward) and "Back".
const std::vector<std::string_view>& heroinePoseChain();

}  // namespace game
