#pragma once
// The hidden ball game the main frame can show in place of the charts: balls
// bounce inside the view, the player keeps them up with a paddle that follows
// the mouse, every tick that catches a ball adds one, and the game ends when
// a ball falls past the paddle. The high score is kept in the user's profile.
// This is the game's logic; the window (HiddenView) draws it and feeds it the
// mouse and the timer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orva::app {

/// The playing area in window pixels (right and bottom excluded).
struct GameArea {
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// A source of non-negative random numbers.
using GameRandom = std::function<int()>;

/// What one step of a ball ended in.
enum class BallStep { Moving, Caught, Lost };

/// One ball: it travels along the line y = slope * x + intercept, three
/// pixels a step to the right or the left.
class EggBall {
public:
    static constexpr int kRadius = 6;
    static constexpr int kPaddleHalfWidth = 40;
    /// A ball somewhere in the area (shrunk away from its edges), on a line
    /// of slope 1.0 to 1.9 either way, with a random fill colour.
    EggBall(const GameArea& area, const GameRandom& random);
    /// A ball placed exactly (tests, replays).
    EggBall(const GameArea& area, int x, int y, double slope, int intercept, bool right);

    /// One step with the paddle centred at `mouseX`.
    BallStep Step(int mouseX);

    int X() const { return x_; }
    int Y() const { return y_; }
    double Slope() const { return slope_; }
    int Intercept() const { return intercept_; }
    bool MovesRight() const { return right_; }
    std::uint32_t Fill() const { return fill_; }        ///< 0xRRGGBB
    std::uint32_t Outline() const { return outline_; }  ///< 0xRRGGBB

private:
    GameArea area_;
    int x_ = 0, y_ = 0;
    double slope_ = 1.0;
    int intercept_ = 0;
    bool right_ = true;
    std::uint32_t fill_ = 0, outline_ = 0;
};

/// The outline colour of a ball: its fill's luminance raised by a third of
/// the range when the fill is dark, else lowered by as much.
std::uint32_t BallOutline(std::uint32_t fill);

/// The paddle's rectangle for the mouse at `mouseX`.
GameArea PaddleRect(const GameArea& area, int mouseX);

/// The profile value that keeps the high score.
inline constexpr const char* kHighScoreValue = "EGG_SCORE";
/// The stored high score (0 when none).
int ReadHighScore();

class HiddenGame {
public:
    explicit HiddenGame(GameRandom random) : random_(std::move(random)) {}

    /// The view's client area changed.
    void SetArea(const GameArea& area) { area_ = area; }
    const GameArea& Area() const { return area_; }
    void SetMouse(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    }
    int MouseX() const { return mouseX_; }

    /// A new game: one ball.
    void Start();
    /// No balls.
    void Stop() { balls_.clear(); }

    /// What a tick of the game's timer ended in.
    struct TickResult {
        bool lost = false;
        bool caught = false;  ///< a ball was caught (one more was added)
        /// When lost: the question whether to play again ("YOU LOSE").
        std::string question;
    };
    /// Steps every ball. At the first ball lost the game is over: a ball count
    /// above the stored high score is stored as the new one.
    TickResult Tick();

    const std::vector<EggBall>& Balls() const { return balls_; }
    void AddBall(const EggBall& ball) { balls_.push_back(ball); }
    /// The credit line's left edge; it moves two pixels left each tick
    /// (-1 until the view first placed it).
    int CreditX() const { return creditX_; }
    bool CreditPlaced() const { return creditPlaced_; }
    void SetCreditX(int x) {
        creditX_ = x;
        creditPlaced_ = true;
    }

private:
    GameRandom random_;
    GameArea area_;
    int mouseX_ = 0, mouseY_ = 0;
    std::vector<EggBall> balls_;
    int creditX_ = -1;
    bool creditPlaced_ = false;
};

}  // namespace orva::app
