// The board on screen: swaps by two taps and by a drag, bounces that cost nothing, the hint, and chip
// objects that follow the model through a whole move.
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "kits/match3/board_view.h"
#include "tests/kits/match3/fixture.h"
#include "tests/support/test_world.h"

namespace m3 {
namespace {

struct ViewTest : ::testing::Test {
  qv::test::TestWorld w;
  BoardView* view = nullptr;
  LevelDesc level = test::level(test::open(6, 6));
  qv::UiArea area{100, 50, 300, 300};  // the board's screen rectangle: 50 pixels a cell

  void SetUp() override {
    w.load("view", [this](qv::Scene& s) {
      qv::GameObject& b = s.create("Board");
      b.add<qv::UiRect>().sizeDelta = {300, 300};
      view = &b.add<BoardView>();
    });
    view->startLevel(level, 4, nullptr);
  }
  qv::UiPointerEvent at(Coord c, glm::vec2 nudge = {}) {
    qv::UiPointerEvent e;
    e.position = area.min() + glm::vec2(c.x + 0.5f, c.y + 0.5f) * 50.0f + nudge;
    e.pressPosition = e.position - nudge;
    e.area = area;
    return e;
  }
  std::optional<Move> invalidMove() {
    const Board& b = view->play()->board();
    for (const Cell& c : b.cells())
      if (b.canSwap(c.coord, c.coord + Side::Right) && !b.isValidMove(c.coord, c.coord + Side::Right))
        return Move{c.coord, c.coord + Side::Right};
    return std::nullopt;
  }
  void settle() { w.run(4); }
  // Every chip of the model has one object, in the slot of its cell.
  void expectFollowing() {
    for (const Cell& c : view->play()->board().cells()) {
      qv::GameObject* o = view->chipObject(c.coord);
      ASSERT_NE(o, nullptr) << c.coord.x << "," << c.coord.y;
      EXPECT_EQ(o->transform().parent(), &view->slotObject(c.coord)->transform());
      EXPECT_EQ(o->get<ChipView>()->chip.id, c.chip.id);
    }
  }
};

TEST_F(ViewTest, TwoTapsOnNeighboursSwapAndAThirdTapElsewhereOnlySelects) {
  auto m = view->hint();
  ASSERT_TRUE(m);
  view->onPointerDown(at(m->a));
  view->onPointerClick(at(m->a));
  view->onPointerDown(at(m->b));
  view->onPointerClick(at(m->b));
  EXPECT_EQ(view->play()->movesLeft(), 9);
  settle();
  EXPECT_TRUE(view->idle());
  expectFollowing();
  // A tap, then a tap two cells away, swaps nothing.
  view->onPointerClick(at({0, 0}));
  view->onPointerClick(at({2, 0}));
  EXPECT_EQ(view->play()->movesLeft(), 9);
}

TEST_F(ViewTest, ADragSwapsTowardsItsDirectionAndAnInvalidOneBouncesBackFree) {
  auto bad = invalidMove();
  ASSERT_TRUE(bad);
  std::vector<uint32_t> ids;
  for (const Cell& c : view->play()->board().cells()) ids.push_back(c.chip.id);
  view->onPointerDown(at(bad->a));
  view->onDrag(at(bad->a, {30, 4}));
  EXPECT_TRUE(view->busy()) << "the bounce plays";
  settle();
  EXPECT_TRUE(view->idle());
  EXPECT_EQ(view->play()->movesLeft(), 10);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(view->play()->board().cells()[i].chip.id, ids[i]);
  expectFollowing();
  // A drag shorter than a third of a cell is not a swap yet.
  auto m = view->hint();
  view->onPointerDown(at(m->a));
  view->onDrag(at(m->a, {10, 0}));
  EXPECT_TRUE(view->idle());
}

TEST_F(ViewTest, TheHintShowsAfterIdleAndPlaysByMessage) {
  w.run(view->hintDelay + 0.5);
  qv::GameObject* hints = nullptr;
  for (qv::Transform* t : view->gameObject().transform().children())
    if (t->gameObject().name() == "Hints") hints = &t->gameObject();
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->transform().childCount(), 2u);
  view->gameObject().send("PlayHint");
  EXPECT_EQ(view->play()->movesLeft(), 9);
  EXPECT_EQ(hints->transform().childCount(), 0u);
  settle();
  expectFollowing();
}

}  // namespace
}  // namespace m3
