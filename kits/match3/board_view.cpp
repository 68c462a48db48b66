// The board on screen: building the scene objects of a level, following the model's chips, animating
// swaps, falls, crushes and blasts, and the player's input.
#include "kits/match3/board_view.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "kits/match3/art.h"

namespace m3 {

namespace {

// Time a crushed chip takes to fade out. animate() divides its age by this, so at 0.28 s the alpha
// is 0, the scale is 1.8 and the object is destroyed.
constexpr float kDieSeconds = 0.28f;
constexpr int kMaxCascadeSteps = 5000;  // a cascade longer than this is a fault of the level: it is cut short

// Pictures are anchored to the middle of their parent, so `pos` is an offset from that centre.
// They take no raycasts, which leaves the pointer to the board element.
qv::UiImage& picture(qv::GameObject& o, const std::string& texture, glm::vec2 pos, float size) {
  o.add<qv::UiRect>().place({0.5f, 0.5f}, pos, {size, size});
  auto& img = o.add<qv::UiImage>(texture);
  img.raycastTarget = false;
  return img;
}

}  // namespace

// An override has to keep `chip.slot` up to date as well: sync() compares it with the model's slot
// and would place the chip again on its next run if the two differed. With a null slot the object
// stays under its old parent, and sync() then moves it to the effects layer.
void BoardHooks::placeChip(ChipView& chip, qv::GameObject* slot) {
  chip.slot = slot;
  if (slot) chip.gameObject().transform().setParent(&slot->transform(), false);
}

const qv::MessageTable& BoardView::messages() const {
  static const auto table = qv::MessageTable::make<BoardView>({
      {"PlayHint", &BoardView::PlayHint},
  });
  return table;
}

// --- building ---

void BoardView::startLevel(const LevelDesc& level, uint32_t seed, BoardHooks* hooks) {
  // Without hooks from the caller the board's own do-nothing set is used, so `hooks_` can be
  // called without a null check.
  hooks_ = hooks ? hooks : &defaultHooks_;
  play_ = std::make_unique<Play>(level, seed, squareCombination);
  build();
  // build() has already read the board's state directly, so events queued up to here are dropped.
  // Replayed later, a Spawned event would make a second object for a chip that is already shown.
  play_->board().takeEvents();
  phase_ = Phase::Idle;
  boosting_ = false;
  idleTime_ = 0;
  hint_ = play_->board().findMove();
  logHint();
  hooks_->levelStarted(play_->level());
}

// Destroys what the last level built and forgets the pointers to it. The layer pointers are not
// reset, so build() has to create new layers before anything uses them.
void BoardView::clear() {
  // The children are copied out first because destroying one changes the list being walked.
  std::vector<qv::GameObject*> children;
  for (qv::Transform* t : gameObject().transform().children()) children.push_back(&t->gameObject());
  for (qv::GameObject* c : children) scene().destroyNow(*c);
  chips_.clear();
  slotObjects_.clear();
  floorObjects_.clear();
  jamObjects_.clear();
  blockObjects_.clear();
  effectsLive_.clear();
  selected_.reset();
  pressed_.reset();
  hintShown_ = false;
}

// The origin is the middle of the board and y grows upwards. On a board 8 cells wide with 50-unit
// cells, column 0 lies at (0 + 0.5 - 4) * 50 = -175 and column 7 at 175.
glm::vec2 BoardView::centre(Coord c) const {
  const Board& b = play_->board();
  return {(c.x + 0.5f - b.width() * 0.5f) * cell_, (c.y + 0.5f - b.height() * 0.5f) * cell_};
}

void BoardView::build() {
  clear();
  const Board& b = play_->board();
  auto* rect = gameObject().get<qv::UiRect>();
  // The size falls back to 480 by 480 when the element has no rectangle. Rounding down keeps cells
  // a whole number of units: room of 500 by 480 for 9 by 8 cells gives min(55.6, 60), so 55, and
  // an element of 495 by 440.
  glm::vec2 room = rect ? rect->sizeDelta : glm::vec2(480.0f);
  // The element keeps the board's shape inside the room it was given, so a point maps straight to a cell.
  cell_ = std::floor(std::min(room.x / b.width(), room.y / b.height()));
  if (rect) {
    rect->sizeDelta = {cell_ * b.width(), cell_ * b.height()};
    rect->clipChildren = true;  // new chips slide in from behind the board's edge
  }
  // A layer stretches over the whole board element, so positions from centre() mean the same in
  // all of them. That lets a chip move from a slot to the effects without a jump.
  auto layer = [&](const char* name) -> qv::GameObject* {
    qv::GameObject& o = scene().create(name, &gameObject());
    o.add<qv::UiRect>().stretch();
    return &o;
  };
  tiles_ = layer("Tiles");
  floor_ = layer("Floor");
  slots_ = layer("Slots");
  blocks_ = layer("Blocks");
  effects_ = layer("Effects");
  hints_ = layer("Hints");
  const size_t n = b.cells().size();
  // The lists have an entry for each cell index, y * width + x, including cells that are not
  // present. Those keep null, so users of the lists have to expect it.
  slotObjects_.assign(n, nullptr);
  floorObjects_.assign(n, nullptr);
  jamObjects_.assign(n, nullptr);
  blockObjects_.assign(n, nullptr);
  for (size_t i = 0; i < n; ++i) {
    const Cell& c = b.cells()[i];
    if (!c.present) continue;
    glm::vec2 p = centre(c.coord);
    // The parity of x + y makes the checkerboard: cell (2, 3) sums to 5 and is dark, (2, 4) sums
    // to 6 and is light.
    picture(scene().create("Tile", tiles_), (c.coord.x + c.coord.y) % 2 ? art::kTileDark : art::kTile, p, cell_ * 0.98f);
    if (c.sugarDropExit)
      picture(scene().create("Exit", tiles_), art::kExit, p - glm::vec2(0, cell_ * 0.42f), cell_ * 0.4f);
    if (c.jam) {
      jamObjects_[i] = &scene().create("Jam", floor_);
      picture(*jamObjects_[i], art::kJam, p, cell_ * 0.96f);
    }
    if (c.jelly > 0) {
      floorObjects_[i] = &scene().create("Jelly", floor_);
      picture(*floorObjects_[i], art::jellyName(c.jelly), p, cell_ * 0.96f);
      hooks_->jellyCreated(*floorObjects_[i], c);
    }
    qv::GameObject& slot = scene().create("Slot " + std::to_string(c.coord.x) + " " + std::to_string(c.coord.y), slots_);
    slot.add<qv::UiRect>().place({0.5f, 0.5f}, p, {cell_, cell_});
    slotObjects_[i] = &slot;
    hooks_->slotCreated(slot, c);
    for (Side side : kStraightSides) {
      // The wall flags have no entry for the null side, so a side's flag sits one below its enum
      // value.
      if (!c.walls[static_cast<size_t>(side) - 1]) continue;
      // A wall is a bar along the cell's edge, over the chips.
      Coord d = step(side);
      // A side reached by a horizontal step needs an upright bar. With 50-unit cells it is 7 wide
      // and 52 high; the extra length lets bars of neighbouring cells overlap at the corners.
      bool across = d.x != 0;
      qv::GameObject& w = scene().create("Wall", blocks_);
      w.add<qv::UiRect>().place({0.5f, 0.5f}, p + glm::vec2(d.x, d.y) * (cell_ * 0.5f),
                                across ? glm::vec2(cell_ * 0.14f, cell_ * 1.04f) : glm::vec2(cell_ * 1.04f, cell_ * 0.14f));
      auto& img = w.add<qv::UiImage>("", glm::vec4(0.36f, 0.20f, 0.44f, 1.0f));
      img.frame = "rounded";
      img.raycastTarget = false;
    }
    if (c.block != BlockKind::None) {
      blockObjects_[i] = &scene().create("Block", blocks_);
      picture(*blockObjects_[i], art::blockName(c.block, c.blockLevel), p, cell_ * 0.96f);
      hooks_->blockCreated(*blockObjects_[i], c);
    }
  }
  // The hook runs after the last slot is made and before sync() puts the first chip in, so a game
  // can prepare its slots here before its placeChip() is called.
  hooks_->slotsReady(b);
  sync();
  for (auto& [id, v] : chips_) v->pop_ = 0.2f;
}

// Gives null before a level starts, outside the board, and for a cell that is not present.
qv::GameObject* BoardView::slotObject(Coord c) const {
  if (!play_ || !play_->board().inside(c)) return nullptr;
  return slotObjects_[static_cast<size_t>(c.y * play_->board().width() + c.x)];
}

// The model decides which chip is in the cell, and the id leads to its object. The result is null
// for an empty cell, or for a chip that sync() has not given an object yet.
qv::GameObject* BoardView::chipObject(Coord c) const {
  if (!play_) return nullptr;
  const Cell* cl = play_->board().cell(c);
  if (!cl || cl->chip.empty()) return nullptr;
  auto it = chips_.find(cl->chip.id);
  return it == chips_.end() ? nullptr : &it->second->gameObject();
}

// `offset` is measured from the slot's centre and animate() brings it to zero. The chip's id must
// not be in `chips_` yet: replacing an entry would leave the older object with nothing to move or
// remove it.
qv::GameObject& BoardView::makeChip(const Chip& chip, Coord at, glm::vec2 offset, float pop) {
  qv::GameObject* slot = slotObject(at);
  qv::GameObject& o = scene().create("Chip", slot);
  picture(o, art::chipName(chip), offset, cell_ * 0.86f);
  auto& v = o.add<ChipView>();
  v.chip = chip;
  v.offset_ = offset;
  v.pop_ = pop;
  // The view is filled in and registered before the hooks run, so they see a complete chip.
  chips_[chip.id] = &v;
  hooks_->placeChip(v, slot);
  if (isBomb(chip.kind)) hooks_->bombMade(v);
  return o;
}

// --- following the model ---

void BoardView::sync() {
  // Matches objects to the model by chip id, not by cell, so a chip that fell keeps its object and
  // slides. The first pass makes, moves and repaints chips; the second retires those whose id is
  // no longer on the board.
  const Board& b = play_->board();
  std::set<uint32_t> alive;
  for (size_t i = 0; i < b.cells().size(); ++i) {
    const Cell& c = b.cells()[i];
    if (!c.present || c.chip.empty()) continue;
    alive.insert(c.chip.id);
    auto it = chips_.find(c.chip.id);
    if (it == chips_.end()) {
      makeChip(c.chip, c.coord, {}, 0.2f);
      continue;
    }
    ChipView& v = *it->second;
    if (v.slot != slotObjects_[i]) {
      // The offset is recomputed so the chip stays where it is on screen while its slot changes.
      // Falling from a slot at (0, 50) to one at (0, 0) with no offset left gives an offset of (0,
      // 50), which animate() then shrinks.
      glm::vec2 from = v.offset_;
      if (auto* r = v.slot ? v.slot->get<qv::UiRect>() : nullptr) from += r->anchoredPosition;
      v.offset_ = from - centre(c.coord);
      hooks_->placeChip(v, slotObjects_[i]);
    }
    // A chip can keep its id and become something else, such as a bomb. It keeps its object, gets
    // a new picture and grows again from half size.
    if (v.chip.kind != c.chip.kind || v.chip.colour != c.chip.colour) {
      v.chip = c.chip;
      if (auto* img = v.gameObject().get<qv::UiImage>()) img->texture = art::chipName(c.chip);
      v.pop_ = 0.5f;
      if (isBomb(c.chip.kind)) hooks_->bombMade(v);
    }
  }
  for (auto it = chips_.begin(); it != chips_.end();) {
    ChipView& v = *it->second;
    if (alive.count(it->first)) {
      ++it;
      continue;
    }
    // A crushed chip leaves its slot and plays its end among the effects.
    glm::vec2 at = v.offset_;
    if (auto* r = v.slot ? v.slot->get<qv::UiRect>() : nullptr) at += r->anchoredPosition;
    hooks_->placeChip(v, nullptr);
    v.gameObject().transform().setParent(&effects_->transform(), false);
    v.offset_ = at;
    // Once out of `chips_`, the chip is reached by animate() through the children of the effects
    // layer, where this flag marks it for fading and removal.
    v.dying_ = true;
    it = chips_.erase(it);
  }
}

void BoardView::applyEvents() {
  Board& b = play_->board();
  // Taking the events empties the model's queue, so a batch is shown once. The events add effects
  // and starting positions, and sync() afterwards brings the chips in line with the final state.
  std::vector<Event> events = b.takeEvents();
  std::map<int, int> points;  // by cell index
  bool crushed = false, fired = false;
  for (const Event& e : events) {
    // Column 4 of row 2 on a board 9 wide is index 22. A position off the board becomes 0, which
    // keeps the list lookups below in range.
    size_t i = b.inside(e.at) ? static_cast<size_t>(e.at.y * b.width() + e.at.x) : 0;
    switch (e.kind) {
      case EventKind::Spawned: {
        Side g = b.cell(e.at) ? b.cell(e.at)->gravity : Side::Bottom;
        Coord s = step(g);
        // A new chip starts one cell against its gravity. Where gravity steps by (0, -1), that is
        // one cell above the slot, and the chip slides in from there.
        makeChip(e.chip, e.at, glm::vec2(-s.x, -s.y) * cell_, 1.0f);
        break;
      }
      case EventKind::Teleported:
        if (auto it = chips_.find(e.chip.id); it != chips_.end()) {
          // Placing the chip here, with no offset, makes it appear at its new slot. Left to
          // sync(), the change of slot would turn into a slide across the board.
          hooks_->placeChip(*it->second, slotObjects_[i]);
          it->second->offset_ = {};
          it->second->pop_ = 0.1f;
          effect(art::kSpark, e.from, cell_ * 0.8f, 0.3f);
        }
        break;
      case EventKind::Crushed:
        crushed = true;
        effect(art::kSpark, e.at, cell_ * 0.9f, 0.3f);
        break;
      case EventKind::Collected:
        effect(art::kSpark, e.at, cell_ * 1.4f, 0.5f);
        hooks_->soundShot("Collect");
        break;
      case EventKind::BombFired: {
        fired = true;
        log(std::string("match-three: bomb ") + chipKindName(e.chip.kind) + " at " + std::to_string(e.at.x) + "," +
            std::to_string(e.at.y));
        // An ordinary blast covers about three cells. Bombs that act along lines or without a
        // colour get a size taken from the board's longer side: 1.1 times 9 cells on a 9 by 8
        // board for the cross.
        float size = cell_ * 3.2f;
        if (e.chip.kind == ChipKind::CrossBomb) size = cell_ * std::max(b.width(), b.height()) * 1.1f;
        if (isColourless(e.chip.kind)) size = cell_ * std::max(b.width(), b.height()) * 1.4f;
        effect(art::kBlast, e.at, size, 0.55f);
        if (auto it = chips_.find(e.chip.id); it != chips_.end()) it->second->pop_ = 1.6f;
        break;
      }
      case EventKind::LadybirdFlew:
        // The last argument is a displacement, not a target, hence the difference of the two
        // centres.
        effect(art::kLadybird, e.from, cell_ * 0.8f, 0.45f, centre(e.at) - centre(e.from));
        break;
      case EventKind::JellyCrushed:
        if (qv::GameObject* j = floorObjects_[i]) {
          effect(art::kSpark, e.at, cell_ * 1.1f, 0.35f);
          // When the hook answers true, the object is the game's to change or destroy. The list
          // entry is cleared after the last layer either way, so later events do not touch an
          // object that may be gone.
          if (!hooks_->jellyCrushed(*j, e.value)) {
            if (e.value <= 0) {
              scene().destroyNow(*j);
            } else if (auto* img = j->get<qv::UiImage>()) {
              img->texture = art::jellyName(e.value);
            }
          }
          if (e.value <= 0) floorObjects_[i] = nullptr;
        }
        break;
      case EventKind::BlockCrushed:
        if (qv::GameObject* k = blockObjects_[i]) {
          effect(art::kSpark, e.at, cell_ * 1.2f, 0.35f);
          const Cell* c = b.cell(e.at);
          // The model is asked as well as the event: the batch is shown after the model has
          // changed, so the block may already be gone even if this event still reports layers.
          bool gone = e.value <= 0 || !c || c->block == BlockKind::None;
          if (hooks_->blockCrushed(*k, e.value)) {
            if (gone) blockObjects_[i] = nullptr;  // the game takes it away
          } else if (gone) {
            scene().destroyNow(*k);
            blockObjects_[i] = nullptr;
          } else if (auto* img = k->get<qv::UiImage>()) {
            img->texture = art::blockName(c->block, e.value);
          }
        }
        break;
      case EventKind::WeedGrew:
        // An object already in the cell is kept, as replacing the pointer would leave the old one
        // on screen.
        if (!blockObjects_[i]) {
          blockObjects_[i] = &scene().create("Block", blocks_);
          picture(*blockObjects_[i], art::blockName(BlockKind::Weed, 1), centre(e.at), cell_ * 0.96f);
          if (const Cell* c = b.cell(e.at)) hooks_->blockCreated(*blockObjects_[i], *c);
        }
        break;
      case EventKind::JamSpread:
        if (!jamObjects_[i]) {
          jamObjects_[i] = &scene().create("Jam", floor_);
          picture(*jamObjects_[i], art::kJam, centre(e.at), cell_ * 0.96f);
        }
        break;
      case EventKind::Score:
        // Scores are added up by cell, so two events of 20 and 40 on one cell make a single bubble
        // of 60.
        points[static_cast<int>(i)] += e.value;
        break;
      default: break;
    }
  }
  // This has to follow the loop. Run earlier, it would create spawned chips straight in their
  // slots, without the slide, and the Spawned events would then make them twice; fired bombs would
  // also be gone from `chips_` before they could swell.
  sync();
  int shown = 0;
  for (auto& [i, p] : points) {
    Coord c{i % b.width(), i / b.width()};
    hooks_->scored(slotObjects_[static_cast<size_t>(i)], p);
    // Bubbles stop at ten in a batch to keep the board readable, while the hook above still hears
    // about the remaining cells.
    if (shown++ < 10) bubble(c, p);
  }
  // One sound stands for the whole batch, and a bomb drowns out a plain match.
  if (fired) hooks_->soundShot("Bomb");
  else if (crushed) hooks_->soundShot("Match");
}

void BoardView::effect(const char* texture, Coord at, float size, float life, glm::vec2 to) {
  qv::GameObject& o = scene().create("Effect", effects_);
  picture(o, texture, centre(at), size);
  effectsLive_.push_back({&o, 0.0f, life, centre(at), centre(at) + to, size, false});
}

void BoardView::bubble(Coord at, int points) {
  qv::GameObject& o = scene().create("Score", effects_);
  o.add<qv::UiRect>().place({0.5f, 0.5f}, centre(at), {cell_ * 2, cell_ * 0.6f});
  auto& t = o.add<qv::UiText>(std::to_string(points), static_cast<int>(cell_ * 0.42f));
  t.bold = true;
  t.alignment = qv::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  t.colour = {1.0f, 1.0f, 1.0f, 1.0f};
  // The text flag keeps animate() from scaling the bubble; it just rises by 0.8 of a cell and
  // fades over 0.7 s.
  effectsLive_.push_back({&o, 0.0f, 0.7f, centre(at), centre(at) + glm::vec2(0, cell_ * 0.8f), 0.0f, true});
}

// --- the frame ---

void BoardView::update() {
  if (!play_) return;
  float dt = time().deltaTime;
  phaseTime_ += dt;
  switch (phase_) {
    case Phase::Idle:
      // The level's clock is advanced in the idle phase alone, so swaps and cascades cost the
      // player no time.
      play_->tick(dt);
      if (!play_->playing()) {
        phase_ = Phase::Ended;
        showHint(false);
        hooks_->levelEnded(*play_);
        break;
      }
      idleTime_ += dt;
      if (idleTime_ >= hintDelay && !hintShown_) showHint(true);
      break;
    case Phase::Swap:
      if (phaseTime_ >= swapDuration) {
        phase_ = Phase::Cascade;
        // Filling the timer makes the cascade loop run on the next frame instead of waiting
        // another tick.
        phaseTime_ = tickSeconds;  // the first step comes at once
      }
      break;
    case Phase::SwapBack:
      // The bounce goes out and back, one swapDuration each way: 0.4 s at the default of 0.2.
      if (phaseTime_ >= 2 * swapDuration) {
        phase_ = Phase::Idle;
        idleTime_ = 0;
        for (Coord c : {swapping_.a, swapping_.b})
          if (qv::GameObject* o = chipObject(c))
            if (auto* v = o->get<ChipView>()) v->offset_ = {};
      }
      break;
    case Phase::Cascade:
      // A slow frame catches up with several steps. With ticks of 0.08 s, 0.2 s on the timer runs
      // two steps and leaves 0.04 s. endMove() changes the phase, which stops the loop even if
      // time is left.
      while (phaseTime_ >= tickSeconds && phase_ == Phase::Cascade) {
        phaseTime_ -= tickSeconds;
        if (++cascadeSteps_ < kMaxCascadeSteps && play_->stepMove()) applyEvents();
        else endMove();
      }
      break;
    case Phase::Ended: break;
  }
  animate(dt);
}

void BoardView::endMove() {
  // The flag is read and cleared together, so the next swap ends as a normal move again.
  if (std::exchange(boosting_, false)) play_->finishBoost();
  else play_->finishMove();
  applyEvents();
  hooks_->moveMade(*play_);
  // The hint is searched for after finishing, since the old one may name cells whose chips have
  // changed.
  hint_ = play_->board().findMove();
  idleTime_ = 0;
  logHint();
  if (!play_->playing()) {
    phase_ = Phase::Ended;
    hooks_->levelEnded(*play_);
  } else {
    phase_ = Phase::Idle;
  }
}

void BoardView::animate(float dt) {
  // A chip covers one cell in one swap or one tick, so it arrives as the next step is due: 48
  // units in 0.08 s is 600 units a second. The lower bound avoids dividing by zero.
  float speed = cell_ / std::max(0.01f, phase_ == Phase::Swap ? swapDuration : tickSeconds);
  for (auto& [id, v] : chips_) {
    float len = glm::length(v->offset_);
    if (phase_ == Phase::SwapBack) continue;  // set below
    // The last stretch snaps to zero, because subtracting a full step there would carry the chip
    // past its slot.
    if (len > 0) v->offset_ = len <= speed * dt ? glm::vec2(0) : v->offset_ * (1 - speed * dt / len);
    v->pop_ += (1.0f - v->pop_) * std::min(1.0f, dt * 10);
  }
  if (phase_ == Phase::SwapBack) {
    float t = std::clamp(phaseTime_ / swapDuration, 0.0f, 2.0f);
    // k rises from 0 to 1 and falls back. With a swapDuration of 0.2 s, 0.3 s gives t = 1.5 and k
    // = 0.5: both chips are halfway home.
    float k = t <= 1 ? t : 2 - t;
    glm::vec2 d = centre(swapping_.b) - centre(swapping_.a);
    if (qv::GameObject* o = chipObject(swapping_.a)) o->get<ChipView>()->offset_ = d * k;
    if (qv::GameObject* o = chipObject(swapping_.b)) o->get<ChipView>()->offset_ = -d * k;
  }
  // Finished objects are collected and destroyed after the loops, as destroying them inside would
  // change the child lists being walked.
  std::vector<qv::GameObject*> gone;
  for (qv::Transform* t : effects_ ? effects_->transform().children() : std::vector<qv::Transform*>{}) {
    auto* v = t->gameObject().get<ChipView>();
    if (!v || !v->dying_) continue;
    v->dieTime_ += dt;
    float k = v->dieTime_ / kDieSeconds;
    v->pop_ = 1 + k * 0.8f;
    if (auto* img = t->gameObject().get<qv::UiImage>()) img->setAlpha(1 - k);
    if (k >= 1) gone.push_back(&t->gameObject());
  }
  for (auto& [id, v] : chips_) {
    if (auto* r = v->gameObject().get<qv::UiRect>()) r->anchoredPosition = v->offset_;
    v->gameObject().transform().setLocalScale(glm::vec3(v->pop_, v->pop_, 1));
  }
  for (qv::Transform* t : effects_ ? effects_->transform().children() : std::vector<qv::Transform*>{}) {
    auto* v = t->gameObject().get<ChipView>();
    if (!v) continue;
    if (auto* r = t->gameObject().get<qv::UiRect>()) r->anchoredPosition = v->offset_;
    t->gameObject().transform().setLocalScale(glm::vec3(v->pop_, v->pop_, 1));
  }
  for (auto it = effectsLive_.begin(); it != effectsLive_.end();) {
    it->age += dt;
    float k = std::min(1.0f, it->age / it->life);
    if (auto* r = it->obj->get<qv::UiRect>()) r->anchoredPosition = it->from + (it->to - it->from) * k;
    // A picture grows from 0.4 to 1.2 of its size over its life. The squared fade keeps it visible
    // longer: halfway through, alpha is still 0.75.
    if (!it->text) it->obj->transform().setLocalScale(glm::vec3(0.4f + 0.8f * k, 0.4f + 0.8f * k, 1));
    if (auto* g = it->obj->get<qv::UiImage>()) g->setAlpha(1 - k * k);
    if (auto* g = it->obj->get<qv::UiText>()) g->setAlpha(1 - k * k);
    if (it->age >= it->life) {
      gone.push_back(it->obj);
      // The record goes before its object is destroyed below, so `effectsLive_` holds no pointer
      // to a dead object.
      it = effectsLive_.erase(it);
    } else {
      ++it;
    }
  }
  for (qv::GameObject* o : gone) scene().destroyNow(*o);
  if (hintShown_ && hints_) {
    // Alpha swings between 0.1 and 1, about once a second.
    float pulse = 0.55f + 0.45f * std::sin(time().time * 6.0f);
    for (qv::Transform* t : hints_->transform().children())
      if (auto* img = t->gameObject().get<qv::UiImage>()) img->setAlpha(pulse);
  }
}

// --- swaps and hints ---

bool BoardView::trySwap(Coord a, Coord b) {
  // True means that an animation has started, not that the move counted: a bounced swap also
  // returns true.
  if (!play_ || phase_ != Phase::Idle || !play_->playing() || !play_->board().canSwap(a, b)) return false;
  showHint(false);
  select(std::nullopt);
  idleTime_ = 0;
  swapping_ = {a, b};
  phaseTime_ = 0;
  cascadeSteps_ = 0;
  auto where = [](Coord c) { return std::to_string(c.x) + "," + std::to_string(c.y); };
  if (play_->beginMove(a, b)) {
    log("match-three: swap " + where(a) + " " + where(b));
    hooks_->soundShot("Swap");
    // The model has swapped already, so sync() moves both chips to their new slots with an offset
    // back to the old ones. The swap phase gives them time to slide before the cascade starts.
    applyEvents();
    hooks_->moveMade(*play_);
    phase_ = Phase::Swap;
  } else {
    // Nothing in the model is to be shown for a refused swap, so its events are dropped. animate()
    // moves the two chips by offset while they stay in their own slots.
    play_->board().takeEvents();
    log("match-three: swap " + where(a) + " " + where(b) + " bounced back");
    hooks_->soundShot("SwapBack");
    phase_ = Phase::SwapBack;
  }
  return true;
}

// A half-made gesture, a selection or an unread tap is dropped on switching, so that it does not
// act under the other mode.
void BoardView::setTouch(bool on) {
  touch_ = on;
  tap_.reset();
  pressed_.reset();
  select(std::nullopt);
}

bool BoardView::boost(const std::function<bool(Board&)>& change) {
  // `change` is not called unless the player may act, and when it returns false the board view
  // stays as it was.
  if (!mayAct() || !change(play_->board())) return false;
  showHint(false);
  select(std::nullopt);
  idleTime_ = 0;
  cascadeSteps_ = 0;
  applyEvents();
  // Tells endMove() to close the cascade with finishBoost() instead of finishMove().
  boosting_ = true;
  phase_ = Phase::Cascade;
  // Unlike after a swap, the timer starts empty, so the booster's own effects are seen for one
  // tick before chips fall.
  phaseTime_ = 0;
  return true;
}

void BoardView::logHint() {
  if (hint_)
    log("match-three: hint " + std::to_string(hint_->a.x) + "," + std::to_string(hint_->a.y) + " " +
        std::to_string(hint_->b.x) + "," + std::to_string(hint_->b.y));
}

void BoardView::PlayHint() {
  // The hint may be out of date during a cascade, but trySwap() refuses it there because the board
  // is not idle.
  if (hint_) trySwap(hint_->a, hint_->b);
}

void BoardView::showHint(bool on) {
  // Set even when there is no hint to draw; otherwise update() would call this again on each idle
  // frame.
  hintShown_ = on;
  if (!hints_) return;
  std::vector<qv::GameObject*> old;
  for (qv::Transform* t : hints_->transform().children())
    if (t->gameObject().name() == "Hint") old.push_back(&t->gameObject());
  for (qv::GameObject* o : old) scene().destroyNow(*o);
  if (!on || !hint_) return;
  for (Coord c : {hint_->a, hint_->b}) {
    qv::GameObject& o = scene().create("Hint", hints_);
    picture(o, art::kHint, centre(c), cell_);
  }
}

void BoardView::select(std::optional<Coord> c) {
  selected_ = c;
  if (!hints_) return;
  for (qv::Transform* t : hints_->transform().children())
    if (t->gameObject().name() == "Selected") {
      // Leaving the loop at once matters, since the child list has just changed. One removal is
      // enough because a new marker is made only after the old one is gone.
      scene().destroyNow(t->gameObject());
      break;
    }
  if (!c) return;
  qv::GameObject& o = scene().create("Selected", hints_);
  picture(o, art::kHint, centre(*c), cell_ * 1.04f).colour = {1.0f, 0.9f, 0.3f, 1.0f};
}

// --- pointer ---

std::optional<Coord> BoardView::cellAt(glm::vec2 pixel, const qv::UiArea& area) const {
  if (!play_ || area.width <= 0 || area.height <= 0) return std::nullopt;
  const Board& b = play_->board();
  glm::vec2 rel = (pixel - area.min()) / area.size();
  // Rounding down, not towards zero, keeps points just outside from counting as the edge cell:
  // -0.08 becomes -1, which the board has no cell for, where a plain cast would give 0.
  Coord c{static_cast<int>(std::floor(rel.x * b.width())), static_cast<int>(std::floor(rel.y * b.height()))};
  if (!b.cell(c)) return std::nullopt;
  return c;
}

void BoardView::onPointerDown(const qv::UiPointerEvent& e) {
  if (!touch_) {
    // A press that misses the cells leaves an earlier unread tap in place.
    if (auto c = cellAt(e.position, e.area)) tap_ = c;
    return;
  }
  pressed_ = cellAt(e.position, e.area);
  dragUsed_ = false;
  idleTime_ = 0;
}

void BoardView::onDrag(const qv::UiPointerEvent& e) {
  if (!touch_ || !pressed_ || dragUsed_ || !play_) return;
  glm::vec2 d = e.position - e.pressPosition;
  float cellPixels = e.area.width / static_cast<float>(play_->board().width());
  // The pointer has to travel about a third of a cell first: 14 pixels where cells are 40 wide.
  // Shorter movements can still end as a tap.
  if (glm::length(d) < cellPixels * 0.35f) return;
  // The longer axis picks the side, and an exact diagonal counts as horizontal.
  Side s = std::abs(d.x) >= std::abs(d.y) ? (d.x > 0 ? Side::Right : Side::Left) : (d.y > 0 ? Side::Top : Side::Bottom);
  // Set even if the swap is refused: one press makes one attempt, and the click that ends the drag
  // is then not taken as a tap.
  dragUsed_ = true;
  trySwap(*pressed_, *pressed_ + s);
}

void BoardView::onPointerClick(const qv::UiPointerEvent& e) {
  std::optional<Coord> c = cellAt(e.position, e.area);
  if (!touch_ || !c || dragUsed_) return;
  if (selected_ && sideBetween(*selected_, *c) != Side::Null) {
    // Copied first, because select() clears `selected_`.
    Coord from = *selected_;
    select(std::nullopt);
    trySwap(from, *c);
  } else if (selected_ && *selected_ == *c) {
    select(std::nullopt);
  } else {
    // The first tap, or a tap on a cell that is not a neighbour, makes that cell the new starting
    // point.
    select(c);
  }
}

}  // namespace m3
