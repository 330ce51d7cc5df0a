#pragma once
// One physical position that the user hedges with futures, for one futures
// contract: a named crop or stock of the commodity, held (long) or needed
// (short), with its breakeven price, local basis and the multiplier that
// turns a futures price into a cash price. Its text form is "<H_INFO>".
#include <cstdint>
#include <string>

#include "marketdata/ContractKey.h"
#include "trading/Money.h"

namespace orva::trading {

class HedgeInfo {
public:
    HedgeInfo() = default;
    /// A record of `n` units (quantity and yield per acre), long, multiplier 1.
    HedgeInfo(const orva::marketdata::ContractKey& key, Money breakevenPerUnit, Money basisPerUnit, std::int32_t n);

    /// "<GET>" answers the block; any other text (the element's content) is
    /// read, answering "<SUCCESS>" or "<ERROR>".
    std::string SerializeText(int version, const std::string& text);

    /// Whether the last block read was refused for a damaged value (rather
    /// than for a contract the database lacks).
    bool DamagedWhenRead() const { return damagedWhenRead_; }

    /// No acreage or no yield: the crop-cost line labels it "OLD CROP".
    bool IsOldCrop() const { return acres == 0 || yieldPerAcre == 0; }

    std::wstring description;
    orva::marketdata::ContractKey contract;
    bool isLong = true;
    std::int32_t openQuantity = 0;  ///< working value of the physical pass; not saved
    std::int32_t quantity = 0;
    Money breakeven;
    Money basis;
    std::int32_t acres = 0;
    std::int32_t yieldPerAcre = 0;
    Money valuePerAcreA;  ///< working value; not saved
    Money valuePerAcreB;  ///< working value; not saved
    double multiplier = 1.0;

private:
    std::string Write() const;
    std::string Read(int version, const std::string& text);
    std::string RefuseDamaged() {
        damagedWhenRead_ = true;
        return "<ERROR>";
    }
    bool damagedWhenRead_ = false;
};

}  // namespace orva::trading
