#pragma once
// What the symbols and contract keys need of the process-wide symbol database:
// the symbol of an id and the hedging switch. The symbol database implements
// this interface and installs itself with SetSymbolDirectory at start-up; tests
// install their own.
namespace orvadb {

class VSymbol;

class SymbolDirectory {
public:
    virtual ~SymbolDirectory() = default;
    /// The registered symbol of an id; throws std::runtime_error
    /// "Symbol for id not found" when the id is not registered.
    virtual VSymbol* GetSymbol(int id) const = 0;
    /// The hedging switch: on, grain and meat symbols show prices in cents mode.
    virtual bool IsHedgingEnabled() const = 0;
};

/// The installed directory, or nullptr before one is installed.
SymbolDirectory* GetSymbolDirectory();
/// Installs a directory (nullptr removes it) and returns the previous one.
/// The caller keeps ownership.
SymbolDirectory* SetSymbolDirectory(SymbolDirectory* directory);

}  // namespace orvadb
