// The game's pieces of the match-three board: the slot with its registry, neighbour links, walls and chip;
// the generator and teleport on a slot; the jelly layer; the board's background picture.
#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "kits/match3/board_view.h"
#include "kits/match3/side.h"

namespace qv {
class Engine;
class UiImage;
class UiRect;
}  // namespace qv

namespace game {

class IBlock;
class Jelly;
class SlotTeleport;

struct SlotGravity {
  m3::Side gravityDirection = m3::Side::Bottom;  // where its chip falls
  m3::Side fallingDirection = m3::Side::Null;    // where its new chips arrive from (set by Initialize)
  bool shadow = false;
};

class Slot : public qv::Behaviour {
 public:
  bool generator = false;
  bool teleportTarget = false;
  Jelly* jelly = nullptr;
  IBlock* block = nullptr;  // the block occupying the slot (it holds no falling chips then)
  m3::Coord coord;
  std::array<Slot*, 9> nearSlot{};   // by side, Null included
  std::array<bool, 4> wallMask{};    // by straight side (Top, Bottom, Right, Left)
  SlotGravity slotGravity;
  bool hasGravity = true;
  SlotTeleport* slotTeleport = nullptr;
  bool sugarDropSlot = false;

  // --- the registry ---
  static Slot* GetSlot(qv::Engine& engine, m3::Coord position);
  static Slot* GetSlot(qv::Engine& engine, int x, int y, int /*z*/) { return GetSlot(engine, {x, y}); }
  // Registers the slots (the first at a coordinate keeps it), links neighbours, sets falling directions and
  // initialises teleports.
  static void Initialize(qv::Engine& engine, const std::vector<Slot*>& all);

  Slot* operator[](m3::Side s) const { return nearSlot[static_cast<size_t>(s)]; }
  int x() const { return coord.x; }
  int y() const { return coord.y; }

  m3::ChipView* chip() const { return chip_; }
  void setChip(m3::ChipView* c);
  void SetWall(m3::Side side);
  // Adds round-half-even(multiplier x s) to the level's score; returns the points added.
  int SetScore(float s);
  bool GetShadow() const { return hasGravity && slotGravity.shadow; }
  // True when the walk against the fall (at most 40 slots) meets a chip or a generator before a missing slot
  // or a block: something will come down into this slot.
  bool GetChipShadow() const;

  void onDestroy() override;

 private:
  m3::ChipView* chip_ = nullptr;
};

class SlotGenerator : public qv::Behaviour {
 public:
  Slot* slot = nullptr;
  float lastTime = -10.0f;
  float delay = 0.15f;

  void awake() override;
  // Where a new chip enters, from the slot's position: 0.4 units behind it against gravity.
  static glm::vec2 spawnOffset(m3::Side gravity);
  // The chip this generator makes now, or none while it waits (`delay` since the last one, an occupied or
  // blocked slot): a sugar drop while the level still owes drops and either none is on the board or the
  // limit runs low, else a stone by the level's portion, else a plain chip.
  m3::Chip Make(m3::Play& play);
};

class SlotTeleport : public qv::Behaviour {
 public:
  m3::Coord target_postion;
  Slot* target = nullptr;
  Slot* slot = nullptr;
  float lastTime = -10.0f;
  float delay = 0.15f;

  void awake() override;
  void Initialize();  // a teleport with no slot at its destination takes itself off
};

class Jelly : public qv::Behaviour {
 public:
  int level = 1;
  std::vector<std::string> sprites;  // picture names; entry level - 1 shows
  std::string crush_effect;

  const qv::MessageTable& messages() const override;
  void start() override;
  void JellyCrush();
  float wobbleSpeed = 1.0f, wobblePhase = 0.0f;

 private:
  void show();
};

class FieldBackground : public qv::Behaviour {
 public:
  qv::UiImage* image = nullptr;

  void onEnable() override;
  void update() override;
  void LoadBackground();
  // Stretches the picture 600 units past the screen's sides when it is wider than the screen, else past
  // its top and bottom.
  static void stretch(qv::UiRect& rect, float pictureAspect, float screenAspect);

 private:
  glm::ivec2 screen_{0};
};

}  // namespace game
