#pragma once
// Test helper: a symbol directory that knows symbol codes and their ids only,
// installed for the lifetime of the object.
#include <map>
#include <stdexcept>
#include <string>

#include "marketdata/SymbolDirectory.h"
#include "platform/Error.h"

namespace orva::marketdata::test {

class TestSymbolCodes : public SymbolDirectory {
public:
    explicit TestSymbolCodes(std::map<std::string, int> codes) : codes_(std::move(codes)) {
        previous_ = SetSymbolDirectory(this);
    }
    ~TestSymbolCodes() override { SetSymbolDirectory(previous_); }
    TestSymbolCodes(const TestSymbolCodes&) = delete;
    TestSymbolCodes& operator=(const TestSymbolCodes&) = delete;

    VSymbol* FindSymbol(int) const override { return nullptr; }
    bool IsHedgingEnabled() const override { return false; }
    int GetIdBySymbol(const std::string& text) const override {
        ORVA_REQUIRE(!text.empty(), "empty symbol");
        auto found = codes_.find(text);
        ORVA_REQUIRE(found != codes_.end(), "No such symbol");
        return found->second;
    }

private:
    std::map<std::string, int> codes_;
    SymbolDirectory* previous_ = nullptr;
};

}  // namespace orva::marketdata::test
