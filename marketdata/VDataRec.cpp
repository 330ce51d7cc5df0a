/*
 * Holds the conversions and comparisons of the dated records that are too long to sit inline.
 * Equality is by content, while IsAllGreater asks whether the argument is later and strictly
 * larger in the compared fields, so one equal field or a NaN makes it false. Values computed for
 * an option are stored beside its quote and do not overwrite it.
 */
#include "marketdata/VDataRec.h"

#include <cmath>

namespace orva::marketdata {

DateTime VDataRecInterval::GetOleDate() const {
    int y = 0, m = 0, d = 0;
    date_.GetYmd(y, m, d);
    return DateTime(y, m, d);
}

int VDataRecInterval::GetVolumeAsInt() const {
    // Both bounds are exact floats, and the largest float below the upper one, 2147483520, fits an
    // int. NaN fails both comparisons, so the negated test catches it.
    const float v = bar_.volume;
    // A stored volume outside the int range (or NaN) must not reach a float-to-int conversion.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
    return static_cast<int>(v);
}

float VDataRecInterval::GetValue(int mask) const {
    // Masks match as whole numbers, not bit by bit: 9, which is 8 plus 1, gives 0.
    switch (mask) {
    case 1:
    case 2:
    case 4: return bar_.open;
    case 8:
    case 16:
    case 32: return bar_.close;
    case 64:
    case 128:
    case 256: return bar_.high;
    case 512:
    case 1024:
    case 2048: return bar_.low;
    default: return 0;
    }
}

bool VDataRecInterval::IsAllGreater(const VDataRecInterval& o) const {
    const FuturesFileRecord& b = o.bar_;
    return o.date_ > date_ && b.year > bar_.year && b.month > bar_.month && b.open > bar_.open &&
           b.high > bar_.high && b.low > bar_.low && b.close > bar_.close && b.volume > bar_.volume &&
           b.openInterest > bar_.openInterest;
}

bool VDataRecLast::IsAllGreater(const VDataRecLast& o) const { return o.date_ > date_ && o.value_ > value_; }

bool VDataRecCOT::operator==(const VDataRecCOT& o) const {
    if (date_ != o.date_) return false;
    for (std::size_t i = 2; i < row_.words.size(); ++i)
        if (row_.words[i] != o.row_.words[i]) return false;
    return true;
}

bool VDataRecCOT::IsAllGreater(const VDataRecCOT& o) const {
    if (!(o.date_ > date_)) return false;
    for (std::size_t i = 2; i < row_.words.size(); ++i)
        if (!(o.row_.words[i] > row_.words[i])) return false;
    return true;
}

VDataRecOption::VDataRecOption(const VDate& date, const OptionFileRecord& quote)
    : VDataRec(date), quote_(quote), hasQuote_(true) {
    // Replaces the date given to the base: VDate(0) with a quote of 20120105 ends as 5 January
    // 2012.
    date_.SetYyyymmdd(quote.date);
}

bool VDataRecOption::operator==(const VDataRecOption& o) const { return date_ == o.date_ && quote_ == o.quote_; }

bool VDataRecOption::IsAllGreater(const VDataRecOption& o) const {
    // The type must be greater too, so two calls never pass; 'C' against 'P' can.
    return o.date_ > date_ && o.quote_.type > quote_.type && o.quote_.price > quote_.price &&
           o.quote_.month > quote_.month && o.quote_.year > quote_.year && o.quote_.strike > quote_.strike;
}

void VDataRecOption::SetComputed(const Computed& v) {
    theoreticalPrice_ = v.theoreticalPrice;
    impliedVolatility_ = v.impliedVolatility;
    delta_ = v.delta;
    gamma_ = v.gamma;
    theta_ = v.theta;
    vega_ = v.vega;
    rho_ = v.rho;
    // hasQuote_ is left alone, so a quoted record keeps returning its quoted price.
    computed_ = true;
}

}  // namespace orva::marketdata
