// Slots, generators, teleports, jelly and the board background.
#include "game/match3/slot.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"

namespace game {

using m3::Side;

namespace {
// Links the board's slots into a grid, feeds it with new chips, wears its jelly down and fits the
// background behind it. The slots live in a shared registry keyed by coordinate, and chip movement
// follows the neighbour links and gravity stored on each slot. Generators and teleports attach
// themselves to their slot in awake, which must come before Slot::Initialize for a teleport to be
// resolved. Walls come after Initialize, because it rebuilds the links and clears every wall.
// Scoring and sounds go through the current level session, and are skipped when there is none.
size_t at(Side s) { return static_cast<size_t>(s); }
// The mask has no entry for Null, so straight sides shift down by one to 0..3. Null or a diagonal
// would index outside it.
size_t wall(Side s) { return static_cast<size_t>(s) - 1; }
}  // namespace

// --- Slot ---

Slot* Slot::GetSlot(qv::Engine& engine, m3::Coord position) {
  auto& all = engine.service<Match3Shared>().slots;
  auto it = all.find(position);
  return it == all.end() ? nullptr : it->second;
}

void Slot::Initialize(qv::Engine& engine, const std::vector<Slot*>& slots) {
  auto& all = engine.service<Match3Shared>().slots;
  for (Slot* s : slots) all.emplace(s->coord, s);  // a taken coordinate keeps its first slot
  // Covers the whole registry and not just the slots passed in, so slots registered earlier also
  // get fresh links and lose their walls.
  for (auto& [c, s] : all) {
    for (Side side : m3::kAllSides) s->nearSlot[at(side)] = GetSlot(engine, c + side);
    s->nearSlot[at(Side::Null)] = nullptr;
    s->wallMask.fill(false);
  }
  // Needs a second pass, since following gravity to a neighbour relies on the links made above. A
  // slot whose chips fall to the Bottom makes the slot below it receive from the Top.
  for (auto& [c, s] : all) {
    if (!s->hasGravity) continue;
    Side g = s->slotGravity.gravityDirection;
    if (Slot* n = (*s)[g]) n->slotGravity.fallingDirection = m3::mirror(g);
    if (s->slotTeleport) s->slotTeleport->Initialize();
  }
}

void Slot::setChip(m3::ChipView* c) {
  if (!c) {
    if (chip_) chip_->slot = nullptr;
    chip_ = nullptr;
    return;
  }
  if (chip_ && chip_ != c) chip_->slot = nullptr;
  chip_ = c;
  c->gameObject().transform().setParent(&gameObject().transform(), false);
  // The old slot must let go while c->slot still points to it. Its setChip(nullptr) clears
  // c->slot, so the new owner is written last.
  if (c->slot && c->slot != &gameObject())
    if (Slot* old = c->slot->get<Slot>(); old && old->chip_ == c) old->setChip(nullptr);
  c->slot = &gameObject();
}

void Slot::SetWall(Side side) {
  if (!m3::isStraight(side)) return;
  wallMask[wall(side)] = true;
  // Cuts the link from both ends, so neither slot can reach the other, though the wall itself is
  // recorded only on this one.
  auto cut = [&](Side s) {
    if (Slot* n = nearSlot[at(s)]) n->nearSlot[at(m3::mirror(s))] = nullptr;
    nearSlot[at(s)] = nullptr;
  };
  for (Side s : m3::kStraightSides)
    if (wallMask[wall(s)]) cut(s);
  // A diagonal closes only when both of its straight parts are walled: Top and Right together cut
  // TopRight, Top alone cuts no diagonal.
  for (Side d : m3::kDiagonalSides)
    if (wallMask[wall(m3::horizontalPart(d))] && wallMask[wall(m3::verticalPart(d))]) cut(d);
}

int Slot::SetScore(float s) {
  LevelSession* session = engine().service<Match3Shared>().session;
  if (!session || !session->play()) return 0;
  m3::Stats& stats = session->play()->board().stats();
  // Halves go to the even number under the default rounding mode: with multiplier 1, 2.5 gives 2
  // and 3.5 gives 4.
  int points = static_cast<int>(std::nearbyint(static_cast<double>(stats.multiplier) * s));
  stats.score += points;
  session->showScore(*this, points);
  return points;
}

bool Slot::GetChipShadow() const {
  const Slot* s = (*this)[slotGravity.fallingDirection];
  // The limit ends the walk when falling directions form a loop. A block is tested before a chip,
  // so a chip inside a blocked slot does not count.
  for (int seen = 0; s && seen < 40; ++seen) {
    if (s->block) return false;
    if (s->chip_ || s->generator) return true;
    s = (*s)[s->slotGravity.fallingDirection];
  }
  return false;
}

void Slot::onDestroy() {
  auto& all = engine().service<Match3Shared>().slots;
  auto it = all.find(coord);
  // A slot that lost its coordinate to an earlier one must not erase that one's entry.
  if (it != all.end() && it->second == this) all.erase(it);
}

// --- SlotGenerator ---

void SlotGenerator::awake() {
  slot = gameObject().get<Slot>();
  if (slot) slot->generator = true;
}

glm::vec2 SlotGenerator::spawnOffset(Side g) {
  // Each axis is set on its own, so Bottom gives (0, 0.4) and BottomRight gives (-0.4, 0.4).
  glm::vec2 o(0.0f);
  if (g == Side::Right || g == Side::TopRight || g == Side::BottomRight) o.x = -0.4f;
  if (g == Side::Left || g == Side::TopLeft || g == Side::BottomLeft) o.x = 0.4f;
  if (g == Side::Top || g == Side::TopRight || g == Side::TopLeft) o.y = -0.4f;
  if (g == Side::Bottom || g == Side::BottomRight || g == Side::BottomLeft) o.y = 0.4f;
  return o;
}

m3::Chip SlotGenerator::Make(m3::Play& play) {
  if (!slot || slot->chip() || slot->block) return {};
  float now = static_cast<float>(time().time);
  // The wait restarts only when a chip is made, so a slot that has been full for longer than the
  // delay is refilled at once.
  if (now - lastTime < delay) return {};
  lastTime = now;
  m3::Board& board = play.board();
  const m3::LevelDesc& level = play.level();
  int drops = play.dropsToCreate();
  // The threshold falls as drops are delivered. With 4 drops in the level, all 4 owed gives 4 x
  // 0.6 / 4 + 0.4 = 1.0, and 2 owed gives 0.7.
  if (level.target == m3::TargetKind::SugarDrop && drops > 0 && level.sugarDrops > 0 &&
      (board.stats().sugarOnBoard == 0 ||
       play.remainingResource() <= static_cast<float>(drops) * 0.6f / static_cast<float>(level.sugarDrops) + 0.4f)) {
    play.setDropsToCreate(drops - 1);
    return board.makeChip(m3::ChipKind::SugarDrop, -1);
  }
  // A stone portion of 0.1 leaves about nine plain chips in ten.
  if (random().value() > level.stonePortion)
    return board.makeChip(m3::ChipKind::Plain, random().range(0, level.colours));
  return board.makeChip(m3::ChipKind::Stone, -1);
}

// --- SlotTeleport ---

void SlotTeleport::awake() {
  slot = gameObject().get<Slot>();
  if (slot) slot->slotTeleport = this;
}

void SlotTeleport::Initialize() {
  if (!enabled()) return;
  target = Slot::GetSlot(engine(), target_postion);
  if (!target) {
    // Clears the slot's pointer too, so that later code following it finds no teleport.
    if (slot) slot->slotTeleport = nullptr;
    setEnabled(false);
    return;
  }
  target->teleportTarget = true;
}

// --- Jelly ---

const qv::MessageTable& Jelly::messages() const {
  static const auto table = qv::MessageTable::make<Jelly>({
      {"JellyCrush", &Jelly::JellyCrush},
  });
  return table;
}

void Jelly::start() {
  show();
  // Neighbouring jellies should not wobble in step.
  wobbleSpeed = random().range(0.4f, 0.8f);
  wobblePhase = random().range(0.0f, 1.0f);
}

void Jelly::show() {
  if (level < 1 || sprites.empty()) return;
  // Levels above the number of pictures share the last one: level 5 with three pictures shows
  // index 2.
  if (auto* img = gameObject().get<qv::UiImage>())
    img->texture = sprites[static_cast<size_t>(std::min<int>(level, static_cast<int>(sprites.size()))) - 1];
}

void Jelly::JellyCrush() {
  LevelSession* session = engine().service<Match3Shared>().session;
  // A level 3 jelly takes three hits: two lower it to 2 and 1 with a new picture, the third
  // removes the object.
  if (level <= 1) {
    level = 0;
    if (session) session->soundShot("JellyCrush");
    scene().destroy(gameObject());
    return;
  }
  --level;
  if (session) session->soundShot("JellyrHit");
  show();
}

// --- FieldBackground ---

void FieldBackground::stretch(qv::UiRect& r, float pictureAspect, float screenAspect) {
  r.anchorMin = {0.0f, 0.0f};
  r.anchorMax = {1.0f, 1.0f};
  r.anchoredPosition = {0.0f, 0.0f};
  // With the anchors at the parent's corners, this size is added to the parent's, so 1200 is split
  // between two opposite sides. Equal aspects take the vertical branch.
  r.sizeDelta = pictureAspect > screenAspect ? glm::vec2(1200.0f, 0.0f) : glm::vec2(0.0f, 1200.0f);
}

void FieldBackground::onEnable() {
  if (!image) image = gameObject().get<qv::UiImage>();
  LoadBackground();
}

void FieldBackground::update() {
  glm::ivec2 now = engine().input().screenSize();
  if (now != screen_) LoadBackground();
}

void FieldBackground::LoadBackground() {
  // Remembered before the early return below, so a missing picture does not make update() try
  // again every frame.
  screen_ = engine().input().screenSize();
  const std::string& picture = engine().service<Match3Shared>().background;
  if (!image || picture.empty()) return;
  image->texture = picture;
  // A picture whose texture is not found is treated as square.
  float pictureAspect = 1.0f;
  if (auto* render = engine().system<qv::RenderSystem>())
    if (auto t = render->textureByName(picture)) pictureAspect = t->aspect();
  float screenAspect = screen_.y > 0 ? static_cast<float>(screen_.x) / static_cast<float>(screen_.y) : 1.0f;
  if (auto* r = gameObject().get<qv::UiRect>()) stretch(*r, pictureAspect, screenAspect);
}

}  // namespace game
