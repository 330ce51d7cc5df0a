/*
 * Validates and stores the terms of a symbol, then reports the change to the derived class. Times
 * and numbers pass through SetMarketTime and SetPositive; a rejected value leaves the member as it
 * was and raises no notice. The public setters here call TermsChanged after the store, so an
 * override already sees the new value.
 */
#include "marketdata/VSymbolBase.h"

#include <cmath>

#include "marketdata/PriceText.h"

namespace orva::marketdata {

namespace {

// An unset time of -1 splits into 0, 0 and -1, because integer division truncates toward zero; the
// returned total is what tells unset from midnight.
int SplitSymbolTime(int seconds, int& hour, int& minute, int& second) {
    hour = seconds / 3600;
    minute = (seconds % 3600) / 60;
    second = seconds % 60;
    return seconds;
}

// Widened to 64 bits before multiplying, so that a huge hour cannot overflow and wrap into the
// valid range.
std::int64_t SymbolTimeSeconds(int hour, int minute, int second) {
    return std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
}

}  // namespace

// Only the total is checked, not each part: 9:30:00 gives 34200 and is stored, 24:00:00 gives
// 86400 and is refused. The -1 of an unset time cannot be set again through here.
bool VSymbolBase::SetMarketTime(std::int64_t seconds, int& target) {
    if (seconds < 0 || seconds > 86399) return false;
    target = static_cast<int>(seconds);
    TermsChanged();
    return true;
}

bool VSymbolBase::SetMarketOpen(int hour, int minute, int second) {
    return SetMarketTime(SymbolTimeSeconds(hour, minute, second), marketOpen_);
}
bool VSymbolBase::SetMarketOpenSeconds(int seconds) { return SetMarketTime(seconds, marketOpen_); }
bool VSymbolBase::SetMarketClose(int hour, int minute, int second) {
    return SetMarketTime(SymbolTimeSeconds(hour, minute, second), marketClose_);
}
bool VSymbolBase::SetMarketCloseSeconds(int seconds) { return SetMarketTime(seconds, marketClose_); }

int VSymbolBase::GetMarketOpen(int& hour, int& minute, int& second) const {
    return SplitSymbolTime(marketOpen_, hour, minute, second);
}
int VSymbolBase::GetMarketClose(int& hour, int& minute, int& second) const {
    return SplitSymbolTime(marketClose_, hour, minute, second);
}

// A value that is not a positive finite number must never reach a price
// division or a margin.
bool VSymbolBase::SetPositive(float value, double& target) {
    if (!std::isfinite(value) || value <= 0) return false;
    target = value;
    return true;
}

void VSymbolBase::SetMaintenanceMargin(float value) {
    if (SetPositive(value, maintenanceMargin_)) TermsChanged();
}
void VSymbolBase::SetInitialMargin(float value) {
    if (SetPositive(value, initialMargin_)) TermsChanged();
}
void VSymbolBase::SetTickSize(float value) {
    if (!SetPositive(value, tickSize_)) return;
    // Runs before TermsChanged, so that whatever an override derives from the tick is up to date
    // when the terms are reported.
    TickSizeChanged();
    TermsChanged();
}
void VSymbolBase::SetFractionUnit(float value) {
    if (SetPositive(value, fractionUnit_)) TermsChanged();
}
void VSymbolBase::SetPointValue(float value) {
    if (SetPositive(value, pointValue_)) TermsChanged();
}
void VSymbolBase::SetContractSize(float value) {
    if (SetPositive(value, contractSize_)) TermsChanged();
}

void VSymbolBase::SetTicUnits(const std::string& text) {
    ticUnits_ = text;
    TermsChanged();
}
void VSymbolBase::SetUnits(const std::string& text) {
    units_ = text;
    TermsChanged();
}
void VSymbolBase::SetExchange(const std::string& text) {
    exchange_ = text;
    TermsChanged();
}
void VSymbolBase::SetGroup(const std::string& text) {
    group_ = text;
    TermsChanged();
}
void VSymbolBase::SetName(const std::string& text) {
    name_ = text;
    nameText_ = DoubleAmpersands(text);
    TermsChanged();
}
void VSymbolBase::SetAltCode(const std::string& text) {
    altCode_ = text;
    TermsChanged();
}
void VSymbolBase::SetFamilyNumber(int number) {
    // Since 0 means "no family", a family once set can be replaced here but not cleared.
    if (number <= 0) return;
    familyNumber_ = number;
    TermsChanged();
}
void VSymbolBase::SetCode(const std::string& code) {
    code_ = code;
    codeText_ = DoubleAmpersands(code);
    TermsChanged();
}

// Any style other than 1 or 2 gives both texts, such as "ZC - Corn". The parts have "&" doubled,
// so the result is for display and not for lookups.
std::string VSymbolBase::GetDisplayName(int style) const {
    if (style == 1) return nameText_;
    if (style == 2) return codeText_;
    return codeText_ + " - " + nameText_;
}

// The tick comes from the virtual getter, so an override of GetTickSize also governs the rounding.
double VSymbolBase::RoundToTick(double value) const { return RoundPriceToTick(value, GetTickSize()); }

}  // namespace orva::marketdata
