/*
 * Compares contract keys and turns them into texts. A key holds symbol ids, not symbols, so each
 * text method asks the current symbol directory for the code or name, and an id it needs but
 * cannot resolve gives an empty text. A single month and the first leg of a spread share the same
 * two fields; the spread flag tells the two kinds apart.
 */
#include "marketdata/ContractKey.h"

#include <stdexcept>
#include <tuple>

#include "marketdata/SymbolDirectory.h"
#include "marketdata/VSymbol.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

namespace orva::marketdata {
namespace {

// The symbol of an id; null without a directory or when the id is not registered.
const VSymbol* LookUp(std::int32_t id) {
    const SymbolDirectory* directory = GetSymbolDirectory();
    return directory != nullptr ? directory->FindSymbol(id) : nullptr;
}

}  // namespace

// The legs stay in the order given, so the same spread with two different legs swapped is another
// key.
ContractKey::ContractKey(std::int32_t firstQuantity, std::int32_t firstSymbolId, std::string firstCode,
                         std::int32_t secondQuantity, std::int32_t secondSymbolId, std::string secondCode)
    : symbolId_(firstSymbolId),
      contractCode_(std::move(firstCode)),
      firstQuantity_(firstQuantity),
      secondQuantity_(secondQuantity),
      secondSymbolId_(secondSymbolId),
      secondContractCode_(std::move(secondCode)),
      spread_(true) {}

bool ContractKey::operator==(const ContractKey& o) const {
    return symbolId_ == o.symbolId_ && contractCode_ == o.contractCode_ && firstQuantity_ == o.firstQuantity_ &&
           secondQuantity_ == o.secondQuantity_ && secondSymbolId_ == o.secondSymbolId_ &&
           secondContractCode_ == o.secondContractCode_ && spread_ == o.spread_;
}

// Covers the same seven fields as operator==, so a sorted map treats two keys as one exactly when
// they are equal. Spreads of 1:1 and 2:1 over the same legs tie until the quantities.
bool ContractKey::operator<(const ContractKey& o) const {
    return std::tie(symbolId_, contractCode_, spread_, secondSymbolId_, secondContractCode_, firstQuantity_,
                    secondQuantity_) < std::tie(o.symbolId_, o.contractCode_, o.spread_, o.secondSymbolId_,
                                                o.secondContractCode_, o.firstQuantity_, o.secondQuantity_);
}

std::string ContractKey::BuildTextA() const {
    // A missing symbol gives "".
    const VSymbol* first = LookUp(symbolId_);
    if (first == nullptr) return {};
    if (!spread_) return first->GetCode() + contractCode_;
    const VSymbol* second = LookUp(secondSymbolId_);
    // An unknown second leg empties the whole text, so half a spread is not returned.
    if (second == nullptr) return {};
    return "=" + std::to_string(firstQuantity_) + first->GetCode() + contractCode_ + ":" +
           std::to_string(secondQuantity_) + second->GetCode() + secondContractCode_;
}

std::wstring ContractKey::BuildTextW() const {
    using orva::platform::Utf8ToWide;
    const VSymbol* first = LookUp(symbolId_);
    if (first == nullptr) return {};
    if (!spread_) return Utf8ToWide(first->GetCode() + contractCode_);
    const VSymbol* second = LookUp(secondSymbolId_);
    if (second == nullptr) return {};
    return L"=" + std::to_wstring(firstQuantity_) + Utf8ToWide(first->GetCode() + contractCode_) + L":" +
           std::to_wstring(secondQuantity_) + Utf8ToWide(second->GetCode() + secondContractCode_);
}

// Ignores the spread flag: a spread with only its second symbol unknown still gives its first leg
// here, where BuildTextA gives nothing.
std::string ContractKey::GetSymbolText() const {
    const VSymbol* first = LookUp(symbolId_);
    return first != nullptr ? first->GetNameText() + contractCode_ : std::string();
}

}  // namespace orva::marketdata
