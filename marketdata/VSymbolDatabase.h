#pragma once
// The process-wide table of market symbols. It owns every futures symbol read
// from the "VSIDB" folder or registered by a download, and every two-legged
// spread symbol created on first use; it answers lookups by id, code and name,
// and holds the user's symbol choices (futures and options), the interest-rate
// series, the spread margin list and the hedging switch. Its own files are
// read and written by the operations under "Database files".
//
// No operation takes a lock: downloads change the database only while the
// main thread waits in the download dialog.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "marketdata/SpreadMarginList.h"
#include "marketdata/SpreadNotation.h"
#include "marketdata/SymbolDatabaseFiles.h"
#include "marketdata/SymbolDirectory.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VDataSetInterestRate.h"

namespace orva::marketdata {

class ContractKey;
class VSymbol;
class VSymbolSpreads;

/// The contract month of each leg of a spread key (empty handles when not found).
struct SpreadLegContracts {
    std::int32_t firstCount = 0;
    FuturesDataHandle firstContract;
    std::int32_t secondCount = 0;
    FuturesDataHandle secondContract;
};

class VSymbolDatabase : public SymbolDirectory {
public:
    using SymbolMap = std::map<std::int32_t, std::shared_ptr<VSymbol>>;
    using FamilyMap = std::multimap<std::int32_t, std::int32_t>;

    VSymbolDatabase();
    ~VSymbolDatabase() override;
    VSymbolDatabase(const VSymbolDatabase&) = delete;
    VSymbolDatabase& operator=(const VSymbolDatabase&) = delete;

    // Lifecycle and folder.
    /// Sets the root folder to dataFolder/"VSIDB" and tests it: 1 existed, 2 created,
    /// -1 not a folder, -2 cannot be created, 0 root already set (nothing done).
    int Init(const std::filesystem::path& dataFolder);
    /// Reads the interest rates, registers every ".sym" of the folder, reads the
    /// lists and spread margins and writes "index.htm". True when a symbol was registered.
    bool Load();
    /// Tests (or creates) the root folder again; 1, 2, -1 or -2 as Init.
    int EnsureRootFolder();
    const std::string& GetRootPath() const { return root_; }

    // Registration.
    /// Registers a symbol; a new one (from a download) first gets the folder and its ".sym" file.
    bool AddSymbol(std::shared_ptr<VSymbol> symbol, bool isNew);
    void RenameSymbol(int id, const std::string& oldCode, const std::string& newCode);

    // Lookups (the database keeps ownership; errors are orva::platform::Error).
    VSymbol* FindSymbol(int id) const override;
    VSymbol* FindBySymbol(const std::string& code) const;
    /// The symbol of a code; null when no symbol has it (a code a user typed).
    VSymbol* SymbolWithCode(const std::string& code) const;
    /// The id of FindBySymbol's symbol (the symbol directory's lookup by text).
    int GetIdBySymbol(const std::string& text) const override;
    /// The symbol of a full name; null when no symbol has it.
    VSymbol* SymbolWithName(const std::string& name) const;
    bool HasSymbol(int id) const { return symbols_.count(id) != 0; }
    int GetSymbolCount() const { return static_cast<int>(symbols_.size()); }
    std::pair<SymbolMap::const_iterator, SymbolMap::const_iterator> GetIdRange() const {
        return {symbols_.begin(), symbols_.end()};
    }
    std::set<std::int32_t> GetAllIds() const;
    /// Words for the user about an id the database does not hold: the name of
    /// a discontinued symbol; otherwise the id (or its known name) and why,
    /// "4242 (the symbol file 4242.sym is damaged: it is not a symbol file)" or
    /// "4242 (not in the symbol database)".
    std::string DescribeMissingSymbol(int id) const;
    /// The name of a registered symbol, followed by what is damaged in its files
    /// when anything is; DescribeMissingSymbol for an id not registered.
    std::string DescribeUnavailableSymbol(int id) const;
    /// The ids of a family; empty for 0 ("no family").
    std::pair<FamilyMap::const_iterator, FamilyMap::const_iterator> GetFamilyRange(int familyNumber) const {
        return families_.equal_range(familyNumber);
    }

    // Symbol choices.
    std::set<std::int32_t>& GetActiveSet() { return activeSet_; }
    std::set<std::int32_t>& GetSelectedSet() { return optionsSet_; }
    bool IsActive(int id) const { return activeSet_.count(id) != 0; }
    bool IsSelected(int id) const;
    void SetActiveSet(const std::set<std::int32_t>& ids);
    /// Chooses the options (and futures) of every live symbol of each given symbol's
    /// family; a symbol of family 0 ("no family") is chosen alone.
    void SetSelectedSet(const std::set<std::int32_t>& ids);

    // Spreads.
    /// The spread symbol of a two-legged spread key, created on first use; keys
    /// with the same legs and counts share one symbol whatever their months.
    /// Errors: "empty symbol", "Failed to create spread symbol" (a leg not
    /// registered, or a count of 0 or less) and those of the spread parser.
    VSymbol* CreateSpreadSymbol(const ContractKey& key);
    /// The contract month of each leg of a spread key; what cannot be found stays empty.
    SpreadLegContracts GetSpreadLegContracts(const ContractKey& key);

    /// Closes every futures symbol's data files and drops its pending records.
    void ReleaseAllData();

    // Discontinued symbols.
    /// True when any registered id is a discontinued symbol.
    bool HasDiscontinuedSymbols() const;
    /// Unregisters every discontinued symbol: its code, its family entry, its
    /// place in both choices and its ".sym" file go; its data files stay. The
    /// spread symbols with a discontinued leg go with it.
    void RemoveDiscontinuedSymbols();
    bool IsHedgingEnabled() const override { return hedgingEnabled_; }
    void SetHedgingEnabled(bool enabled) { hedgingEnabled_ = enabled; }

    // Database files.
    bool LoadSymbolLists();
    bool SaveSymbolLists();
    bool LoadInterestRates(bool clearFirst);
    bool SaveInterestRates();
    void AddInterestRate(std::uint32_t timeStamp, int yyyymmdd, float rate);
    DataSizeMap LoadSizes() const;
    /// What was found damaged in the data files since the last call, one line
    /// a file, in words for the user ("the futures file 1134.fut is damaged: it
    /// ends inside a record (12 of 32 bytes)"); a line already taken is not
    /// given again, so that each damage is told once.
    std::vector<std::string> TakeUntoldDamage();
    /// Loads the spread margin list from the root folder and drops its records
    /// with a leg that is not registered.
    void LoadSpreadMargins();
    SpreadMarginList& GetSpreadMargins() { return spreadMargins_; }
    void WriteIndexHtml() const;
    VDataSetInterestRate& GetInterestRates() { return interestRates_; }
    /// Makes the options data sets price their records with this database's
    /// interest rates and each symbol's options minimum move (until destroyed).
    void InstallOptionPricing();
    std::uint32_t GetNewestRateTime() const { return newestRateTime_; }

private:
    bool ScanFolder();
    std::filesystem::path FilePath(const char* name) const;

    SpreadMarginList spreadMargins_;
    VDataSetInterestRate interestRates_;
    std::uint32_t newestRateTime_ = 0;
    bool hedgingEnabled_ = false;
    bool pricingInstalled_ = false;
    std::string root_;
    std::string confirmed_;
    std::set<std::int32_t> activeSet_;
    std::set<std::int32_t> optionsSet_;
    SymbolMap symbols_;
    std::map<std::string, std::int32_t> codes_;
    FamilyMap families_;
    std::map<std::int32_t, std::string> symbolFileDamage_;  // ".sym" files that could not be read
    /// The database's own files found damaged (vdb.ird, vdb.siz, spreads.dat), and the lines told.
    void NoteFileDamage(const std::string& line) const;
    mutable std::vector<std::string> fileDamage_;
    std::set<std::string> toldDamage_;
    std::map<SpreadLegs, std::shared_ptr<VSymbolSpreads>> spreads_;
};

/// The one process-wide symbol database; installed as the symbol directory
/// on first use unless another directory is installed.
VSymbolDatabase& TheSymbolDatabase();

/// Code part of a contract text such as "ZC2013H" ("ZC"); the whole text when it has 5 characters.
std::string SymbolRoot(const std::string& text);
/// Contract code part ("2013H") of a text longer than 5 characters; empty otherwise.
std::string ContractSuffix(const std::string& text);

}  // namespace orva::marketdata
