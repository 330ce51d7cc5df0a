/*
 * Checks the colour computations with tables of named cases and one sweep over the RGB cube.
 * Results that pass through the integer HLS scale are mostly compared within a small tolerance,
 * because that scale is coarser than 8 bits; greys, limits, darkening and interpolation have exact
 * expected values. Where a case fails, its name or channels are printed with the result.
 */
#include "platform/Colors.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace orva::platform {
namespace {

// Expected values computed apart from the code, with floating-point HLS on
// a 0..1 scale multiplied by 240 (or 255) and rounded; the integer method may
// differ by one step.
struct HlsCase {
    const char* name;
    Color color;
    Hls expected;
};

TEST(Colors, RgbToHlsMatchesFloatingPointConversion) {
    const HlsCase cases[] = {
        {"red", MakeColor(255, 0, 0), {0, 120, 240}},
        {"green", MakeColor(0, 255, 0), {80, 120, 240}},
        {"blue", MakeColor(0, 0, 255), {160, 120, 240}},
        {"yellow", MakeColor(255, 255, 0), {40, 120, 240}},
        {"orange brown", MakeColor(200, 100, 0), {20, 94, 240}},
        {"azure", MakeColor(0, 128, 255), {140, 120, 240}},
        {"royal blue", MakeColor(65, 105, 225), {150, 136, 175}},
        {"saddle brown", MakeColor(139, 69, 19), {17, 74, 182}},
        {"near black", MakeColor(10, 20, 30), {140, 19, 120}},
        {"alice blue", MakeColor(240, 248, 255), {139, 233, 240}},
    };
    for (const HlsCase& c : cases) {
        const Hls hls = ColorRGBToHLS(c.color);
        // The hue is compared as a plain number, not around the circle: 239 against 0 would count
        // as far apart. Red, the row at the wrap, passes because its two steps cancel to exactly
        // 0.
        EXPECT_LE(std::abs(hls.hue - c.expected.hue), 1) << c.name << " hue " << hls.hue;
        EXPECT_LE(std::abs(hls.luminance - c.expected.luminance), 1) << c.name << " luminance " << hls.luminance;
        EXPECT_LE(std::abs(hls.saturation - c.expected.saturation), 1) << c.name << " saturation " << hls.saturation;
    }
}

TEST(Colors, GreysHaveHue160AndNoSaturation) {
    const struct {
        Color color;
        int luminance;
    } cases[] = {{MakeColor(0, 0, 0), 0}, {MakeColor(128, 128, 128), 120}, {MakeColor(255, 255, 255), 240}};
    for (const auto& c : cases) {
        // Greys allow no tolerance. For 128 the luminance is (256 x 240 + 255) / 510 = 120 after
        // truncation. The parentheses around Hls keep the macro from splitting its arguments at
        // the commas in the braces.
        EXPECT_EQ(ColorRGBToHLS(c.color), (Hls{160, c.luminance, 0})) << std::hex << c.color;
    }
}

TEST(Colors, HlsRoundTripStaysWithinThreeSteps) {
    // Steps of 15 reach both 0 and 255, so the sweep takes in the corners of the cube, the greys
    // and the saturated edges. ASSERT ends the test at the first colour that strays, instead of
    // reporting thousands.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const Color c = MakeColor(r, g, b);
                const Hls hls = ColorRGBToHLS(c);
                const Color back = ColorHLSToRGB(hls.hue, hls.luminance, hls.saturation);
                // The 0..240 scale holds less than 8 bits a channel.
                ASSERT_LE(std::abs(ColorRed(back) - r), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(ColorGreen(back) - g), 3) << r << "," << g << "," << b;
                ASSERT_LE(std::abs(ColorBlue(back) - b), 3) << r << "," << g << "," << b;
            }
        }
    }
}

TEST(Colors, AdjustLumaAddsTenthsOfAPercentOfTheRange) {
    const struct {
        const char* name;
        Color color;
        int n;
        Color expected;  // floating-point HLS, luminance + n / 1000
    } cases[] = {
        {"black lightened", MakeColor(0, 0, 0), 330, MakeColor(84, 84, 84)},
        {"white darkened", MakeColor(255, 255, 255), -330, MakeColor(171, 171, 171)},
        {"dark grey lightened", MakeColor(30, 30, 30), 330, MakeColor(114, 114, 114)},
        {"azure lightened", MakeColor(0, 128, 255), 330, MakeColor(168, 212, 255)},
        {"azure darkened", MakeColor(0, 128, 255), -330, MakeColor(0, 44, 87)},
        {"orange brown lightened", MakeColor(200, 100, 0), 330, MakeColor(255, 184, 113)},
        {"royal blue darkened", MakeColor(65, 105, 225), -330, MakeColor(17, 39, 105)},
    };
    // Two steps are allowed because both the change and the conversions lose fractions. Black with
    // 330: 330 x 240 / 1000 truncates to 79, and 79 x 255 / 240 truncates to 83, where floating
    // point gives 84.
    for (const auto& c : cases) {
        const Color got = ColorAdjustLuma(c.color, c.n, true);
        EXPECT_LE(std::abs(ColorRed(got) - ColorRed(c.expected)), 2) << c.name << std::hex << " got " << got;
        EXPECT_LE(std::abs(ColorGreen(got) - ColorGreen(c.expected)), 2) << c.name << std::hex << " got " << got;
        EXPECT_LE(std::abs(ColorBlue(got) - ColorBlue(c.expected)), 2) << c.name << std::hex << " got " << got;
    }
}

TEST(Colors, AdjustLumaLimitsAndAbsoluteForm) {
    // Exact equality holds because a change of 0 skips the conversion.
    EXPECT_EQ(ColorAdjustLuma(MakeColor(12, 34, 56), 0, true), MakeColor(12, 34, 56));
    // Grey 200 has luminance 188; adding or taking away the whole range of 240 gives 428 or -52,
    // which are limited to 240 and 0, white and black.
    EXPECT_EQ(ColorAdjustLuma(MakeColor(200, 200, 200), 1000, true), MakeColor(255, 255, 255));
    EXPECT_EQ(ColorAdjustLuma(MakeColor(200, 200, 200), -1000, true), MakeColor(0, 0, 0));
    // Absolute: n sets the luminance; 500 is the middle of the range.
    EXPECT_EQ(ColorRGBToHLS(ColorAdjustLuma(MakeColor(0, 0, 255), 500, false)).luminance, 120);
    // With scale false, n = 0 is a real setting and not an absent change: it must turn the blue
    // black rather than return it.
    EXPECT_EQ(ColorAdjustLuma(MakeColor(0, 0, 255), 0, false), MakeColor(0, 0, 0));
}

TEST(Colors, DarkenColorByPercent) {
    const struct {
        const char* name;
        Color color;
        int percent;
        Color expected;
    } cases[] = {
        {"quarter", MakeColor(200, 100, 0), 25, MakeColor(150, 75, 0)},
        {"zero counts as one", MakeColor(200, 100, 0), 0, MakeColor(198, 99, 0)},
        {"negative counts as one", MakeColor(200, 100, 50), -20, MakeColor(198, 99, 49)},
        {"above 100 is black", MakeColor(200, 100, 0), 150, MakeColor(0, 0, 0)},
        {"half truncates", MakeColor(255, 255, 1), 50, MakeColor(127, 127, 0)},
    };
    // Compared exactly, since truncation is part of the contract: 50 less one percent is 49.5 and
    // gives 49, and half of 1 gives 0. A percent of 150 counts as 100, so the factor is 0.
    for (const auto& c : cases) {
        EXPECT_EQ(DarkenColor(c.color, c.percent), c.expected) << c.name << std::hex << " got " << DarkenColor(c.color, c.percent);
    }
}

TEST(Colors, InterpolateColorSteps) {
    const Color black = MakeColor(0, 0, 0);
    const Color white = MakeColor(255, 255, 255);
    const struct {
        const char* name;
        unsigned i, n;
        Color first, last, expected;
    } cases[] = {
        {"middle rounds up", 5, 11, black, white, MakeColor(128, 128, 128)},
        {"first step", 0, 8, MakeColor(10, 20, 30), MakeColor(200, 100, 0), MakeColor(10, 20, 30)},
        {"last step", 7, 8, MakeColor(10, 20, 0), MakeColor(200, 100, 30), MakeColor(200, 100, 30)},
        {"beyond the last step", 12, 8, MakeColor(10, 20, 0), MakeColor(200, 100, 30), MakeColor(200, 100, 30)},
        // A falling channel rounds towards the first colour: 30 + trunc(-30 + 0.5) = 1.
        {"falling channel at the last step", 7, 8, MakeColor(0, 0, 30), MakeColor(0, 0, 0), MakeColor(0, 0, 1)},
        {"one step gives first", 0, 1, MakeColor(1, 2, 3), white, MakeColor(1, 2, 3)},
        {"no steps gives first", 3, 0, MakeColor(1, 2, 3), white, MakeColor(1, 2, 3)},
        {"downwards", 5, 11, white, black, MakeColor(128, 128, 128)},
        // 3/7 of 255 is 109.29: up, trunc(109.29 + 0.5) = 109; down, the step
        // trunc(-109.29 + 0.5) = -108 (towards zero), so 255 - 108 = 147.
        {"mixed directions", 3, 8, MakeColor(0, 255, 0), MakeColor(255, 0, 0), MakeColor(109, 147, 0)},
    };
    // Compared exactly, to pin the rounding in both directions. Halfway up from black is
    // trunc(127.5 + 0.5) = 128; halfway down from white is 255 + trunc(-127.5 + 0.5) = 128 as
    // well.
    for (const auto& c : cases) {
        EXPECT_EQ(InterpolateColor(c.i, c.n, c.first, c.last), c.expected)
            << c.name << std::hex << " got " << InterpolateColor(c.i, c.n, c.first, c.last);
    }
}

}  // namespace
}  // namespace orva::platform
