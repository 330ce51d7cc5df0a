/*
 * Converts colours to HLS and back in integer arithmetic, mostly adding half the divisor before a
 * division so that it rounds. ColorAdjustLuma chains the two conversions and changes the luminance
 * between them; darkening and interpolation work on the channels directly.
 */
#include "platform/Colors.h"

#include <algorithm>
#include <cmath>

namespace orva::platform {

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// One channel of an HLS colour, on the HLS scale, from the two magic values.
int HueToChannel(int n1, int n2, int hue) {
    // The caller shifts a hue of 0 to 240 by at most 80 either way, so one wrap brings it back
    // into range.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
    if (hue < kHlsMax / 2) return n2;
    if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    return n1;
}

}  // namespace

Hls ColorRGBToHLS(Color color) {
    const int r = ColorRed(color);
    const int g = ColorGreen(color);
    const int b = ColorBlue(color);
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    Hls hls;
    hls.luminance = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
    // A grey must leave here: its delta is zero, and the hue steps below divide by it.
    if (cMax == cMin) {
        hls.saturation = 0;
        hls.hue = kUndefinedHue;
        return hls;
    }
    const int delta = cMax - cMin;
    if (hls.luminance <= kHlsMax / 2) {
        hls.saturation = (delta * kHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
    } else {
        const int rest = 2 * kRgbMax - cMax - cMin;
        hls.saturation = (delta * kHlsMax + rest / 2) / rest;
    }
    // How far each channel lies below the largest, on a scale of 0 to 40. For (0, 128, 255) they
    // are 40, 20 and 0; blue is largest, so the hue is 160 + 20 - 40 = 140.
    const int rDelta = ((cMax - r) * (kHlsMax / 6) + delta / 2) / delta;
    const int gDelta = ((cMax - g) * (kHlsMax / 6) + delta / 2) / delta;
    const int bDelta = ((cMax - b) * (kHlsMax / 6) + delta / 2) / delta;
    int hue;
    if (r == cMax) {
        hue = bDelta - gDelta;
    } else if (g == cMax) {
        hue = kHlsMax / 3 + rDelta - bDelta;
    } else {
        hue = kHlsMax * 2 / 3 + gDelta - rDelta;
    }
    // Red as the largest channel with more blue than green gives a negative hue: (255, 0, 128)
    // comes to 20 - 40 = -20, hence 220.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
    hls.hue = hue;
    return hls;
}

Color ColorHLSToRGB(int hue, int luminance, int saturation) {
    hue = std::clamp(hue, 0, kHlsMax);
    luminance = std::clamp(luminance, 0, kHlsMax);
    saturation = std::clamp(saturation, 0, kHlsMax);
    if (saturation == 0) {
        const int v = luminance * kRgbMax / kHlsMax;
        return MakeColor(v, v, v);
    }
    int magic2;
    if (luminance <= kHlsMax / 2) {
        magic2 = (luminance * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax;
    } else {
        magic2 = luminance + saturation - (luminance * saturation + kHlsMax / 2) / kHlsMax;
    }
    // magic2 is the level of the strongest channel and magic1 that of the weakest; they lie evenly
    // about the luminance.
    const int magic1 = 2 * luminance - magic2;
    auto channel = [&](int h) {
        const int v = (HueToChannel(magic1, magic2, h) * kRgbMax + kHlsMax / 2) / kHlsMax;
        return std::clamp(v, 0, kRgbMax);
    };
    return MakeColor(channel(hue + kHlsMax / 3), channel(hue), channel(hue - kHlsMax / 3));
}

Color ColorAdjustLuma(Color color, int n, bool scale) {
    // Leaves early because the trip through HLS rounds and could shift a channel even without a
    // change.
    if (scale && n == 0) return color & 0xFFFFFF;
    const Hls hls = ColorRGBToHLS(color);
    // Truncates: n = 330 gives 79.2, so 79 steps. The 64-bit product keeps a large n from
    // overflowing before the clamp.
    const long long change = static_cast<long long>(n) * kHlsMax / 1000;
    const long long luminance = scale ? hls.luminance + change : change;
    return ColorHLSToRGB(hls.hue, static_cast<int>(std::clamp<long long>(luminance, 0, kHlsMax)),
                         hls.saturation);
}

Color DarkenColor(Color color, int percent) {
    const int p = std::clamp(percent, 1, 100);
    const double factor = 1.0 - p / 100.0;
    auto scaled = [factor](int c) { return static_cast<int>(c * factor); };
    return MakeColor(scaled(ColorRed(color)), scaled(ColorGreen(color)), scaled(ColorBlue(color)));
}

Color InterpolateColor(unsigned i, unsigned n, Color first, Color last) {
    // Below two steps the divisor n - 1 would be 0, or wrap around for n = 0.
    if (n < 2) return first & 0xFFFFFF;
    if (i >= n) i = n - 1;
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    auto channel = [t](int a, int b) {
        const float step = static_cast<float>(b - a) * t + 0.5f;
        return (a + static_cast<int>(std::trunc(step))) & 0xFF;
    };
    return MakeColor(channel(ColorRed(first), ColorRed(last)), channel(ColorGreen(first), ColorGreen(last)),
                     channel(ColorBlue(first), ColorBlue(last)));
}

}  // namespace orva::platform
