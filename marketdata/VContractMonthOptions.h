#pragma once
// The option chain of one month: one data set of daily quotes per (strike,
// type), tied to the futures contract month whose option expiration day it
// expires on.
#include <map>
#include <memory>
#include <utility>

#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VDataSetOptions.h"

namespace orva::marketdata {

class VContractMonthOptions : public VContractMonth {
public:
    /// Keyed by strike, then type; strikes within 10 units in the last place are one key.
    using Chain = std::map<OptionStrikeKey, VDataSetOptions>;

    VContractMonthOptions(VSymbol* symbol, VContractMonthFutures* underlying, int year, int month);

    VDate GetFirstDate() const override;
    VDate GetContractDate() const override;
    const VDate& GetFirstDateRef() const override;
    const VDate& GetContractDateRef() const override;
    /// The second option in key order (the only one of a one-option chain).
    virtual VDataSetOptions& GetDefaultOption();
    virtual VSymbol* GetDataSymbol() const { return dataSymbol_; }

    std::pair<Chain::iterator, Chain::iterator> GetStrikes() { return {chain_.begin(), chain_.end()}; }
    bool HasStrike(float strike, char type) const;
    /// The series of a strike and type; throws "Strike not found" without one.
    VDataSetOptions& FindStrike(float strike, char type);
    /// The first series at or after a strike and type, as FindStrike.
    VDataSetOptions& FindNextStrike(float strike, char type);
    /// FindStrike's and FindNextStrike's series; null where they throw.
    VDataSetOptions* FindStrikeSeries(float strike, char type);
    VDataSetOptions* FindNextStrikeSeries(float strike, char type);
    /// Inserts an empty set for the key; an existing one stays.
    VDataSetOptions& AddStrike(float strike, char type);
    VDataSetOptions& GetLastOption();
    int GetStrikeCount() const { return static_cast<int>(chain_.size()); }
    VContractMonthFutures* GetUnderlying() const { return underlying_; }

    bool IsLoaded() const { return loaded_ != 0; }
    void SetLoaded(bool loaded) { loaded_ = loaded ? 1 : 0; }
    /// Frees every quote, clears the loaded mark and empties the chain.
    void ReleaseData();

private:
    Chain chain_;
    VSymbol* dataSymbol_;
    VContractMonthFutures* underlying_;
    std::uint8_t loaded_ = 0;
};

struct VContractMonthOptionsDataDeleter {
    void operator()(VContractMonthOptions* month) const;
};

using OptionsDataHandle = std::shared_ptr<VContractMonthOptions>;
using OptionsDataWeakHandle = std::weak_ptr<VContractMonthOptions>;

}  // namespace orva::marketdata
