#pragma once
// The common face of a chart's settings records (Bollinger Bands, moving-average
// channel, pivot points, DMI, momentum, fast and slow stochastic, volume and
// open interest, volume by price). A chart holds one record of each class by
// value; the settings sections reach them through the defaults operations, the
// "Apply To All Charts" button through CopyFrom, and the chart block reader and
// writer through ReadTags and WriteTags.
//
// Records are concrete classes named Prefs... in chart/, one header each
// (chart/PrefsIndicatorBollingerBands.h, chart/PrefsIndicatorMAC.h,
// chart/PrefsIndicatorPivot.h, chart/PrefsIndicatorDMI.h, chart/PrefsIndicatorMOM.h,
// chart/PrefsIndicatorFSTO.h, chart/PrefsIndicatorSSTO.h, chart/PrefsIndicatorVOI.h,
// chart/PrefsOverlayVBP.h).
#include <cstdint>
#include <string>

#include "settings/SettingTypes.h"

namespace orva::chart {

/// Seven operations that every settings record offers. A record is never
/// destroyed through this interface (the destructor is protected).
class IPreference {
public:
    /// Fills the record from the factory defaults. With `keepShown` true the
    /// visibility settings (what is shown) keep their values.
    virtual void LoadFactoryDefaults(bool keepShown) = 0;
    /// Fills the record from the user profile; a value the profile lacks reads
    /// as its factory default. `keepShown` as above.
    virtual void LoadUserDefaults(bool keepShown) = 0;
    /// Writes the record to the user profile, the visibility settings only when
    /// `keepShown` is false.
    virtual void SaveUserDefaults(bool keepShown) = 0;
    /// Copies every persisted field from a record of the same class; a record
    /// of any other class changes nothing.
    virtual void CopyFrom(const IPreference& other) = 0;
    /// Reads the record's elements from the chart block text `text`, searching
    /// forward from `cursor` (moved past every element found); `version` is
    /// the book's format version. A missing element keeps the field's value.
    virtual void ReadTags(const std::string& text, int& cursor, std::int32_t version) = 0;
    /// The record's elements as chart block lines (UTF-8, CR LF ends).
    virtual std::string WriteTags() = 0;
    /// Repairs what a record must never hold (pen widths below 1).
    virtual void Validate() = 0;

protected:
    IPreference() = default;
    IPreference(const IPreference&) = default;
    IPreference& operator=(const IPreference&) = default;
    ~IPreference() = default;
};

/// A pen's width components of 0 or less become 1; style and colour stay.
inline void ClampPen(orva::platform::LogPen& pen) {
    if (pen.width.x <= 0) pen.width.x = 1;
    if (pen.width.y <= 0) pen.width.y = 1;
}

}  // namespace orva::chart
