// The styling side of the room controller: applying the stored looks, the worn items and the sword.
//
// The room controller calls these at the documented moments (room start, opening and closing the shop,
// releasing the heroine). This base does nothing; the heroine's styling fills it in and the room's scene
// builder hands it to the controller.
#pragma once

namespace game {

class Interface;

class RoomStyling {
 public:
  virtual ~RoomStyling() = default;
  // Room start, once the looks keys present in the store have been read into the controller's fields.
  virtual void AplicaLooks(Interface&) {}
  // Shows what the wardrobe keys say is worn or placed.
  virtual void ColocaObjetos(Interface&) {}
  // The sword in hand (true) or at rest.
  virtual void CambiaEspada(Interface&, bool /*enmano*/) {}
};

}  // namespace game
