#pragma once
// Test helper: a symbol directory that knows symbol codes and their ids only,
// installed for the lifetime of the object.
#include <map>
#include <stdexcept>
#include <string>

#include "marketdata/SymbolDirectory.h"

namespace orvadb::test {

class TestSymbolCodes : public SymbolDirectory {
public:
    explicit TestSymbolCodes(std::map<std::string, int> codes) : codes_(std::move(codes)) {
        previous_ = SetSymbolDirectory(this);
    }
    ~TestSymbolCodes() override { SetSymbolDirectory(previous_); }
    TestSymbolCodes(const TestSymbolCodes&) = delete;
    TestSymbolCodes& operator=(const TestSymbolCodes&) = delete;

    VSymbol* GetSymbol(int) const override { throw std::runtime_error("Symbol for id not found"); }
    bool IsHedgingEnabled() const override { return false; }
    int GetIdBySymbol(const std::string& text) const override {
        if (text.empty()) throw std::runtime_error("empty symbol");
        auto found = codes_.find(text);
        if (found == codes_.end()) throw std::runtime_error("No such symbol");
        return found->second;
    }

private:
    std::map<std::string, int> codes_;
    SymbolDirectory* previous_ = nullptr;
};

}  // namespace orvadb::test
