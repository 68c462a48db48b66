// Images and textures: PNG files, crops and copies, sampling, and the revision a GPU upload watches.
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "tests/support/test_world.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>  // Required for: an outside reading of our PNG files

namespace qv {
namespace {

Image gradient(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 30), 7, static_cast<uint8_t>(100 + x)});
  return img;
}

TEST(Image, PngRoundTripWithAndWithoutAlpha) {
  test::TempDir dir;
  Image img = gradient(7, 5);
  ASSERT_TRUE(img.savePng(dir.path() / "deep" / "a.png"));
  Image back;
  ASSERT_TRUE(back.loadPng(dir.path() / "deep" / "a.png"));
  EXPECT_EQ(back, img);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "deep" / "a.png.part"));

  ASSERT_TRUE(img.savePng(dir.path() / "rgb.png", false));
  ASSERT_TRUE(back.loadPng(dir.path() / "rgb.png"));
  Image opaque = img;
  opaque.makeOpaque();
  EXPECT_EQ(back, opaque);
}

TEST(Image, PngRowsAreTopFirstOnDisk) {
  // A 1x2 picture: bottom red, top blue. An outside decoder reads rows top first, so its first pixel is blue.
  Image img(1, 2);
  img.setPixel(0, 0, {255, 0, 0, 255});
  img.setPixel(0, 1, {0, 0, 255, 255});
  std::vector<uint8_t> png = img.encodePng(false);
  ASSERT_FALSE(png.empty());
  int w = 0, h = 0, n = 0;
  unsigned char* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(n, 3) << "24-bit colour";
  EXPECT_EQ(raw[0], 0);
  EXPECT_EQ(raw[2], 255);
  EXPECT_EQ(raw[3], 255);
  stbi_image_free(raw);
}

TEST(Image, BadFilesLeaveTheImageAsItWas) {
  test::TempDir dir;
  Image img = gradient(3, 3);
  std::string error;
  EXPECT_FALSE(img.loadPng(dir.path() / "missing.png", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  std::ofstream(dir.path() / "junk.png") << "not a picture at all";
  EXPECT_FALSE(img.loadPng(dir.path() / "junk.png", &error));
  EXPECT_NE(error.find("junk.png"), std::string::npos);
  std::vector<uint8_t> cut = img.encodePng();
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(img.decodePng(cut, &error));
  EXPECT_EQ(img, gradient(3, 3));
  EXPECT_FALSE(Image().savePng(dir.path() / "empty.png", true, &error));
  EXPECT_FALSE(img.savePng("/proc/nowhere/x.png", true, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Image, CropsAndCopiesClipToTheEdges) {
  Image img = gradient(6, 4);
  Image part = img.crop({4, 2, 5, 5});
  ASSERT_EQ(part.width(), 2);
  ASSERT_EQ(part.height(), 2);
  EXPECT_EQ(part.pixel(0, 0), img.pixel(4, 2));
  EXPECT_TRUE(img.crop({10, 10, 2, 2}).empty());
  Image canvas(4, 4, {9, 9, 9, 255});
  canvas.blit(img, -2, 1);
  EXPECT_EQ(canvas.pixel(0, 1), img.pixel(2, 0));
  EXPECT_EQ(canvas.pixel(0, 0), (Rgba8{9, 9, 9, 255}));
  EXPECT_EQ(Image(-3, 5).width(), 0);
  EXPECT_EQ(Image(5, Image::kMaxSide + 1).width(), 0);
  EXPECT_EQ(img.pixel(-1, 0), (Rgba8{0, 0, 0, 0}));
  img.setPixel(99, 99, {1, 1, 1, 1});  // ignored
  EXPECT_TRUE(Image(3, 3, {4, 4, 4, 4}).uniform());
  EXPECT_FALSE(img.uniform());
}

TEST(Image, HalvingMakesTheNextMipmapLevel) {
  // Sizes: each side halves (rounded down, never below 1); an empty picture stays empty.
  struct Size {
    int w, h, halfW, halfH;
  };
  for (Size c : {Size{8, 4, 4, 2}, Size{5, 3, 2, 1}, Size{1, 6, 1, 3}, Size{7, 1, 3, 1}, Size{1, 1, 1, 1}}) {
    Image half = Image(c.w, c.h).halved();
    EXPECT_EQ(half.width(), c.halfW) << c.w << "x" << c.h;
    EXPECT_EQ(half.height(), c.halfH) << c.w << "x" << c.h;
  }
  EXPECT_TRUE(Image().halved().empty());

  // Each pixel is the rounded mean of its own 2x2 block, every channel alike (alpha too), in place.
  Image img(4, 2);
  const Rgba8 block[4] = {{0, 10, 255, 0}, {1, 20, 255, 255}, {2, 30, 0, 255}, {2, 40, 0, 255}};
  for (int i = 0; i < 4; ++i) img.setPixel(i % 2, i / 2, block[i]);  // the left block
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) img.setPixel(x, y, {200, 200, 200, 200});  // the right block, uniform
  Image half = img.halved();
  EXPECT_EQ(half.pixel(0, 0), (Rgba8{1, 25, 128, 191}));  // 5/4 -> 1, 100/4, 510/4 -> 128, 765/4 -> 191
  EXPECT_EQ(half.pixel(1, 0), (Rgba8{200, 200, 200, 200}));

  // A strip one pixel high averages pairs; the odd last column is dropped rather than read past the row.
  Image strip(3, 1);
  strip.setPixel(0, 0, {0, 0, 0, 255});
  strip.setPixel(1, 0, {255, 101, 0, 255});
  strip.setPixel(2, 0, {9, 9, 9, 9});
  EXPECT_EQ(strip.halved().pixel(0, 0), (Rgba8{128, 51, 0, 255}));

  // Halving down to one pixel keeps the picture's mean colour.
  Image level = gradient(8, 8);
  while (level.width() > 1 || level.height() > 1) level = level.halved();
  EXPECT_EQ(level.pixel(0, 0), (Rgba8{70, 105, 7, 104}));
}

TEST(Texture, ChangesBumpTheRevision) {
  auto t = Texture::create("skin", 4, 2, colors::black);
  uint64_t r = t->revision();
  t->setPixel(1, 1, {1, 0, 0, 1});
  EXPECT_GT(t->revision(), r);
  r = t->revision();
  t->setPixel(10, 10, {1, 0, 0, 1});  // outside: nothing changes
  EXPECT_EQ(t->revision(), r);
  t->fill(colors::white);
  t->setWrap(TextureWrap::Clamp);
  t->setFilter(TextureFilter::Point);
  EXPECT_EQ(t->revision(), r + 3);
  EXPECT_FALSE(t->resize(0, 5));
  EXPECT_FALSE(t->setPixels(Image()));
  EXPECT_EQ(t->width(), 4);
  EXPECT_TRUE(t->resize(400, 300));
  EXPECT_EQ(t->height(), 300);
  EXPECT_EQ(Texture("huge", 100000, -4).width(), Texture::kMaxSide);
  auto rt = RenderTexture::create("mirror", 400, 300);
  rt->storePicture(gradient(3, 3));
  EXPECT_EQ(rt->width(), 400) << "a stored picture never resizes the target";
  EXPECT_EQ(rt->framesDrawn(), 1u);
}

// A painted texture is painted once, by whatever looks at it first, and painting is not a change; edits made
// before anyone looked start from the painted picture.
TEST(Texture, APaintedTextureIsPaintedOnFirstLookOnly) {
  using Look = std::function<void(Texture&)>;
  const std::vector<std::pair<const char*, Look>> looks = {
      {"width", [](Texture& t) { EXPECT_EQ(t.width(), 3); }},
      {"pixels", [](Texture& t) { EXPECT_EQ(t.pixels().height(), 2); }},
      {"pixel", [](Texture& t) { EXPECT_EQ(toRgba8(t.pixel(2, 1)), (Rgba8{0, 0, 255, 255})); }},
      {"sample", [](Texture& t) { EXPECT_FLOAT_EQ(t.sample({2.5f / 3.0f, 0.75f}).b, 1.0f); }},
      {"average", [](Texture& t) { EXPECT_GT(t.averageColor().b, 0.0f); }},
      {"set a pixel", [](Texture& t) {
         t.setPixel(0, 0, colors::white);
         EXPECT_EQ(toRgba8(t.pixel(2, 1)), (Rgba8{0, 0, 255, 255})) << "the rest is the painted picture";
       }},
      {"fill", [](Texture& t) {
         t.fill(colors::black);
         EXPECT_EQ(t.width(), 3) << "filled at the painted size";
       }},
  };
  for (const auto& [what, look] : looks) {
    int paints = 0;
    Texture t("painted", [&paints] {
      ++paints;
      Image img(3, 2, {0, 0, 0, 255});
      img.setPixel(2, 1, {0, 0, 255, 255});
      return img;
    });
    uint64_t r = t.revision();
    EXPECT_FALSE(t.painted());
    EXPECT_EQ(paints, 0);
    look(t);
    look(t);
    EXPECT_EQ(paints, 1) << what;
    EXPECT_TRUE(t.painted());
    if (std::string(what) == "width") EXPECT_EQ(t.revision(), r) << "painting is not a change";
  }
  int paints = 0;
  Texture replaced("replaced", [&paints] { return ++paints, Image(3, 2); });
  EXPECT_TRUE(replaced.setPixels(Image(5, 5)));
  EXPECT_EQ(replaced.width(), 5);
  EXPECT_EQ(paints, 0) << "a picture replaced whole is never painted";
  Texture empty("empty", [] { return Image(); });
  EXPECT_EQ(empty.width(), 1) << "a painter that gives nothing leaves one white pixel";
}

TEST(Texture, ReleasedPixelsArePaintedAgainOnlyWhileThePaintingStillHolds) {
  auto picture = [] {
    Image img(3, 2, {0, 0, 0, 255});
    img.setPixel(2, 1, {0, 0, 255, 255});
    return img;
  };
  int paints = 0;
  Texture t("painted", [&] { return ++paints, picture(); });
  EXPECT_FALSE(t.releasePixels()) << "nothing painted yet, nothing to free";
  EXPECT_EQ(t.pixels(), picture());
  const uint64_t r = t.revision();
  ASSERT_TRUE(t.releasePixels());
  EXPECT_FALSE(t.painted());
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_FLOAT_EQ(t.aspect(), 1.5f);
  EXPECT_FLOAT_EQ(t.averageColor().b, 1.0f / 6.0f);
  EXPECT_EQ(paints, 1) << "the size and mean colour are known without painting again";
  EXPECT_EQ(t.revision(), r) << "a GPU copy of the same picture stays valid";
  EXPECT_EQ(t.pixels(), picture());
  EXPECT_EQ(paints, 2);
  ASSERT_TRUE(t.releasePixels());
  t.setPixel(0, 0, colors::white);  // an edit after a release lands on the picture painted again
  Image edited = picture();
  edited.setPixel(0, 0, {255, 255, 255, 255});
  EXPECT_EQ(t.pixels(), edited);
  EXPECT_GT(t.revision(), r);

  // Pixels that are no longer the painted picture are kept, whatever changed them.
  using Change = std::function<void(Texture&)>;
  const std::vector<std::pair<const char*, Change>> changes = {
      {"a pixel set", [](Texture& x) { x.setPixel(0, 0, colors::white); }},
      {"a fill", [](Texture& x) { x.fill(colors::white); }},
      {"a copy into it", [](Texture& x) { x.copyFrom(Image(1, 1, {255, 255, 255, 255})); }},
      {"a new picture", [](Texture& x) { x.setPixels(Image(3, 2, {255, 255, 255, 255})); }},
      {"a resize", [](Texture& x) { x.resize(3, 2, colors::white); }},
  };
  for (const auto& [what, change] : changes) {
    Texture c("changed", picture);
    c.pixels();
    change(c);
    const Image now = c.pixels();
    EXPECT_FALSE(c.releasePixels()) << what;
    EXPECT_EQ(c.pixels(), now) << what;
  }
  Texture plain("plain", picture());
  EXPECT_FALSE(plain.releasePixels()) << "a texture made from pixels has no painting to repeat";
  EXPECT_EQ(plain.pixels(), picture());
}

// The largest alpha tells a renderer a picture is wholly clear; it is known after the pixels are released.
TEST(Texture, TheLargestAlphaFollowsThePictureAndOutlivesAReleasedPainting) {
  int paints = 0;
  Texture t("overlay", [&paints] {
    ++paints;
    Image img(4, 4, {90, 60, 30, 0});
    img.setPixel(1, 2, {90, 60, 30, 51});
    return img;
  });
  EXPECT_FLOAT_EQ(t.largestAlpha(), 0.2f) << "one pixel out of sixteen, not the mean";
  ASSERT_TRUE(t.releasePixels());
  EXPECT_FLOAT_EQ(t.largestAlpha(), 0.2f);
  EXPECT_EQ(paints, 1) << "known without painting again";
  t.setPixel(1, 2, colors::clear);
  EXPECT_FLOAT_EQ(t.largestAlpha(), 0.0f) << "an edit that clears the last showing pixel";
  t.fill({1, 1, 1, 1});
  EXPECT_FLOAT_EQ(t.largestAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(Texture("clear", Image(2, 2, {255, 255, 255, 0})).largestAlpha(), 0.0f);
}

TEST(Texture, SamplingFollowsWrapAndFilter) {
  auto t = Texture::create("two", 2, 1);
  t->setPixel(0, 0, {1, 0, 0, 1});
  t->setPixel(1, 0, {0, 0, 1, 1});
  t->setFilter(TextureFilter::Point);
  EXPECT_EQ(t->sample({0.25f, 0.5f}), Color(1, 0, 0, 1));
  EXPECT_EQ(t->sample({0.75f, 0.5f}), Color(0, 0, 1, 1));
  EXPECT_EQ(t->sample({1.25f, 0.5f}), Color(1, 0, 0, 1)) << "repeat";
  t->setWrap(TextureWrap::Clamp);
  EXPECT_EQ(t->sample({1.25f, 0.5f}), Color(0, 0, 1, 1));
  EXPECT_EQ(t->sample({-3, 0.5f}), Color(1, 0, 0, 1));
  t->setWrap(TextureWrap::Mirror);
  EXPECT_EQ(t->sample({1.25f, 0.5f}), Color(0, 0, 1, 1));
  t->setFilter(TextureFilter::Bilinear);
  t->setWrap(TextureWrap::Clamp);
  Color mid = t->sample({0.5f, 0.5f});
  EXPECT_NEAR(mid.r, 0.5f, 1e-3f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-3f);
  EXPECT_EQ(t->sample({NAN, 0.5f}), Color(1, 0, 0, 1));
  EXPECT_NEAR(t->averageColor().r, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A chunk that claims far more bytes than the file holds, or one that breaks stb without a reason, is refused
// with a message and without a huge allocation; the image stays as it was.
TEST(Image, ChunksThatClaimMoreThanTheFileAreRefused) {
  const std::vector<uint8_t> good = Image(2, 2, Rgba8{255, 0, 0, 255}).encodePng();
  // Find the first IDAT and make it claim 2 GiB; then 0x7fffffff and 0xffffffff.
  size_t idat = 0;
  for (size_t i = 8; i + 8 <= good.size(); ++i)
    if (std::memcmp(&good[i + 4], "IDAT", 4) == 0) {
      idat = i;
      break;
    }
  ASSERT_GT(idat, 0u);
  for (uint32_t claimed : {0x80000000u, 0x7fffffffu, 0xffffffffu}) {
    std::vector<uint8_t> bad = good;
    bad[idat] = static_cast<uint8_t>(claimed >> 24);
    bad[idat + 1] = static_cast<uint8_t>(claimed >> 16);
    bad[idat + 2] = static_cast<uint8_t>(claimed >> 8);
    bad[idat + 3] = static_cast<uint8_t>(claimed);
    Image img(1, 1, Rgba8{0, 0, 255, 255});
    std::string error;
    EXPECT_FALSE(img.decodePng(bad, &error)) << claimed;
    EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;
    EXPECT_EQ(img.width(), 1);
  }
  // A header claiming 16384 x 16384 over a few bytes of data: refused before anything is allocated for it.
  std::vector<uint8_t> huge = good;
  for (size_t at : {size_t{16}, size_t{20}}) {  // IHDR width, then height, big-endian
    huge[at] = 0;
    huge[at + 1] = 0;
    huge[at + 2] = 0x40;
    huge[at + 3] = 0;
  }
  std::string why;
  Image big(1, 1, Rgba8{0, 0, 255, 255});
  EXPECT_FALSE(big.decodePng(huge, &why));
  EXPECT_NE(why.find("more than its data can hold"), std::string::npos) << why;
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);  // IEND cut off
  Image img;
  EXPECT_FALSE(img.decodePng(noEnd));
}

}  // namespace
}  // namespace qv
