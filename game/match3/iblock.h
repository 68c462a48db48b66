// The bases of the board's blocks and bombs as the game sees them, and the three blocks: the plain block
// (up to three layers, crushed by a match beside it), the branch (crushed only by a blast) and the weed.
// The kit's rules decide when a block is hit; these pieces keep the slot's link and show the layers left.
#pragma once
#include "engine/core/behaviour.h"
#include "kits/match3/board.h"

namespace game {

class Slot;

class IBlock : public qv::Behaviour {
 public:
  Slot* slot = nullptr;
  int level = 1;

  // One layer goes: always with `force` (a blast), else only when a match beside may crush it.
  virtual void BlockCrush(bool force) = 0;
  virtual bool CanBeCrushedByNearSlot() const = 0;
  virtual void Initialize() = 0;
  virtual bool CanItContainChip() const = 0;
  virtual int GetLevels() const = 0;

 protected:
  void crushLayer();  // takes a layer, shows what is left, and leaves the slot with the last one
  virtual const char* pictureFor(int layers) const = 0;
};

class Block : public IBlock {
 public:
  void BlockCrush(bool force) override;
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override;
  bool CanItContainChip() const override { return false; }
  int GetLevels() const override { return 3; }

 protected:
  const char* pictureFor(int layers) const override;
};

class Branch : public IBlock {
 public:
  void BlockCrush(bool force) override;
  bool CanBeCrushedByNearSlot() const override { return false; }
  void Initialize() override { level = 1; }
  bool CanItContainChip() const override { return false; }
  int GetLevels() const override { return 1; }

 protected:
  const char* pictureFor(int) const override { return "m3/branch"; }
};

class Weed : public IBlock {
 public:
  void BlockCrush(bool force) override;
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override { level = 1; }
  bool CanItContainChip() const override { return false; }
  int GetLevels() const override { return 1; }

 protected:
  const char* pictureFor(int) const override { return "m3/weed"; }
};

// The base of the board's bombs (simple, cross, colour, ultra-colour, rainbow heart, ladybird): a marker the
// game's code looks for on a chip's object; `chip` is the chip as the board made it.
class IBomb : public qv::Behaviour {
 public:
  m3::Chip chip;
};

}  // namespace game
