#pragma once
// The look of an order's chart marker: which text lines it shows, its font,
// outline pens, fill and text colours and whether its label is transparent.
// Four looks exist (futures, option call, option put, physical); each is
// stored as numbered program values with factory defaults, listed once in
// the table of OrderEntryDefaults.cpp. Every order carries its own copy,
// which the order text may override.
#include <cstdint>

#include "settings/SettingTypes.h"

namespace orva::trading {

/// The four marker looks.
enum LookType : std::int32_t {
    kLookFutures = 0,
    kLookOptionCall = 1,
    kLookOptionPut = 2,
    kLookPhysical = 3,
};

class OrderEntryDefaults {
public:
    /// `type` = type, then the factory look, then the stored one.
    explicit OrderEntryDefaults(std::int32_t type = kLookFutures);
    /// Copies every field except `type`.
    OrderEntryDefaults(const OrderEntryDefaults& other);
    OrderEntryDefaults& operator=(const OrderEntryDefaults& other);

    /// The constructor's work on an existing record.
    void SetType(std::int32_t type);
    /// Factory values, then the stored values when `alsoStored`.
    void Reset(bool alsoStored);
    /// Each field from its setting's factory default.
    void LoadFactory();
    /// Each field from its stored program value (the factory default where none is stored).
    void Load();
    /// Writes each field as its program value.
    void Save() const;

    /// Every field but `type` equal.
    bool SameLook(const OrderEntryDefaults& o) const;

    std::int32_t type = kLookFutures;  ///< 0 to 3; any other loads and saves nothing
    std::int32_t showText = 0;
    platform::LogFont font;
    platform::LogPen outlinePen{platform::kPenSolid, {1, 0}, 0};
    std::uint32_t fillColor = 0;
    /// The option looks set only its colour: it starts solid, width 1.
    platform::LogPen shortOutlinePen{platform::kPenSolid, {1, 0}, 0};
    std::uint32_t shortFillColor = 0;
    std::uint32_t fontColor = 0;
    std::uint32_t nonFillColor = 0;
    bool transparentBackground = false;
};

}  // namespace orva::trading
