// The top-down map's raster: placement of shapes in world x-z and the PNG file.
#include "game/presentation/MapImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/Log.h"

namespace {

const engine::Color kBlue(0, 0, 1), kRed(1, 0, 0), kWhite(1, 1, 1);

TEST(MapImageTest, WorldZRunsUpThePicture) {
    // The area is 10 by 20 units at 4 pixels a unit, which gives 40 by 80 pixels.
    game::MapImage img({0, 0}, {10, 20}, 4.0f);
    ASSERT_EQ(img.width(), 40);
    ASSERT_EQ(img.height(), 80);
    img.Fill(kBlue);
    img.FillRect({0, 15}, {10, 20}, kRed);  // the far end of the course
    // Row 0 is the top and stands for z = 20. The red strip is 5 units deep, or 20 rows, so row 2
    // is red while row 77, near z = 0, keeps the fill.
    EXPECT_EQ(img.PixelAt(20, 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(img.PixelAt(20, 77), glm::ivec3(0, 0, 255));
}

TEST(MapImageTest, ShapesCoverTheirArea) {
    game::MapImage img({-10, -10}, {10, 10}, 2.0f);
    img.Fill(kBlue);
    img.FillHexagon({0, 0}, 2.0f, kWhite);
    // ToPixel gives fractional coordinates; the casts cut them down to the pixel that holds the
    // point.
    glm::vec2 c = img.ToPixel({0, 0});
    EXPECT_EQ(img.PixelAt(int(c.x), int(c.y)), glm::ivec3(255, 255, 255));
    // Corner on x at 2 units, flat side at sqrt(3) units in z: 1.9 in z is outside.
    glm::vec2 out = img.ToPixel({0, 1.95f});
    EXPECT_EQ(img.PixelAt(int(out.x), int(out.y)), glm::ivec3(0, 0, 255));
    img.Line({-8, -8}, {8, -8}, 1.0f, kRed);
    glm::vec2 mid = img.ToPixel({0, -8});
    EXPECT_EQ(img.PixelAt(int(mid.x), int(mid.y)), glm::ivec3(255, 0, 0));
    // Translucent colours blend.
    img.FillCircle({5, 5}, 1.0f, engine::Color(1, 1, 1, 0.5f));
    glm::vec2 p = img.ToPixel({5, 5});
    // Half white over blue: red and green go from 0 to 127.5, rounded to 128, and blue stays at
    // 255.
    EXPECT_EQ(img.PixelAt(int(p.x), int(p.y)), glm::ivec3(128, 128, 255));
    // Outside the picture each channel reads -1, which no painted pixel can hold.
    EXPECT_EQ(img.PixelAt(-1, 0), glm::ivec3(-1, -1, -1));
}

TEST(MapImageTest, HugeAreasAreScaledDown) {
    // Unscaled this would be 1,000,000 pixels wide. Shrunk to 4096, the 10-unit side comes to
    // about 0.4 of a pixel, so the height has to be held at one or more.
    game::MapImage img({0, 0}, {100000, 10}, 10.0f);
    EXPECT_LE(img.width(), 4096);
    EXPECT_GE(img.height(), 1);
}

TEST(MapImageTest, WritesAPngAndReportsAnUnwritableFile) {
    game::MapImage img({0, 0}, {4, 4}, 4.0f);
    img.Fill(kRed);
    auto file = std::filesystem::temp_directory_path() / "hexway_map_test.png";
    ASSERT_TRUE(img.WritePng(file.string()));
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file begins with a non-text byte followed by the letters PNG, hence the check from
    // index 1.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    std::filesystem::remove(file);

    engine::LogCapture log;
    EXPECT_FALSE(img.WritePng("/nonexistent-dir/x/map.png"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent-dir/x/map.png"));
}

}  // namespace
