#pragma once
// What the symbols, contract keys and spread notation need of the process-wide
// symbol database: the symbol of an id, the id of a symbol text and the hedging
// switch. The symbol database implements
// this interface and installs itself with SetSymbolDirectory at start-up; tests
// install their own.
#include <string>

namespace orva::marketdata {

class VSymbol;

class SymbolDirectory {
public:
    virtual ~SymbolDirectory() = default;
    /// The registered symbol of an id; null when the id is not registered.
    virtual VSymbol* FindSymbol(int id) const = 0;
    /// The registered symbol of an id; throws orva::platform::Error
    /// "Symbol for id not found" when the id is not registered.
    VSymbol* GetSymbol(int id) const;
    /// The hedging switch: on, grain and meat symbols show prices in cents mode.
    virtual bool IsHedgingEnabled() const = 0;
    /// The id of the registered symbol whose symbol text (code) is exactly
    /// `text` (case-sensitive, a leading "@" or "+" is part of it); throws
    /// orva::platform::Error "empty symbol" for an empty text and "No such symbol"
    /// when none has it. The symbol database answers with its lookup by symbol
    /// text; this default knows no symbol.
    virtual int GetIdBySymbol(const std::string& text) const;
};

/// The installed directory, or nullptr before one is installed.
SymbolDirectory* GetSymbolDirectory();
/// Installs a directory (nullptr removes it) and returns the previous one.
/// The caller keeps ownership.
SymbolDirectory* SetSymbolDirectory(SymbolDirectory* directory);

}  // namespace orva::marketdata
