/*
 * Runs a bouncing ball game without drawing anything. HiddenGame owns the balls, and each Tick
 * passes the mouse position to EggBall::Step, which turns the ball at an edge or the paddle, moves
 * it and says whether it was caught or lost. A catch adds a ball, while a loss ends the tick at
 * once and compares the ball count with the score in the registry. A ball copies the playing area
 * when it is made, so SetArea has to come before Start and does not reach balls already in play.
 * The colour helpers only serve to derive a ball's outline from its fill.
 */
#include "app/HiddenGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"

namespace orva::app {

namespace {

// Hue, luminance and saturation on a 0..240 scale, as colour pickers use.
constexpr int kBallHlsMax = 240;
constexpr int kBallRgbMax = 255;

// Each part runs from 0 to 240, with hue as a circle where 240 is 0 again.
struct BallHls {
    int h, l, s;
};

// Integer arithmetic, rounded by adding half the divisor before dividing. Dark blue 0x000080 gives
// luminance 60, saturation 240 and hue 160.
BallHls BallToHls(std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
    BallHls out{};
    out.l = ((cMax + cMin) * kBallHlsMax + kBallRgbMax) / (2 * kBallRgbMax);
    // A grey has no hue, and returning here keeps the divisions by `range` and `sum` below from
    // dividing by zero. The hue of 160 is only a filler, since BallFromHls ignores it at
    // saturation 0.
    if (cMax == cMin) {
        out.s = 0;
        out.h = kBallHlsMax * 2 / 3;
        return out;
    }
    const int sum = cMax + cMin, range = cMax - cMin;
    if (out.l <= kBallHlsMax / 2)
        out.s = (range * kBallHlsMax + sum / 2) / sum;
    else
        out.s = (range * kBallHlsMax + (2 * kBallRgbMax - sum) / 2) / (2 * kBallRgbMax - sum);
    // How far each channel lies below the largest, in sixths of the hue circle: 0 for the largest
    // channel, 40 for the smallest.
    const int rd = ((cMax - r) * (kBallHlsMax / 6) + range / 2) / range;
    const int gd = ((cMax - g) * (kBallHlsMax / 6) + range / 2) / range;
    const int bd = ((cMax - b) * (kBallHlsMax / 6) + range / 2) / range;
    if (r == cMax)
        out.h = bd - gd;
    else if (g == cMax)
        out.h = kBallHlsMax / 3 + rd - bd;
    else
        out.h = 2 * kBallHlsMax / 3 + gd - rd;
    // Reds leaning to blue come out negative: 0xFF0080 gives 20 - 40 = -20, which wraps to 220.
    if (out.h < 0) out.h += kBallHlsMax;
    if (out.h >= kBallHlsMax) out.h -= kBallHlsMax;
    return out;
}

// One channel's level between the low n1 and the high n2: it climbs over hues 0 to 40, stays high
// to 120, falls until 160 and is low after that. Callers shift the hue by 80 at most, so one wrap
// either way is enough.
int BallHueToRgb(int n1, int n2, int hue) {
    if (hue < 0) hue += kBallHlsMax;
    if (hue >= kBallHlsMax) hue -= kBallHlsMax;
    if (hue < kBallHlsMax / 6) return n1 + ((n2 - n1) * hue + kBallHlsMax / 12) / (kBallHlsMax / 6);
    if (hue < kBallHlsMax / 2) return n2;
    if (hue < kBallHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kBallHlsMax * 2 / 3 - hue) + kBallHlsMax / 12) / (kBallHlsMax / 6);
    return n1;
}

std::uint32_t BallFromHls(const BallHls& c) {
    int r, g, b;
    if (c.s == 0) {
        r = g = b = c.l * kBallRgbMax / kBallHlsMax;
    } else {
        // m2 is the highest channel level and m1 the lowest, placed evenly about the luminance.
        // Luminance 139 at full saturation gives 240 and 38.
        const int m2 = c.l <= kBallHlsMax / 2 ? (c.l * (kBallHlsMax + c.s) + kBallHlsMax / 2) / kBallHlsMax
                                          : c.l + c.s - (c.l * c.s + kBallHlsMax / 2) / kBallHlsMax;
        const int m1 = 2 * c.l - m2;
        r = (BallHueToRgb(m1, m2, c.h + kBallHlsMax / 3) * kBallRgbMax + kBallHlsMax / 2) / kBallHlsMax;
        g = (BallHueToRgb(m1, m2, c.h) * kBallRgbMax + kBallHlsMax / 2) / kBallHlsMax;
        b = (BallHueToRgb(m1, m2, c.h - kBallHlsMax / 3) * kBallRgbMax + kBallHlsMax / 2) / kBallHlsMax;
    }
    // Keeps each channel within one byte, so that it cannot spill into its neighbour when packed.
    auto clamp = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, kBallRgbMax)); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Cuts towards zero, so -14.8 becomes -14. Converting a double outside the range of int is
// undefined in C++, hence the clamp; infinities and NaN become 0.
int BallTruncate(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

/// The slope a caught ball leaves the paddle with, by how far from the
/// paddle's centre it landed (`d`: mouse x less the point of impact).
double SlopeOffPaddle(int d) {
    // Steep near the centre and flat at the ends, the same on both sides except that 0 counts as
    // left. The sign matters to Step: y grows downwards, so a negative slope rises to the right
    // and a positive one to the left.
    if (d < 1) {
        if (d < -29) return -0.1;
        if (d < -19) return -0.5;
        if (d <= -13) return -0.8;
        if (d < -7) return -1.0;
        if (d > -3) return -2.0;
        return -1.5;
    }
    if (d >= 30) return 0.1;
    if (d >= 20) return 0.5;
    if (d >= 13) return 0.8;
    if (d >= 8) return 1.0;
    if (d < 3) return 2.0;
    return 1.5;
}

}  // namespace

std::uint32_t BallOutline(std::uint32_t fill) {
    // A change of 330 thousandths of the luminance range.
    constexpr int kChange = 330 * kBallHlsMax / 1000;
    // The change is 79 of 240. Dark blue goes from luminance 60 to 139 and gets the outline
    // 0x2828FF.
    BallHls c = BallToHls(fill);
    c.l = std::clamp(c.l < 100 ? c.l + kChange : c.l - kChange, 0, kBallHlsMax);
    return BallFromHls(c);
}

// The strip is 80 wide and 5 high. Step tests the same two heights in its own code, so change them
// together.
GameArea PaddleRect(const GameArea& area, int mouseX) {
    return {mouseX - EggBall::kPaddleHalfWidth, area.bottom - 55, mouseX + EggBall::kPaddleHalfWidth,
            area.bottom - 50};
}

// The order of the random draws is fixed: x, y, slope, sign, direction, red, green, blue. The
// bottom margin of 65 starts the ball above the paddle, and an area too small for the margins puts
// it at the inner corner without a draw.
EggBall::EggBall(const GameArea& area, const GameRandom& random) : area_(area) {
    const GameArea inner{area.left + 7, area.top + 7, area.right - 5, area.bottom - 65};
    const int width = inner.right - inner.left, height = inner.bottom - inner.top;
    x_ = inner.left + (width > 0 ? random() % width : 0);
    y_ = inner.top + (height > 0 ? random() % height : 0);
    slope_ = (random() % 10) / 10.0 + 1.0;
    if (random() % 10 > 5) slope_ = -slope_;
    intercept_ = BallTruncate(y_ - x_ * slope_);
    right_ = random() % 10 >= 6;
    const std::uint32_t r = random() % 255, g = random() % 255, b = random() % 255;
    fill_ = r << 16 | g << 8 | b;
    outline_ = BallOutline(fill_);
}

// The fill stays black. The point is not checked against the line; a step takes the new y from the
// line alone.
EggBall::EggBall(const GameArea& area, int x, int y, double slope, int intercept, bool right)
    : area_(area), x_(x), y_(y), slope_(slope), intercept_(intercept), right_(right) {
    outline_ = BallOutline(fill_);
}

// Only one branch runs per step, the side walls before the top and the paddle. The turn comes
// first, then the move along the new line.
BallStep EggBall::Step(int mouseX) {
    BallStep result = BallStep::Moving;
    // A line that cannot be turned by the rule (a vertical or flat one) is
    // mirrored instead, through the ball's own position.
    auto mirror = [this] {
        slope_ = -slope_;
        intercept_ = BallTruncate(y_ - x_ * slope_);
    };
    if (x_ + kRadius >= area_.right) {
        right_ = !right_;
        const int d = BallTruncate(area_.right * slope_) + intercept_;
        // The slope below divides by the distance to the edge, which is zero here.
        if (area_.right == x_) {
            mirror();
        } else {
            slope_ = static_cast<double>(y_ - d) / (area_.right - x_);
            intercept_ = BallTruncate(d - x_ * slope_);
        }
    } else if (x_ - kRadius <= area_.left) {
        right_ = !right_;
        if (x_ == 0) {
            mirror();
        } else {
            slope_ = static_cast<double>(2 * (BallTruncate(area_.left * slope_) + intercept_) - y_ - intercept_) / x_;
        }
    } else if (y_ - kRadius <= area_.top) {
        const int f = slope_ != 0.0 ? BallTruncate((area_.top - intercept_) / slope_) : x_;
        const double next = x_ != f ? static_cast<double>(area_.top - y_) / (x_ - f) : 0.0;
        if (next == 0.0) {
            mirror();
        } else {
            slope_ = next;
            intercept_ = BallTruncate(area_.top - f * slope_);
            x_ = BallTruncate((7 - intercept_) / slope_);
        }
    } else if (y_ + kRadius >= area_.bottom - 55 && y_ + kRadius <= area_.bottom - 50 &&
               std::abs(x_ - mouseX) <= kPaddleHalfWidth + kRadius) {
        const int lower = y_ + kRadius;
        const int impact = slope_ != 0.0 ? BallTruncate((lower - intercept_) / slope_) : x_;
        const int d = mouseX - impact;
        const double next = SlopeOffPaddle(d);
        // The ball has to leave upwards. A falling ball already travels the right way unless its
        // old slope has the same sign as the new one; then the direction is reversed.
        if ((d < 1 && slope_ < 0.0) || (d >= 1 && slope_ > 0.0)) right_ = !right_;
        slope_ = next;
        intercept_ = BallTruncate(lower - next * impact);
        // Puts the centre 62 above the bottom, so the lower edge is one pixel above the paddle's
        // strip and the ball is not caught again on the next step.
        x_ = BallTruncate((area_.bottom - 62 - intercept_) / slope_);
        result = BallStep::Caught;
    } else if (y_ + kRadius >= area_.bottom) {
        // Returns before the move, so a lost ball stays where it fell.
        return BallStep::Lost;
    }
    x_ += right_ ? 3 : -3;
    y_ = BallTruncate(slope_ * x_ + intercept_);
    return result;
}

// Reads the same key, value and four-byte integer that Tick writes; 0 stands when the read leaves
// `score` untouched.
int ReadHighScore() {
    std::int32_t score = 0;
    orva::settings::GetStringFromRegistry(orva::settings::kUserProfileKey, kHighScoreValue, &score, sizeof score,
                                          true);
    return score;
}

void HiddenGame::Start() {
    balls_.clear();
    balls_.emplace_back(area_, random_);
}

// A loss returns at once: later balls are not stepped, no ball is added even if one was caught
// earlier in the tick, and the credit line stays. The balls remain until Start or Stop clears
// them.
HiddenGame::TickResult HiddenGame::Tick() {
    TickResult result;
    for (EggBall& ball : balls_) {
        const BallStep step = ball.Step(mouseX_);
        if (step == BallStep::Lost) {
            result.lost = true;
            const int balls = static_cast<int>(balls_.size());
            const int high = ReadHighScore();
            char text[160];
            // The count includes the lost ball, and an equal score is not a new record.
            if (balls > high) {
                const std::int32_t stored = balls;
                orva::settings::SetValToRegistry(orva::settings::kUserProfileKey, kHighScoreValue, &stored,
                                                 sizeof stored);
                std::snprintf(text, sizeof text,
                              "YOU LOSE\n\nNew High Score: %d balls\n\nWould you like to try again?\n", balls);
            } else {
                std::snprintf(text, sizeof text,
                              "YOU LOSE\n\nHigh Score: %d balls\n\nWould you like to try again?\n", high);
            }
            result.question = text;
            return result;
        }
        if (step == BallStep::Caught) result.caught = true;
    }
    // Added after the loop, because growing the vector inside it would invalidate the iteration.
    // Several catches in one tick still add a single ball.
    if (result.caught) balls_.emplace_back(area_, random_);
    if (creditPlaced_) creditX_ -= 2;
    return result;
}

}  // namespace orva::app
