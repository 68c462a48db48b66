// Particle emitters: emission on and off, bursts, stopping, deactivation and reproducible randomness.
#include <gtest/gtest.h>

#include "engine/render/particle_emitter.h"
#include "tests/engine/render/render_world.h"

namespace qv {
namespace {

using test::RenderWorld;

// Steps a particle emitter frame by frame and compares its live count, speeds, positions and
// colours with what its settings predict. The tests start from hearts(), adjust what they need,
// let addEmitter put the emitter one unit above the origin, then step the world and read the
// emitter back. Sixty steps make one second, so births are rate times steps over sixty.
// positionsAfter builds a separate world per call, so its runs share no random state.
ParticleSettings hearts() {
  ParticleSettings p;
  p.rateOverTime = 10;
  p.startLifetime = {2, 2};
  p.startSpeed = {1, 3};
  p.startSize = {0.1f, 0.3f};
  return p;
}

ParticleEmitter& addEmitter(Scene& s, ParticleSettings settings, const std::string& name = "PartCorazones") {
  GameObject& o = s.create(name);
  o.transform().setPosition({0, 1, 0});
  return o.add<ParticleEmitter>(std::move(settings));
}

TEST(Particles, EmissionSwitchesOnAndOff) {
  RenderWorld w;
  Scene& s = w.empty();
  auto& e = addEmitter(s, hearts());
  EXPECT_TRUE(e.isPlaying()) << "plays on awake";
  ASSERT_EQ(w.render.emitters().size(), 1u);
  w.step(60);  // one second at ten a second
  EXPECT_EQ(e.particleCount(), 10u);
  e.setEmission(false);
  EXPECT_FALSE(e.isEmitting());
  // Step 120 in all. The first particle is born around step 6 and lives 120 steps, so none has
  // expired yet.
  w.step(60);
  EXPECT_EQ(e.particleCount(), 10u) << "no new ones; the first ones live two seconds";
  // The youngest was born by step 60 and is due to die by step 180; this reaches 181, one step to
  // spare.
  w.step(61);
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_TRUE(e.isPlaying());
  e.setEmission(true);
  // Still playing, so switching emission back on is enough: 30 steps at ten a second give 5.
  w.step(30);
  EXPECT_EQ(e.particleCount(), 5u);
  for (const Particle& p : e.particles()) {
    EXPECT_GE(p.startSize, 0.1f);
    EXPECT_LE(p.startSize, 0.3f);
    EXPECT_GT(glm::length(p.velocity), 0.99f);
    EXPECT_GT(p.velocity.z, 0.0f) << "a cone emits along the emitter's forward";
  }
}

TEST(Particles, StopLetsThemDieOutAndClearEmpties) {
  RenderWorld w;
  Scene& s = w.empty();
  auto& e = addEmitter(s, hearts());
  w.step(60);
  e.stop();
  EXPECT_FALSE(e.isPlaying());
  // Alive is a separate state from playing: it holds as long as particles remain.
  EXPECT_TRUE(e.isAlive());
  w.step(60);
  EXPECT_EQ(e.particleCount(), 10u) << "stopping ends emission only";
  w.step(61);
  EXPECT_FALSE(e.isAlive());
  e.play();
  w.step(60);
  // Passing true removes the live particles at once instead of letting them age out.
  e.stop(true);
  EXPECT_EQ(e.particleCount(), 0u);
  // Deactivating clears; coming back plays again on awake.
  e.play();
  w.step(30);
  e.gameObject().setActive(false);
  EXPECT_EQ(e.particleCount(), 0u);
  w.step(30);
  EXPECT_EQ(e.particleCount(), 0u) << "an inactive emitter is not stepped";
  e.gameObject().setActive(true);
  w.step(30);
  EXPECT_EQ(e.particleCount(), 5u);
}

TEST(Particles, BurstsFireOncePerCycle) {
  RenderWorld w;
  Scene& s = w.empty();
  ParticleSettings p = hearts();
  p.rateOverTime = 0;
  p.duration = 1;
  // Ten seconds outlasts the test, so no particle dies and the burst sizes simply add up.
  p.startLifetime = {10, 10};
  p.bursts = {{0.0f, 5}, {0.5f, 2}};
  auto& e = addEmitter(s, p);
  w.step(1);
  EXPECT_EQ(e.particleCount(), 5u);
  // Step 31 is just past half a second, so the second burst has fired: 5 + 2 = 7.
  w.step(30);
  EXPECT_EQ(e.particleCount(), 7u);
  w.step(30);  // past one second: the next cycle's first burst
  EXPECT_EQ(e.particleCount(), 12u);
  // A one-shot burst from code, over the limit of the emitter.
  e.settings().maxParticles = 20;
  // With 12 alive and a limit of 20, only 8 of the 100 are added.
  e.emit(100);
  EXPECT_EQ(e.particleCount(), 20u);
  e.emit(-5);
  EXPECT_EQ(e.particleCount(), 20u);
  // Not looping: the cycle ends and so does playing.
  e.stop(true);
  e.settings().looping = false;
  e.play();
  // 70 steps run past the one-second cycle; both bursts fire once, 5 + 2, and no second cycle adds
  // 5 more.
  w.step(70);
  EXPECT_FALSE(e.isPlaying());
  EXPECT_EQ(e.particleCount(), 7u);
}

TEST(Particles, GravityAndLifetimeShapeTheirMotion) {
  RenderWorld w;
  Scene& s = w.empty();
  ParticleSettings p = hearts();
  p.gravityModifier = 1;
  p.shape = EmitterShape::Point;
  p.space = SimulationSpace::World;
  p.startSpeed = {0, 0};
  p.endTint = {1, 1, 1, 0};
  p.endSizeScale = 0;
  p.rateOverTime = 0;
  // The emitter never plays here, yet emit still adds a particle and steps still move it.
  p.playOnAwake = false;
  auto& e = addEmitter(s, p);
  e.emit(1);
  // One second is half of the two-second life, which gives the expected 0.5 alpha and half size
  // below.
  w.step(60);
  ASSERT_EQ(e.particleCount(), 1u);
  const Particle& q = e.particles()[0];
  EXPECT_NEAR(q.velocity.y, -9.81f, 0.01f);
  EXPECT_LT(q.position.y, 1.0f - 4.0f) << "fell about 4.9 m from the emitter";
  EXPECT_NEAR(q.color.a, 0.5f, 0.01f) << "halfway through its life";
  EXPECT_NEAR(q.size, q.startSize * 0.5f, 1e-4f);
}

std::vector<glm::vec3> positionsAfter(uint32_t seed, int frames) {
  RenderWorld w;
  // Seeded before the emitter exists, so whatever it draws from the engine's generator follows
  // from this seed.
  w.engine.random().setSeed(seed);
  Scene& s = w.empty();
  ParticleSettings p = hearts();
  p.shape = EmitterShape::Sphere;
  auto& e = addEmitter(s, p);
  w.step(frames);
  std::vector<glm::vec3> out;
  for (const Particle& q : e.particles()) out.push_back(q.position);
  return out;
}

TEST(Particles, ReproducibleWithTheEngineSeed) {
  auto a = positionsAfter(7, 45), b = positionsAfter(7, 45), c = positionsAfter(8, 45);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A fixed emitter seed wins over the engine's, and clones draw their own.
  RenderWorld w;
  Scene& s = w.empty();
  auto& e = addEmitter(s, hearts());
  // Set before cloning, so the checks below tell copied settings from the seed, which is not
  // copied.
  e.setRandomSeed(99);
  GameObject& copy = s.clone(e.gameObject());
  auto* twin = copy.get<ParticleEmitter>();
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->settings().rateOverTime, 10);
  EXPECT_NE(twin->randomSeed(), 99u);
  EXPECT_EQ(w.render.emitters().size(), 2u);
  w.step(30);
  EXPECT_EQ(twin->particleCount(), 5u);
  EXPECT_NE(twin->particles()[0].velocity, e.particles()[0].velocity);
}

}  // namespace
}  // namespace qv
