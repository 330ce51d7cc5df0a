// The hidden ball game's rules: where a new ball starts, how a ball turns at
// the walls, the top and the paddle, when it is lost, and what a lost game
// stores as the high score.
#include "app/HiddenGame.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/Registry.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"

namespace orva::app {
namespace {

// In this area the paddle's strip runs from y 245 to 250, a ball is lost from y 294 on, and new
// balls start with x from 7 to 394 and y from 7 to 234.
constexpr GameArea kHiddenGameArea{0, 0, 400, 300};

/// Hands out the given numbers in turn, then zeros.
GameRandom HiddenGameScript(std::deque<int> numbers) {
    // The lambda owns its numbers and uses them up, so it must be mutable. A copy of the function
    // carries its own remaining numbers.
    return [numbers = std::move(numbers)]() mutable {
        if (numbers.empty()) return 0;
        const int n = numbers.front();
        numbers.pop_front();
        return n;
    };
}

// Gives the constructor chosen draws and checks what each one becomes.
TEST(EggBall, ANewBallStartsInsideTheAreaOnARandomLine) {
    struct Case {
        const char* name;
        std::deque<int> random;  ///< x, y, slope tenths, sign, direction, red, green, blue
        int x, y;
        double slope;
        int intercept;
        bool right;
        std::uint32_t fill;
    };
    // In the first row x is 7 + 100 and y is 7 + 50. The slope is 1.3, made negative because 7 is
    // above 5, and the intercept is 57 + 139.1 cut to 196. The last row wraps: 393 % 388 leaves 5,
    // so x is 12. Colours are taken modulo 255, so 255 becomes 0 in the second row.
    const Case cases[] = {
        {"falling to the left", {100, 50, 3, 7, 2, 10, 20, 30}, 107, 57, -1.3, 196, false, 0x0A141E},
        {"rising to the right", {0, 0, 0, 5, 6, 254, 0, 255}, 7, 7, 1.0, 0, true, 0xFE0000},
        {"numbers past the area wrap", {388 + 5, 228 + 1, 19, 0, 9, 0, 0, 0}, 12, 8, 1.9, -14, true, 0},
    };
    for (const Case& c : cases) {
        const EggBall ball(kHiddenGameArea, HiddenGameScript(c.random));
        EXPECT_EQ(ball.X(), c.x) << c.name;
        EXPECT_EQ(ball.Y(), c.y) << c.name;
        EXPECT_DOUBLE_EQ(ball.Slope(), c.slope) << c.name;
        EXPECT_EQ(ball.Intercept(), c.intercept) << c.name;
        EXPECT_EQ(ball.MovesRight(), c.right) << c.name;
        EXPECT_EQ(ball.Fill(), c.fill) << c.name;
        EXPECT_EQ(ball.Outline(), BallOutline(c.fill)) << c.name;
    }
}

// Each row places a ball, takes one step and compares the state after the move, so the expected
// positions already hold the three pixels of travel.
TEST(EggBall, StepsTurnAtTheWallsTheTopAndThePaddle) {
    struct Case {
        const char* name;
        int x, y;
        double slope;
        int intercept;
        bool right;
        int mouseX;
        BallStep result;
        int afterX, afterY;
        double afterSlope;
        bool afterRight;
    };
    // Right wall: the old line meets x 400 at y 104, so the slope becomes (100 - 104) / 4 = -1
    // with intercept 500; x goes to 393 and y to 107. Paddle: the lower edge 246 meets the line at
    // x 216, which is 16 right of the mouse, so the slope is -0.8. The ball is put at x 225, then
    // moves to 228, where y is 235.6, cut to 235. The far paddle fails on reach, as 200 pixels is
    // more than 46, and the ball falls on.
    const Case cases[] = {
        {"right wall", 396, 100, 1.0, -296, true, 0, BallStep::Moving, 393, 107, -1.0, false},
        {"on the right edge: mirrored", 400, 100, 1.0, -300, true, 0, BallStep::Moving, 397, 103, -1.0, false},
        {"left wall", 5, 100, 2.0, 90, false, 0, BallStep::Moving, 8, 74, -2.0, true},
        {"top", 200, 5, -1.0, 205, true, 0, BallStep::Moving, 215, 10, 1.0, true},
        {"paddle, left of its centre", 210, 240, 1.0, 30, true, 200, BallStep::Caught, 228, 235, -0.8, true},
        {"paddle height, paddle far away", 100, 240, 1.0, 140, true, 300, BallStep::Moving, 103, 243, 1.0, true},
        {"past the paddle to the bottom", 100, 296, 1.0, 196, true, 300, BallStep::Lost, 100, 296, 1.0, true},
        {"in open play", 150, 150, 0.5, 75, false, 0, BallStep::Moving, 147, 148, 0.5, false},
    };
    for (const Case& c : cases) {
        // A new ball for each row, since Step changes it.
        EggBall ball(kHiddenGameArea, c.x, c.y, c.slope, c.intercept, c.right);
        EXPECT_EQ(ball.Step(c.mouseX), c.result) << c.name;
        EXPECT_EQ(ball.X(), c.afterX) << c.name;
        EXPECT_EQ(ball.Y(), c.afterY) << c.name;
        EXPECT_DOUBLE_EQ(ball.Slope(), c.afterSlope) << c.name;
        EXPECT_EQ(ball.MovesRight(), c.afterRight) << c.name;
    }
}

// A ball falling on the paddle (slope 1, meeting the paddle's top at x 216)
// leaves it on a slope set by how far from the mouse it landed.
TEST(EggBall, ThePaddleSendsTheBallOffByWhereItLanded) {
    struct Case {
        const char* name;
        int offset;  ///< mouse x less the point of impact
        double slope;
        bool turns;  ///< the direction of travel is reversed
    };
    // The offsets sit on the limits of the slope bands or inside them, and 0 and 1 show where the
    // sign changes. The ball comes in with slope 1, so only the positive new slopes reverse it.
    const Case cases[] = {
        {"far left", -30, -0.1, false}, {"left", -20, -0.5, false},   {"left of centre", -13, -0.8, false},
        {"nearer", -8, -1.0, false},    {"near", -5, -1.5, false},     {"at the centre", -2, -2.0, false},
        {"at impact", 0, -2.0, false},  {"just right", 1, 2.0, true},  {"right", 5, 1.5, true},
        {"more right", 8, 1.0, true},   {"further", 13, 0.8, true},    {"far right", 20, 0.5, true},
        {"edge", 30, 0.1, true},
    };
    for (const Case& c : cases) {
        // The lower edge starts at 246, inside the strip. The mouse runs from 186 to 246, at most
        // 36 from the ball's x, so every offset is within the paddle's reach of 46. The intercept
        // is cut to a whole number, which is why the line may miss the point of impact by up to a
        // pixel.
        EggBall ball(kHiddenGameArea, 210, 240, 1.0, 30, true);
        ASSERT_EQ(ball.Step(216 + c.offset), BallStep::Caught) << c.name;
        EXPECT_DOUBLE_EQ(ball.Slope(), c.slope) << c.name;
        EXPECT_EQ(ball.MovesRight(), !c.turns) << c.name;
        // The new line passes through the point of impact.
        EXPECT_NEAR(ball.Slope() * 216 + ball.Intercept(), 246, 1.0) << c.name;
    }
    // The offset is 216 - 224 = -8, giving slope -1.0. Old and new slope are both negative, so the
    // ball must change from left to right in order to rise.
    EggBall falling(kHiddenGameArea, 230, 240, -1.0, 470, false);
    ASSERT_EQ(falling.Step(216), BallStep::Caught);  // impact 224: to the left of it
    EXPECT_TRUE(falling.MovesRight()) << "a ball of negative slope landing left of the mouse turns";
}

// Compares brightness before and after rather than exact colours, which leaves room for rounding.
TEST(BallOutline, DarkBallsGetALighterOutlineAndLightOnesADarkerOne) {
    // Largest plus smallest channel, from 0 to 510. The outline's change of 79 in 240 is about 168
    // on this scale, well beyond the 120 asked for below. Dark blue goes from 128 to 295.
    auto luminance = [](std::uint32_t c) {
        const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        return std::max({r, g, b}) + std::min({r, g, b});
    };
    struct Case {
        const char* name;
        std::uint32_t fill;
        bool lighter;
    };
    const Case cases[] = {
        {"black", 0x000000, true}, {"dark blue", 0x000080, true}, {"dark red", 0x400000, true},
        {"white", 0xFEFEFE, false}, {"yellow", 0xFEFE00, false}, {"light grey", 0xC0C0C0, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t outline = BallOutline(c.fill);
        if (c.lighter)
            EXPECT_GT(luminance(outline), luminance(c.fill) + 120) << c.name;
        else
            EXPECT_LT(luminance(outline), luminance(c.fill) - 120) << c.name;
    }
    // Black has saturation 0, so its outline sets all three channels to the same value, 83.
    const std::uint32_t grey = BallOutline(0x000000);
    EXPECT_EQ(grey >> 16 & 0xFF, grey & 0xFF) << "a grey stays grey";
}

// GoogleTest builds a new fixture for each test, so each test also gets a new registry_.
class HiddenGameTest : public ::testing::Test {
protected:
    // Must match ReadHighScore in key, value name and size, or the game would not find the score.
    void StoreScore(std::int32_t score) {
        orva::settings::SetValToRegistry(orva::settings::kUserProfileKey, kHighScoreValue, &score, sizeof score);
    }
    /// A game whose only ball falls past the paddle at the next tick, with `more` balls in play beside it.
    HiddenGame LosingGame(int more) {
        // An empty script is enough, because a losing tick returns before a new ball would draw
        // numbers.
        HiddenGame game(HiddenGameScript({}));
        game.SetArea(kHiddenGameArea);
        // The paddle is 250 pixels from the losing ball, far out of reach.
        game.SetMouse(350, 100);
        for (int i = 0; i < more; ++i) game.AddBall(EggBall(kHiddenGameArea, 150, 100, 0.5, 25, true));
        // Added last, so the other balls step first. They are in open play and cannot end the
        // game, and the count at the loss is `more` + 1.
        game.AddBall(EggBall(kHiddenGameArea, 100, 296, 1.0, 196, true));
        return game;
    }
    orva::platform::ScopedMemoryRegistry registry_;
};

TEST_F(HiddenGameTest, ALostGameKeepsTheHighestBallCount) {
    struct Case {
        const char* name;
        int stored;  ///< -1: none stored
        int balls;
        int afterwards;
        const char* question;
    };
    // The rows cover a count below, equal to and above the stored score; only a higher count
    // replaces it. With nothing stored the score reads as 0, so a single ball is already a record.
    const Case cases[] = {
        {"first game, one ball", -1, 1, 1,
         "YOU LOSE\n\nNew High Score: 1 balls\n\nWould you like to try again?\n"},
        {"fewer balls than the high score", 5, 2, 5,
         "YOU LOSE\n\nHigh Score: 5 balls\n\nWould you like to try again?\n"},
        {"as many as the high score", 3, 3, 3,
         "YOU LOSE\n\nHigh Score: 3 balls\n\nWould you like to try again?\n"},
        {"more than the high score", 2, 4, 4,
         "YOU LOSE\n\nNew High Score: 4 balls\n\nWould you like to try again?\n"},
    };
    for (const Case& c : cases) {
        // Each row gets a registry of its own, so the score left by one row cannot decide the
        // next.
        orva::platform::ScopedMemoryRegistry fresh;
        if (c.stored >= 0) StoreScore(c.stored);
        // One less, because LosingGame adds the losing ball itself.
        HiddenGame game = LosingGame(c.balls - 1);
        const HiddenGame::TickResult r = game.Tick();
        EXPECT_TRUE(r.lost) << c.name;
        EXPECT_EQ(r.question, c.question) << c.name;
        EXPECT_EQ(ReadHighScore(), c.afterwards) << c.name;
    }
}

// Follows one catch through Tick: the result, the added ball and the credit line.
TEST_F(HiddenGameTest, ACatchAddsOneBallAndTheCreditLineMoves) {
    // These numbers are drawn only when the catch adds a ball; the two balls below are placed by
    // hand.
    HiddenGame game(HiddenGameScript({100, 50, 3, 7, 2, 10, 20, 30}));
    game.SetArea(kHiddenGameArea);
    game.SetMouse(200, 100);
    game.AddBall(EggBall(kHiddenGameArea, 210, 240, 1.0, 30, true));
    game.AddBall(EggBall(kHiddenGameArea, 150, 100, 0.5, 25, true));
    // The first ball lands 16 right of the mouse and is caught, while the second just moves on.
    // The new ball takes 100 as its first draw and starts at x 107.
    const HiddenGame::TickResult caught = game.Tick();
    EXPECT_FALSE(caught.lost);
    EXPECT_TRUE(caught.caught);
    ASSERT_EQ(game.Balls().size(), 3u) << "one ball more for the catch";
    EXPECT_EQ(game.Balls()[2].X(), 107) << "the new ball starts where the random numbers put it";
    EXPECT_FALSE(game.CreditPlaced());
    // The tick above left the credit line alone because it had no place yet. From 380, two ticks
    // of two pixels each bring it to 376.
    game.SetCreditX(380);
    game.Tick();
    game.Tick();
    EXPECT_EQ(game.CreditX(), 376);
}

// Start has to drop the two balls already there. The new one draws 1 for x and stands at 7 + 1 =
// 8.
TEST_F(HiddenGameTest, StartingAGameLeavesOneBallAndStoppingNone) {
    HiddenGame game(HiddenGameScript({1, 2, 3, 4, 5, 6, 7, 8}));
    game.SetArea(kHiddenGameArea);
    game.AddBall(EggBall(kHiddenGameArea, 150, 100, 0.5, 25, true));
    game.AddBall(EggBall(kHiddenGameArea, 150, 100, 0.5, 25, true));
    game.Start();
    ASSERT_EQ(game.Balls().size(), 1u);
    EXPECT_EQ(game.Balls()[0].X(), 8);
    game.Stop();
    EXPECT_TRUE(game.Balls().empty());
    // Neither Start nor Stop touches the stored score; only a losing tick writes it.
    EXPECT_EQ(ReadHighScore(), 0) << "nothing stored before a game was lost";
}

}  // namespace
}  // namespace orva::app
