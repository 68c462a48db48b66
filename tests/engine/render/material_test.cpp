// Materials and renderer material slots: shared versus own copies, named properties, and the values
// animation clips reach through property names.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/particle_emitter.h"
#include "engine/render/property_block.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_world.h"

namespace qv {
namespace {

using test::RenderWorld;

TEST(Material, RendererCopiesTheSharedMaterialOnFirstWriteOnly) {
  RenderWorld w;
  Scene& s = w.empty();
  auto shared = Material::create("Pelo");
  auto& a = s.create("a").add<MeshRenderer>(primitives::cube(), shared);
  auto& b = s.create("b").add<MeshRenderer>(primitives::cube(), shared);

  // material() makes the copy on the call itself, before anything is written, so code that only
  // wants to look should use sharedMaterial(), which returned the shared pointer until this call.
  const auto& own = a.material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Pelo (Instance)");
  EXPECT_EQ(a.material(), own) << "the copy is made once";
  EXPECT_EQ(a.sharedMaterial(), own) << "the renderer now draws with its copy";
  EXPECT_TRUE(a.ownsMaterial());
  own->setColor({1, 0, 0, 1});
  EXPECT_EQ(shared->color(), colors::white);
  EXPECT_EQ(b.sharedMaterial()->color(), colors::white);

  // Writing the shared material reaches every renderer still sharing it, not the one with a copy.
  auto red = Texture::create("red", 2, 2, {1, 0, 0, 1});
  // The copy was made before this texture was set, so it keeps the null main texture it was copied
  // with. Later changes to the shared material do not flow into an existing copy.
  shared->setMainTexture(red);
  EXPECT_EQ(b.sharedMaterial()->mainTexture(), red);
  EXPECT_EQ(a.sharedMaterial()->mainTexture(), nullptr);

  // Setting a shared material again gives up the copy.
  a.setSharedMaterial(shared);
  EXPECT_FALSE(a.ownsMaterial());
  EXPECT_EQ(a.sharedMaterial(), shared);
}

TEST(Material, SeveralSlotsAndEmptySlots) {
  RenderWorld w;
  Scene& s = w.empty();
  auto body = Material::create("body"), skin = Material::create("skin");
  auto& r = s.create("gato").add<SkinnedMeshRenderer>();
  r.setSharedMaterials({body, skin});
  // Asking for slot 1 swaps only that entry for a copy. Slot 0 still returns the very pointer
  // passed to setSharedMaterials.
  const auto& second = r.material(1);  // the creature's skin texture lives on its second material
  EXPECT_NE(second, skin);
  EXPECT_EQ(r.sharedMaterial(0), body) << "only the slot asked for is copied";
  // materials() copies the slots that are still shared, here slot 0, and reuses the copy that
  // material(1) already made instead of making a second one.
  const auto& all = r.materials();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_NE(all[0], body);
  EXPECT_EQ(all[1], second);
  // A renderer without materials hands out a default one instead of nothing.
  auto& bare = s.create("bare").add<MeshRenderer>();
  // This has to be asked before material(), because sharedMaterial() reports an empty slot as null
  // while material() fills in a default.
  EXPECT_EQ(bare.sharedMaterial(), nullptr);
  ASSERT_NE(bare.material(), nullptr);
  EXPECT_EQ(bare.material()->shader(), ShaderKind::Toon);
  auto& sprite = s.create("sprite").add<SpriteRenderer>();
  // The default follows the kind of renderer: Toon for a mesh, Sprite for a sprite.
  EXPECT_EQ(sprite.material()->shader(), ShaderKind::Sprite);
}

TEST(Material, CloneSharesUntilItWrites) {
  RenderWorld w;
  Scene& s = w.empty();
  auto shared = Material::create("Ropa");
  auto& original = s.create("dress").add<MeshRenderer>(primitives::cube(), shared);
  // The original gets its own green copy before it is cloned, so the test covers cloning a
  // renderer that already owns its material.
  original.material()->setColor({0, 1, 0, 1});
  original.setSortingOrder(4);
  original.setLayer(5);
  GameObject& copy = s.clone(original.gameObject());
  auto* r = copy.get<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sharedMesh(), original.sharedMesh());
  // The clone points at the original's green copy, not at "Ropa", yet it does not count as owner.
  // That is why its first material() call below makes another copy instead of painting the
  // original blue.
  EXPECT_EQ(r->sharedMaterial(), original.sharedMaterial());
  EXPECT_EQ(r->sortingOrder(), 4);
  EXPECT_EQ(r->layer(), 5);
  EXPECT_FALSE(r->ownsMaterial());
  r->material()->setColor({0, 0, 1, 1});
  EXPECT_EQ(original.sharedMaterial()->color(), Color(0, 1, 0, 1)) << "the clone's write stays its own";
  // The clone must be registered with the render system as well, giving two renderers in all.
  EXPECT_EQ(w.render.renderers().size(), 2u);
}

TEST(Material, NamedPropertiesWithFallbacks) {
  auto m = Material::create("Suelo");
  uint64_t rev = m->revision();
  // A new material has _MainTex and _Color before anyone sets them, even though the main texture
  // is still null. Other names, such as _BumpMap, exist only once they have been set.
  EXPECT_TRUE(m->hasProperty("_MainTex"));
  EXPECT_TRUE(m->hasProperty("_Color"));
  EXPECT_EQ(m->color(), colors::white);
  EXPECT_FALSE(m->hasProperty("_BumpMap"));
  EXPECT_EQ(m->texture("_BumpMap"), nullptr);

  auto bump = Texture::create("bump", 4, 4, {0.5f, 0.5f, 1, 1});
  m->setTexture("_BumpMap", bump);
  EXPECT_EQ(m->texture("_BumpMap"), bump);
  EXPECT_TRUE(m->hasProperty("_BumpMap"));
  EXPECT_GT(m->revision(), rev);

  EXPECT_TRUE(m->setMainTextureOffset({0, 0.25f}));
  EXPECT_TRUE(m->setMainTextureScale({2, 3}));
  // The vector packs the scale in x and y and the offset in z and w, so scale (2, 3) and offset
  // (0, 0.25) read back as (2, 3, 0, 0.25).
  EXPECT_EQ(m->textureST("_MainTex"), glm::vec4(2, 3, 0, 0.25f));
  EXPECT_TRUE(m->setTextureST("_BumpMap", {1, 1, 0.5f, 0}));
  EXPECT_EQ(m->textureOffset("_BumpMap"), glm::vec2(0.5f, 0));
  // A name that was never set reads as plain tiling, scale 1 and offset 0, so callers need no
  // check of their own.
  EXPECT_EQ(m->textureScale("_Missing"), glm::vec2(1));
  EXPECT_EQ(m->textureOffset("_Missing"), glm::vec2(0));

  // The second argument is returned only while the property is missing. Once 0.2 is stored, the
  // stored value is what comes back.
  EXPECT_EQ(m->getFloat("_Glossiness", 0.5f), 0.5f);
  EXPECT_TRUE(m->setFloat("_Glossiness", 0.2f));
  EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.2f);

  EXPECT_EQ(m->getMatrix("_TextureRotation"), glm::mat4(1.0f));
  glm::mat4 quarter = glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  EXPECT_TRUE(m->setMatrix("_TextureRotation", quarter));
  EXPECT_EQ(m->getMatrix("_TextureRotation"), quarter);
  EXPECT_TRUE(m->hasProperty("_TextureRotation"));

  // Non-finite values are refused and change nothing.
  rev = m->revision();
  EXPECT_FALSE(m->setFloat("_Glossiness", NAN));
  EXPECT_FALSE(m->setColor({INFINITY, 0, 0, 1}));
  EXPECT_FALSE(m->setMainTextureOffset({NAN, 0}));
  glm::mat4 broken(1.0f);
  // One NaN cell is enough to have the whole matrix refused.
  broken[3][0] = NAN;
  EXPECT_FALSE(m->setMatrix("_TextureRotation", broken));
  EXPECT_EQ(m->revision(), rev);
  EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(m->color(), colors::white);

  // The copy is deep: its properties move on their own.
  auto c = m->copy();
  c->setFloat("_Glossiness", 0.9f);
  // Clearing the entry in the copy must leave m with the same bump pointer, so the two materials
  // cannot share one property table.
  c->setTexture("_BumpMap", nullptr);
  EXPECT_FLOAT_EQ(m->getFloat("_Glossiness"), 0.2f);
  EXPECT_EQ(m->texture("_BumpMap"), bump);
}

// Only a blended surface can add nothing: an opaque one still writes its depth and hides what is behind it.
TEST(Material, ABlendedSurfaceShowsNothingWhenItsColourOrItsPictureIsWhollyClear) {
  // The pixels are white with alpha 0, so the picture counts as clear by its alpha and not by its
  // colour.
  Image clear(4, 4, {255, 255, 255, 0});
  Image onePixel = clear;
  onePixel.setPixel(3, 0, {255, 255, 255, 1});  // a single pixel, barely showing, is enough
  auto clearPicture = std::make_shared<Texture>("clear", clear);
  auto faintPicture = std::make_shared<Texture>("faint", onePixel);
  PropertyBlock none, faded, shown;
  // A block's colour replaces the material's colour and does not multiply it. In the "shown" case
  // the material has alpha 0 and the block 0.5: a product would be 0 and show nothing, but the
  // expected answer is that it shows.
  faded.setColor(Material::kColor, {1, 1, 1, 0});
  shown.setColor(Material::kColor, {1, 1, 1, 0.5f});
  struct Case {
    const char* what;
    ShaderKind shader;
    Color colour;
    std::shared_ptr<Texture> picture;
    const PropertyBlock* block;
    bool nothing;
  } cases[] = {
      {"transparent, colour alpha 0", ShaderKind::Transparent, {1, 0, 0, 0}, nullptr, &none, true},
      {"transparent, wholly clear picture", ShaderKind::Transparent, colors::white, clearPicture, &none, true},
      {"transparent, one faint pixel", ShaderKind::Transparent, colors::white, faintPicture, &none, false},
      {"transparent, plain colour", ShaderKind::Transparent, {1, 0, 0, 0.3f}, nullptr, &none, false},
      {"sprite, colour alpha 0", ShaderKind::Sprite, {1, 1, 1, 0}, nullptr, &none, true},
      {"faded by the renderer's block", ShaderKind::Transparent, colors::white, faintPicture, &faded, true},
      {"shown by the renderer's block", ShaderKind::Transparent, {1, 1, 1, 0}, nullptr, &shown, false},
      {"opaque toon, colour alpha 0", ShaderKind::Toon, {1, 0, 0, 0}, nullptr, &none, false},
      {"opaque unlit, clear picture", ShaderKind::Unlit, colors::white, clearPicture, &none, false},
  };
  for (const Case& k : cases) {
    Material m("m", k.shader);
    m.setColor(k.colour);
    // Cases without a picture leave the main texture unset, so they also check that a missing
    // texture counts as showing and only the colour decides.
    if (k.picture) m.setMainTexture(k.picture);
    EXPECT_EQ(showsNothing(m, *k.block), k.nothing) << k.what;
  }
  Material queued("queued", ShaderKind::Toon);
  // Blending is judged by the render queue and not by the shader alone: the same clear picture on
  // an opaque shader in its usual queue does not count as showing nothing.
  queued.setRenderQueue(Material::kQueueTransparent);
  queued.setMainTexture(clearPicture);
  EXPECT_TRUE(showsNothing(queued, none)) << "a toon material in the transparent queue blends";
  // This must come after the loop, as the cases share this texture and need its faint pixel. The
  // loop has already asked for its largest alpha, 1/255, so a remembered value has to be refreshed
  // by the fill to give 0.
  faintPicture->fill(colors::clear);
  Material cleared("cleared", ShaderKind::Transparent);
  cleared.setMainTexture(faintPicture);
  EXPECT_TRUE(showsNothing(cleared, none)) << "a picture cleared after it was first looked at";
}

TEST(Material, ShaderSetsQueueAndCulling) {
  auto m = Material::create("m");
  EXPECT_FALSE(m->transparent());
  EXPECT_EQ(m->cull(), CullMode::Back);
  // Choosing a shader sets both queue and culling, so a queue of one's own has to be set after the
  // shader, as the next step does.
  m->setShader(ShaderKind::Sprite);
  EXPECT_TRUE(m->transparent());
  EXPECT_EQ(m->cull(), CullMode::Off);
  // transparent() follows the queue: at 2000 the material counts as opaque although its shader is
  // still Sprite.
  m->setRenderQueue(2000);
  EXPECT_FALSE(m->transparent());
  // Too large a queue is clamped to 5000, not refused.
  m->setRenderQueue(999999);
  EXPECT_EQ(m->renderQueue(), 5000);
}

// A face with a shared material and blend shapes, as clips drive it.
struct AnimatedFace {
  explicit AnimatedFace(Scene& s) {
    auto mesh = Mesh::create("face");
    mesh->setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->setIndices({0, 2, 1});
    mesh->addBlendShape("mouth_a", {{0, 0, 0}, {0, -1, 0}, {0, 0, 0}});
    shared = Material::create("Rostro");
    // _Outline and _Wind must be set here because a clip can reach only properties the material
    // has; "material._Nothing" is refused below for want of this.
    shared->setFloat("_Outline", 0.1f);
    shared->setVector("_Wind", {1, 2, 3, 4});
    renderer = &s.create("face").add<SkinnedMeshRenderer>(mesh, shared);
  }
  std::shared_ptr<Material> shared;
  // This pointer does not own the renderer, which lives on the scene's object, so the struct must
  // not be used after that scene is gone.
  SkinnedMeshRenderer* renderer;
};

TEST(Animatable, PropertyNamesReachOverridesNotMaterials) {
  RenderWorld w;
  Scene& s = w.empty();
  AnimatedFace face(s);
  Animatable& a = *face.renderer;
  struct Case {
    const char* property;
    float value;
  };
  // The last letter picks one channel. For _MainTex_ST, x is the horizontal scale and w the
  // vertical offset. The values stay on the renderer after the loop, and the checks below depend
  // on them.
  const Case cases[] = {{"material._Color.a", 0.25f},       {"material._Color.r", 0.5f},
                        {"material._MainTex_ST.x", 2.0f},   {"material._MainTex_ST.w", -0.5f},
                        {"material._Outline", 0.4f},        {"material._Wind.z", 9.0f},
                        {"blendShape.mouth_a", 60.0f},      {"enabled", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    ASSERT_TRUE(a.setAnimatedValue(c.property, c.value));
    auto back = a.animatedValue(c.property);
    ASSERT_TRUE(back.has_value());
    EXPECT_FLOAT_EQ(*back, c.value);
  }
  // Channels not animated keep the material's values; the material itself is untouched and still shared.
  EXPECT_FLOAT_EQ(*a.animatedValue("material._Color.g"), 1.0f);
  EXPECT_FLOAT_EQ(*a.animatedValue("material._MainTex_ST.y"), 1.0f);
  EXPECT_FLOAT_EQ(*a.animatedValue("material._Wind.x"), 1.0f);
  EXPECT_EQ(face.shared->color(), colors::white);
  EXPECT_EQ(face.shared->textureST("_MainTex"), glm::vec4(1, 1, 0, 0));
  EXPECT_FALSE(face.renderer->ownsMaterial());
  // The block fills the channels no clip touched from the material: white with r 0.5 and a 0.25
  // becomes (0.5, 1, 1, 0.25). In the same way, tiling (1, 1, 0, 0) with x 2 and w -0.5 becomes
  // (2, 1, 0, -0.5).
  EXPECT_EQ(face.renderer->propertyBlock().resolvedColor(*face.shared, "_Color"), Color(0.5f, 1, 1, 0.25f));
  EXPECT_EQ(face.renderer->propertyBlock().resolvedTextureST(*face.shared, "_MainTex"), glm::vec4(2, 1, 0, -0.5f));
  EXPECT_FLOAT_EQ(face.renderer->blendShapeWeight("mouth_a"), 60.0f);
  EXPECT_FALSE(face.renderer->enabled());

  // A texture swap on the shared material still shows under the animated offset.
  auto t = Texture::create("skin2", 2, 2);
  // This works because animating made no copy of the material: the renderer still holds the shared
  // pointer.
  face.shared->setMainTexture(t);
  EXPECT_EQ(face.renderer->sharedMaterial()->mainTexture(), t);

  // Names the renderer does not have are refused, so the animation can report them.
  for (const char* bad : {"material._Nothing", "material._Color.q", "material._BumpMap_ST.x", "blendShape.nose",
                          "material.", "color.r", "position.x", ""}) {
    SCOPED_TRACE(bad);
    // Each name fails in its own way, among them an unknown channel, a texture never set, a
    // missing shape and an empty name. "color.r" is refused here although a sprite renderer
    // accepts such names.
    EXPECT_FALSE(a.setAnimatedValue(bad, 1.0f));
    EXPECT_FALSE(a.animatedValue(bad).has_value());
  }
  // A NaN key changes nothing but is still the renderer's property.
  EXPECT_TRUE(a.setAnimatedValue("material._Outline", NAN));
  EXPECT_FLOAT_EQ(*a.animatedValue("material._Outline"), 0.4f);
}

TEST(Animatable, SpriteColourChannels) {
  RenderWorld w;
  Scene& s = w.empty();
  auto& sr = s.create("jelly").add<SpriteRenderer>(Sprite::fromTexture(Texture::create("j", 8, 8)));
  // Here the value goes to the sprite's own colour, and channels not animated keep their 1.
  EXPECT_TRUE(sr.setAnimatedValue("color.a", 0.3f));
  EXPECT_FLOAT_EQ(sr.color().a, 0.3f);
  EXPECT_FLOAT_EQ(*sr.animatedValue("color.g"), 1.0f);
  EXPECT_FALSE(sr.setAnimatedValue("material._Nothing", 1));
}

}  // namespace
}  // namespace qv
