// Camera pictures: YUYV colours and orientation, Motion-JPEG frames with and without their Huffman tables,
// and a machine without video devices.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/desktop/camera_frame_decoder.h"
#include "engine/desktop/v4l2_camera_backend.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

TEST(CameraFrameDecoder, YuyvGivesColoursWithTheTopRowLast) {
  // Two rows of two pixels: top row white (Y 235), bottom row pure red (Y 81, U 90, V 240).
  const std::vector<uint8_t> frame{235, 128, 235, 128, 81, 90, 81, 240};
  Image img;
  ASSERT_TRUE(CameraFrameDecoder::yuyv(frame, 2, 2, img));
  Rgba8 top = img.pixel(0, 1), bottom = img.pixel(1, 0);
  EXPECT_EQ(top, Rgba8(255, 255, 255, 255));
  EXPECT_GT(bottom.r, 240);
  EXPECT_LT(bottom.g, 16);
  EXPECT_LT(bottom.b, 16);
  EXPECT_FALSE(CameraFrameDecoder::yuyv(std::vector<uint8_t>(5), 2, 2, img)) << "too short";
  EXPECT_FALSE(CameraFrameDecoder::yuyv(frame, 3, 1, img)) << "odd width";
}

std::vector<uint8_t> jpegOf(const Image& img) {
  std::vector<uint8_t> out;
  std::vector<Rgba8> topFirst;
  for (int y = img.height() - 1; y >= 0; --y)
    for (int x = 0; x < img.width(); ++x) topFirst.push_back(img.pixel(x, y));
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, img.width(), img.height(), 4, topFirst.data(), 95);
  return out;
}

// Removes every DHT segment, as many webcams send their frames.
std::vector<uint8_t> withoutHuffman(const std::vector<uint8_t>& jpeg) {
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
    size_t len = (size_t(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
    if (jpeg[pos + 1] != 0xC4) out.insert(out.end(), jpeg.begin() + pos, jpeg.begin() + pos + 2 + len);
    pos += 2 + len;
  }
  out.insert(out.end(), jpeg.begin() + pos, jpeg.end());
  return out;
}

TEST(CameraFrameDecoder, MotionJpegWithOrWithoutItsHuffmanTables) {
  Image picture(32, 16, {40, 160, 220, 255});
  for (int x = 0; x < 32; ++x)
    for (int y = 12; y < 16; ++y) picture.setPixel(x, y, {250, 240, 40, 255});  // a yellow top band
  std::vector<uint8_t> full = jpegOf(picture);
  std::vector<uint8_t> bare = withoutHuffman(full);
  ASSERT_LT(bare.size(), full.size());
  Image a, b;
  ASSERT_TRUE(CameraFrameDecoder::mjpeg(full, a));
  ASSERT_TRUE(CameraFrameDecoder::mjpeg(bare, b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.width(), 32);
  EXPECT_GT(a.pixel(5, 14).r, 200) << "the top band stays on top";
  EXPECT_LT(a.pixel(5, 2).r, 90);
  Image untouched(1, 1);
  EXPECT_FALSE(CameraFrameDecoder::mjpeg(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}, untouched));
  EXPECT_FALSE(CameraFrameDecoder::mjpeg(std::vector<uint8_t>(100, 7), untouched));
  EXPECT_EQ(untouched.width(), 1);
}

// A frame's header is outside input: a size other than the stream's, or beyond what a camera sends, is refused
// before decoding.
TEST(CameraFrameDecoder, MotionJpegOfTheWrongSizeIsRefusedBeforeDecoding) {
  std::vector<uint8_t> frame = jpegOf(Image(32, 16, {40, 160, 220, 255}));
  Image out(1, 1);
  EXPECT_TRUE(CameraFrameDecoder::mjpeg(frame, out, 32, 16));
  Image untouched(1, 1);
  EXPECT_FALSE(CameraFrameDecoder::mjpeg(frame, untouched, 640, 480));
  // Claim 16384 x 16384 in the frame's SOF0 header (height, then width, big-endian).
  std::vector<uint8_t> huge = frame;
  for (size_t i = 2; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0x40, huge[i + 6] = 0x00, huge[i + 7] = 0x40, huge[i + 8] = 0x00;
      break;
    }
  EXPECT_FALSE(CameraFrameDecoder::mjpeg(huge, untouched));
  EXPECT_EQ(untouched.width(), 1);
}

TEST(V4l2CameraBackend, NoVideoDevicesIsAnEmptyList) {
  test::TempDir dir;
  V4l2CameraBackend backend(dir.path());
  EXPECT_TRUE(backend.devices().empty());
  std::string error;
  EXPECT_FALSE(backend.open("Integrated Camera", {}, error));
  EXPECT_FALSE(error.empty());
  Image frame;
  EXPECT_FALSE(backend.latestFrame("Integrated Camera", 0.016, frame));
}

}  // namespace
}  // namespace qv
