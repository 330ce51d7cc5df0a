#include "platform/Cents.h"

#include <cmath>

#include "platform/NumberText.h"

namespace orva::platform {

namespace {
/// Beyond this many cents a double holds no millionth of a cent to settle.
constexpr double kSettledRange = 1e9;
}  // namespace

double NearestCent(double cents) {
    if (!std::isfinite(cents)) return cents;
    const double settled = std::fabs(cents) < kSettledRange ? std::round(cents * 1e6) / 1e6 : cents;
    return std::round(settled);  // halves away from zero
}

double DollarsToCents(double dollars) { return NearestCent(dollars * 100.0); }

double CentRounded(double dollars) { return DollarsToCents(dollars) / 100.0; }

double MoveDollars(double move, double quantity, double pointValue) {
    const double point = std::isfinite(pointValue) ? std::round(pointValue * 1e6) / 1e6 : pointValue;
    return CentRounded(move * quantity * point);
}

std::string CentsText(double dollars, int width) { return FixedText(CentRounded(dollars), 2, width); }

}  // namespace orva::platform
