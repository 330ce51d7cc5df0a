#pragma once
// The value that names one tradable contract outside the market data model:
// one futures contract month of a symbol, or a two-legged spread (a quantity
// of one contract month against a quantity of another). Ordered, so it can key
// maps of positions, and turned into short texts for lists and reports.
#include <cstdint>
#include <string>

namespace orva::marketdata {

class ContractKey {
public:
    /// The empty key: symbol 0, empty code, not a spread.
    ContractKey() = default;
    /// One contract month of a symbol.
    ContractKey(std::int32_t symbolId, std::string contractCode)
        : symbolId_(symbolId), contractCode_(std::move(contractCode)) {}
    /// A two-legged spread: first quantity of the first leg against second quantity of the second.
    ContractKey(std::int32_t firstQuantity, std::int32_t firstSymbolId, std::string firstCode,
                std::int32_t secondQuantity, std::int32_t secondSymbolId, std::string secondCode);

    std::int32_t GetSymbolId() const { return symbolId_; }
    const std::string& GetContractCode() const { return contractCode_; }
    std::int32_t GetFirstQuantity() const { return firstQuantity_; }
    std::int32_t GetSecondQuantity() const { return secondQuantity_; }
    std::int32_t GetSecondSymbolId() const { return secondSymbolId_; }
    const std::string& GetSecondContractCode() const { return secondContractCode_; }
    bool IsSpread() const { return spread_; }

    /// All seven fields equal.
    bool operator==(const ContractKey& o) const;
    bool operator!=(const ContractKey& o) const { return !(*this == o); }
    /// By (symbol id, code, spread flag, second symbol id, second code), then the quantities.
    bool operator<(const ContractKey& o) const;

    /// Symbol code and contract code ("CL2012Z"), or the spread notation
    /// "=1CL2012Z:1CL2013F". Empty when a symbol id is not in the symbol database.
    std::string BuildTextA() const;
    /// The same text as wide characters (each symbol-and-code part converted from UTF-8).
    std::wstring BuildTextW() const;
    /// The display text (wide), as BuildTextW.
    std::wstring GetText() const { return BuildTextW(); }
    /// The symbol's name with "&" doubled followed by the contract code (first leg only for a spread).
    std::string GetSymbolText() const;

private:
    std::int32_t symbolId_ = 0;
    std::string contractCode_;
    std::int32_t firstQuantity_ = 0;
    std::int32_t secondQuantity_ = 0;
    std::int32_t secondSymbolId_ = 0;
    std::string secondContractCode_;
    bool spread_ = false;
};

}  // namespace orva::marketdata
