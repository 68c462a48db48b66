// The beat buttons and the score on a small floor: a controller on "Interface", its light and score text, and a
// button template with its picture, ring and panel. Taps go through the picture's UI button, time-outs through
// the button's own delayed call.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/musical/ia_boton_musica.h"
#include "game/musical/salabaile.h"
#include "game/ui/animated_panel.h"
#include "game/ui/ui_builders.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

constexpr glm::vec2 kCampo{2.0f, 0.5f};

std::shared_ptr<qv::AudioClip> blip(const char* name) { return qv::AudioClip::fromPcm(name, std::vector<float>(441, 0.1f), 1, 44100); }

class Floor {
 public:
  explicit Floor(std::vector<std::string> spr = {"p0", "p1", "p2"}) {
    w.load("floor", [this, spr](qv::Scene& s) {
      qv::GameObject& canvas = ui::canvas(s, "Canvas").gameObject();
      qv::GameObject& luzObj = s.create("Luz");
      light = &luzObj.add<qv::Light>(qv::LightType::Point);
      light->setIntensity(salabaile::kGlow);
      qv::UiText& score = ui::label(s, "CartelPuntos", canvas, {0, 1}, {60, -20}, {80, 30}, "?", 20, glm::vec4(1));
      qv::GameObject& zona = ui::element(s, "Zona", canvas, {0.5f, 0}, {0, 60}, {0, 0});
      qv::GameObject& tpl = ui::element(s, "BotonPulsa", zona, {0.5f, 0}, {0, 0}, {80, 80});
      tpl.add<qv::AudioSource>();
      auto& ia = tpl.add<IABotonMusica>();
      ia.spr = spr;
      ia.beep = blip("hit");
      ia.beep2 = blip("miss");
      ia.campo = kCampo;
      qv::GameObject& panel = ui::element(s, "Panel", tpl, {0.5f, 0.5f}, {0, 0}, {80, 80});
      AnimatedPanel::addStandardClips(panel.add<qv::Animation>());
      ui::element(s, "Anillo", panel, {0.5f, 0.5f}, {0, 0}, {80, 80}).add<qv::UiImage>("ring");
      qv::GameObject& pic = ui::element(s, "Imagen", panel, {0.5f, 0.5f}, {0, 0}, {64, 64});
      pic.add<qv::UiImage>("own");
      pic.add<qv::UiButton>().onClick.add([](qv::UiButton& b) { pulsaBotonMusica(b.gameObject()); });
      tpl.setActive(false);
      qv::GameObject& iface = s.create("Interface");
      iface.add<qv::AudioSource>();
      ctl = &iface.add<salabaile>();
      ctl->BotonPulsa = qv::ObjectRef(&tpl);
      ctl->Zona = qv::ObjectRef(&zona);
      ctl->luz = qv::Ref<qv::Light>(light);
      ctl->CartelPuntos = qv::Ref<qv::UiText>(&score);
    });
    w.step();
  }

  // A new button on a beat, started.
  IABotonMusica& beat() {
    ctl->RecibeEvento(0);
    w.step();
    return *button(ctl->botonesCreados());
  }
  IABotonMusica* button(int n) {
    qv::GameObject* o = w.engine.scene()->find("BotonPulsa" + std::to_string(n));
    return o ? o->get<IABotonMusica>() : nullptr;
  }
  // A tap on the button's picture, as the UI delivers it.
  static void tap(IABotonMusica& b) { ui::findBelow(b.gameObject(), "Imagen")->get<qv::UiButton>()->click(); }
  static size_t sounds(IABotonMusica& b) { return b.gameObject().get<qv::AudioSource>()->oneShotsPlaying(); }
  std::string shown() { return w.engine.scene()->find("CartelPuntos")->get<qv::UiText>()->text; }

  qv::test::TestWorld w;
  salabaile* ctl = nullptr;
  qv::Light* light = nullptr;
};

TEST(BeatButtons, HitsAddOneMissesTakeTwoAndThePointsNeverGoBelowZero) {
  struct Case {
    const char* beats;  // h: tapped, m: left to time out
    std::vector<int> after;
  };
  const Case cases[] = {
      {"mm", {0, 0}},                     // two misses at the start leave nothing, not -4
      {"hhm", {1, 2, 0}},
      {"hhhm", {1, 2, 3, 1}},
      {"mhmhh", {0, 1, 0, 1, 2}},
      {"hhhhhmm", {1, 2, 3, 4, 5, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beats);
    Floor f;
    EXPECT_EQ(f.shown(), "0");
    for (size_t i = 0; c.beats[i]; ++i) {
      IABotonMusica& b = f.beat();
      if (c.beats[i] == 'h')
        Floor::tap(b);
      else
        f.w.run(IABotonMusica::kWindow + 0.05);
      f.w.step();
      EXPECT_EQ(f.ctl->puntos, c.after[i]) << "after beat " << i;
      EXPECT_EQ(f.shown(), std::to_string(c.after[i]));
    }
  }
}

// Whatever reaches a button first, a tap or its time-out, is its only effect: a second tap, or the other one
// arriving in the same frame, changes nothing and plays nothing.
TEST(BeatButtons, ATapAndATimeOutOfOneButtonHaveOneEffectWhicheverComesFirst) {
  enum Hit { Tap, TimeOut };
  struct Case {
    const char* name;
    Hit first, second;
    int points;  // from 3
    bool flashed;
  };
  const Case cases[] = {
      {"double tap", Tap, Tap, 4, true},
      {"tap, then its time-out in the same frame", Tap, TimeOut, 4, true},
      {"time-out, then a tap in the same frame", TimeOut, Tap, 1, false},
      {"time-out twice", TimeOut, TimeOut, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floor f;
    f.ctl->puntos = 3;
    IABotonMusica& b = f.beat();
    for (Hit h : {c.first, c.second}) h == Tap ? Floor::tap(b) : b.Destruye();
    EXPECT_EQ(f.ctl->puntos, c.points);
    EXPECT_EQ(Floor::sounds(b), 1u);
    EXPECT_EQ(b.pulsado, c.first == Tap);
    EXPECT_FLOAT_EQ(f.light->intensity(), c.flashed ? salabaile::kFlash : salabaile::kGlow);
    // The time-out that a tap cancelled never comes later either.
    f.w.run(IABotonMusica::kWindow);
    EXPECT_EQ(f.ctl->puntos, c.points);
  }
}

TEST(BeatButtons, AnUntappedButtonRunsOutAfterItsWindowWhileItsRingClosesThenIsGone) {
  Floor f;
  f.ctl->puntos = 5;
  IABotonMusica& b = f.beat();
  qv::ObjectRef self(&b.gameObject());
  qv::Transform& ring = ui::findBelow(b.gameObject(), "Anillo")->transform();
  float widest = ring.localScale().x;
  EXPECT_NEAR(widest, 1.0f + IABotonMusica::kRingReach, 0.05f);
  f.w.run(1.25);
  EXPECT_NEAR(ring.localScale().x, 1.0f + IABotonMusica::kRingReach * 0.5f, 0.05f) << "half-way round its window";
  f.w.run(1.1);
  EXPECT_FALSE(b.muerto);
  EXPECT_EQ(f.ctl->puntos, 5);
  EXPECT_LT(ring.localScale().x, 1.1f);
  f.w.run(0.2);
  EXPECT_TRUE(b.muerto);
  EXPECT_FALSE(b.pulsado);
  EXPECT_EQ(f.ctl->puntos, 3);
  EXPECT_TRUE(ui::findBelow(b.gameObject(), "Panel")->get<qv::Animation>()->isPlaying(AnimatedPanel::kHideClip));
  f.w.run(IABotonMusica::kGone - 0.1);
  EXPECT_TRUE(self) << "it hides for half a second before it goes";
  f.w.run(0.2);
  EXPECT_FALSE(self);
}

TEST(BeatButtons, ATappedButtonFlashesTheLightShrinksAwayAndIsGoneHalfASecondLater) {
  Floor f;
  IABotonMusica& b = f.beat();
  qv::ObjectRef self(&b.gameObject());
  f.w.run(0.5);
  Floor::tap(b);
  float pitch = b.gameObject().get<qv::AudioSource>()->pitch();
  EXPECT_GE(pitch, IABotonMusica::kMinPitch);
  EXPECT_LE(pitch, IABotonMusica::kMaxPitch);
  EXPECT_FLOAT_EQ(f.light->intensity(), salabaile::kFlash);
  f.w.run(0.1);
  EXPECT_FLOAT_EQ(f.light->intensity(), salabaile::kFlash);
  f.w.run(0.1);
  EXPECT_FLOAT_EQ(f.light->intensity(), salabaile::kGlow);
  EXPECT_LT(b.transform().localScale().x, 0.05f);
  f.w.run(0.25);
  EXPECT_TRUE(self);
  f.w.run(0.1);
  EXPECT_FALSE(self);
}

// The picture is any of `spr` but the last; with one picture that one, with none the template's own, and a button
// with too few pictures still appears, scores and goes. Places are whole field units inside the field.
TEST(BeatButtons, PicturesAreAnyButTheLastAndTooFewStillMakeAWorkingButton) {
  struct Case {
    std::vector<std::string> spr;
    std::set<std::string> seen;
  };
  const Case cases[] = {
      {{"p0", "p1", "p2"}, {"p0", "p1"}},
      {{"p0", "p1", "p2", "p3"}, {"p0", "p1", "p2"}},
      {{"p0"}, {"p0"}},
      {{}, {"own"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spr.size());
    Floor f(c.spr);
    for (int i = 0; i < 60; ++i) f.ctl->RecibeEvento(i);
    f.w.step();
    std::set<std::string> seen;
    std::set<float> xs, ys;
    for (int n = 1; n <= 60; ++n) {
      IABotonMusica* b = f.button(n);
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(b->img);
      seen.insert(b->img->texture);
      glm::vec2 p = b->gameObject().get<qv::UiRect>()->anchoredPosition / kCampo;
      EXPECT_EQ(p, glm::round(p));
      EXPECT_GE(p.x, IABotonMusica::kMinX);
      EXPECT_LT(p.x, IABotonMusica::kMaxX);
      EXPECT_GE(p.y, 0);
      EXPECT_LT(p.y, IABotonMusica::kMaxY);
      xs.insert(p.x), ys.insert(p.y);
    }
    EXPECT_EQ(seen, c.seen);
    EXPECT_GT(xs.size(), 30u) << "places are spread over the field";
    EXPECT_GT(ys.size(), 30u);
    Floor::tap(*f.button(1));
    EXPECT_EQ(f.ctl->puntos, 1);
  }
}

}  // namespace
}  // namespace game::test
