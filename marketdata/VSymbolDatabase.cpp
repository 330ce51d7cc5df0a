/*
 * Keeps the registered symbols in a table by id, with side tables that lead from code and family
 * number to that id. Init fixes the root folder, and Load then scans it, turning each readable
 * ".sym" file into a futures symbol that goes through AddSymbol; downloads enter by the same
 * method. Root_ is the folder wanted, while confirmed_ is filled only when the last test found it
 * usable. Damage met on the way is collected rather than thrown, and is later handed out as text
 * for the user.
 */
#include "marketdata/VSymbolDatabase.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "marketdata/DiscontinuedSymbols.h"
#include "marketdata/OptionRecordPricing.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolFutures.h"
#include "platform/Error.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace orva::marketdata {

namespace {

// Id of a ".sym" file name: the name without ".sym", read as a leading decimal
// number (blanks and a sign allowed); false when it has none or is out of range.
bool IdFromSymbolFileName(std::string name, std::int32_t& id) {
    // Removes ".sym" wherever it occurs, not just at the end. Text after the digits is ignored
    // later, so "12.sym", "012.sym" and "12a.sym" all give id 12.
    for (std::size_t pos; (pos = name.find(".sym")) != std::string::npos;) name.erase(pos, 4);
    std::size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i]))) ++i;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    long long value = 0;
    std::size_t digits = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i, ++digits) {
        value = value * 10 + (name[i] - '0');
        // Tested after each digit, so value never exceeds INT32_MAX before the next multiplication
        // and cannot overflow a long long. The limit applies before the sign, which makes
        // -2147483647 the lowest id.
        if (value > INT32_MAX) return false;
    }
    id = static_cast<std::int32_t>(negative ? -value : value);
    return true;  // no digits gives id 0, whose own file name is then tried
}

// The folder tests shared by Init and EnsureRootFolder.
int TestOrCreateFolder(const std::string& folder, bool& usable) {
    usable = false;
    std::error_code ec;
    const fs::path path(folder);
    if (fs::exists(path, ec)) {
        if (!fs::is_directory(path, ec)) return -1;
        usable = true;
        return 1;
    }
    // A missing folder is the one error that leads on to creation; after any other the state of
    // the path is unknown, so nothing is created.
    if (ec && ec != std::errc::no_such_file_or_directory) return -2;
    // Creates a single level, so a missing parent folder ends in -2.
    if (!fs::create_directory(path, ec) || ec) return -2;
    usable = true;
    return 2;
}

}  // namespace

VSymbolDatabase::VSymbolDatabase() = default;
VSymbolDatabase::~VSymbolDatabase() {
    // Another directory may have been installed in the meantime; only this object's own
    // registration is withdrawn.
    if (GetSymbolDirectory() == this) SetSymbolDirectory(nullptr);
    // The default pricing function was built from this object's interest rates, so it is withdrawn
    // with them.
    if (pricingInstalled_) VDataSetOptions::SetDefaultPricingFunction({});
}

void VSymbolDatabase::InstallOptionPricing() {
    VDataSetOptions::SetDefaultPricingFunction(
        MakeOptionRecordPricing(interestRates_, [](const VContractMonthOptions& month) {
            // A month whose data symbol is absent or not a futures symbol gets a minimum move of
            // 0.
            const auto* symbol = dynamic_cast<const VSymbolFutures*>(month.GetDataSymbol());
            return symbol != nullptr ? symbol->GetOptionsMinMove() : 0.0f;
        }));
    pricingInstalled_ = true;
}

VSymbolDatabase& TheSymbolDatabase() {
    static VSymbolDatabase database;
    // The initializer of a local static runs once, on the first call and after database is
    // constructed, so later calls only return the reference.
    static const bool installed = [] {
        if (GetSymbolDirectory() == nullptr) SetSymbolDirectory(&database);
        database.InstallOptionPricing();
        return true;
    }();
    (void)installed;
    return database;
}

// The root is kept even when the test fails, so a second Init returns 0 without testing;
// EnsureRootFolder is the way to try again. Confirmed_ is not set here.
int VSymbolDatabase::Init(const fs::path& dataFolder) {
    if (!root_.empty()) return 0;
    root_ = (dataFolder / "VSIDB").string();
    bool usable = false;
    return TestOrCreateFolder(root_, usable);
}

int VSymbolDatabase::EnsureRootFolder() {
    // Cleared first, so that a folder that has become unusable does not stay confirmed from an
    // earlier call.
    confirmed_.clear();
    bool usable = false;
    const int result = TestOrCreateFolder(root_, usable);
    if (usable) confirmed_ = root_;
    return result;
}

fs::path VSymbolDatabase::FilePath(const char* name) const { return fs::path(root_) / name; }

bool VSymbolDatabase::Load() {
    if (root_.empty()) return false;
    return ScanFolder();
}

// The order matters: symbols are registered before the lists and spread margins are read, because
// margin records with an unregistered leg are dropped. When the folder cannot be used or listed,
// the method returns before those steps and before the index is written.
bool VSymbolDatabase::ScanFolder() {
    LoadInterestRates(false);
    EnsureRootFolder();
    std::error_code ec;
    if (confirmed_.empty() || !fs::is_directory(confirmed_, ec) || ec) return false;

    // Directory listings come in no particular order; sorting by name keeps
    // every start-up registering the same symbol when two files name one id.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(confirmed_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) continue;
        if (it->path().extension() != ".sym") continue;
        files.push_back(it->path());
    }
    // Paths are collected before any file is opened, so a listing that breaks off registers no
    // symbols instead of some of them.
    if (ec) return false;
    std::sort(files.begin(), files.end());

    bool result = false;
    for (const fs::path& file : files) {
        std::int32_t id = 0;
        if (!IdFromSymbolFileName(file.filename().string(), id)) continue;
        // The first file in sorted order wins an id: "012.sym" sorts before "12.sym", so the
        // latter is skipped once id 12 is registered.
        if (HasSymbol(id)) continue;
        auto symbol = std::make_shared<VSymbolFutures>(this, confirmed_, id);
        if (!symbol->LoadSymbolFile()) {
            const std::string damage = symbol->GetDamageReport();
            // Kept by id because the symbol itself is discarded; DescribeMissingSymbol and
            // TakeUntoldDamage read it from here.
            if (!damage.empty()) symbolFileDamage_[id] = damage;
            continue;
        }
        result = AddSymbol(symbol, false);
    }
    LoadSymbolLists();
    LoadSpreadMargins();
    WriteIndexHtml();
    return result;
}

bool VSymbolDatabase::AddSymbol(std::shared_ptr<VSymbol> symbol, bool isNew) {
    if (!symbol) return false;
    if (isNew) {
        if (EnsureRootFolder() < 0) {
            orva::platform::Log("directory create failed\n");
            return false;
        }
        // The folder has to be set before the symbol file is written.
        symbol->SetFolder(confirmed_);
        if (auto* futures = dynamic_cast<VSymbolFutures*>(symbol.get())) futures->WriteSymbolFile();
    }
    const std::int32_t id = symbol->GetId();
    // An id already present keeps its symbol, and the code and family tables stay untouched.
    if (!symbols_.emplace(id, symbol).second) return false;
    // Family number 0 (or below) means "no family": such symbols share nothing.
    if (symbol->GetFamilyNumber() > 0) families_.emplace(symbol->GetFamilyNumber(), id);
    // When two symbols share a code, the first one registered keeps it; the other is still found
    // by id. Code that removes an entry must therefore compare the id as well.
    codes_.emplace(symbol->GetCode(), id);
    return true;
}

void VSymbolDatabase::RenameSymbol(int id, const std::string& oldCode, const std::string& newCode) {
    codes_.erase(oldCode);
    codes_.emplace(newCode, id);
}

VSymbol* VSymbolDatabase::FindSymbol(int id) const {
    const auto it = symbols_.find(id);
    return it == symbols_.end() ? nullptr : it->second.get();
}

// For codes that are expected to exist: an empty or unknown code raises an error, where
// SymbolWithCode returns null. The second check covers a code whose id has left the symbol table.
VSymbol* VSymbolDatabase::FindBySymbol(const std::string& code) const {
    ORVA_REQUIRE(!code.empty(), "empty symbol");
    auto it = codes_.find(code);
    ORVA_REQUIRE(it != codes_.end(), "No such symbol");
    auto symbol = symbols_.find(it->second);
    ORVA_REQUIRE(symbol != symbols_.end(), "No such symbol");
    return symbol->second.get();
}

VSymbol* VSymbolDatabase::SymbolWithCode(const std::string& code) const {
    const auto it = codes_.find(code);
    if (it == codes_.end()) return nullptr;
    const auto symbol = symbols_.find(it->second);
    return symbol != symbols_.end() ? symbol->second.get() : nullptr;
}

VSymbol* VSymbolDatabase::SymbolWithName(const std::string& name) const {
    // Walks the symbols in ascending id order, so the lowest id wins when a name is shared.
    for (const auto& [id, symbol] : symbols_)
        if (symbol->GetName() == name) return symbol.get();
    return nullptr;
}

int VSymbolDatabase::GetIdBySymbol(const std::string& text) const { return FindBySymbol(text)->GetId(); }

std::string VSymbolDatabase::DescribeMissingSymbol(int id) const {
    const std::string name = DiscontinuedSymbolName(id);
    if (IsDiscontinuedSymbol(id)) return name;
    const auto damaged = symbolFileDamage_.find(id);
    if (damaged != symbolFileDamage_.end()) return name + " (" + damaged->second + ")";
    return name + " (not in the symbol database)";
}

// Const, with a mutable list behind it, so that const readers can report damage too. A repeated
// line is neither logged nor stored again.
void VSymbolDatabase::NoteFileDamage(const std::string& line) const {
    if (std::find(fileDamage_.begin(), fileDamage_.end(), line) != fileDamage_.end()) return;
    orva::platform::Log("Damaged data file: " + line + "\n");
    fileDamage_.push_back(line);
}

std::vector<std::string> VSymbolDatabase::TakeUntoldDamage() {
    std::vector<std::string> lines = fileDamage_;
    for (const auto& [id, damage] : symbolFileDamage_) lines.push_back(damage);
    for (const auto& [id, symbol] : symbols_)
        if (const auto* futures = dynamic_cast<const VSymbolFutures*>(symbol.get()))
            for (const std::string& line : futures->GetDamageLines()) lines.push_back(line);
    std::vector<std::string> untold;
    // The sources are copied, not emptied; toldDamage_ alone decides what is new. Insert succeeds
    // just for the first occurrence, so equal lines within one call also collapse into one.
    for (const std::string& line : lines)
        if (toldDamage_.insert(line).second) untold.push_back(line);
    return untold;
}

std::string VSymbolDatabase::DescribeUnavailableSymbol(int id) const {
    const auto it = symbols_.find(id);
    if (it == symbols_.end()) return DescribeMissingSymbol(id);
    std::string text = it->second->GetName();
    if (const auto* futures = dynamic_cast<const VSymbolFutures*>(it->second.get())) {
        const std::string damage = futures->GetDamageReport();
        if (!damage.empty()) text += " (" + damage + ")";
    }
    return text;
}

std::set<std::int32_t> VSymbolDatabase::GetAllIds() const {
    std::set<std::int32_t> ids;
    for (const auto& entry : symbols_) ids.insert(entry.first);
    return ids;
}

bool VSymbolDatabase::IsSelected(int id) const {
    // Overrides the set: a closed pit id may be present in optionsSet_ and still counts as not
    // selected.
    if (IsClosedPitSymbol(id)) return false;
    return optionsSet_.count(id) != 0;
}

void VSymbolDatabase::SetActiveSet(const std::set<std::int32_t>& ids) {
    activeSet_.clear();
    for (std::int32_t id : ids)
        if (HasSymbol(id)) activeSet_.insert(id);
}

// Rebuilds the options choice but only adds to the futures choice, so futures chosen earlier stay.
// Do not pass the set returned by GetSelectedSet, since it is emptied before ids is read.
void VSymbolDatabase::SetSelectedSet(const std::set<std::int32_t>& ids) {
    optionsSet_.clear();
    for (std::int32_t id : ids) {
        // One try per id, so an unregistered id does not stop those after it.
        try {
            const VSymbol* symbol = GetSymbol(id);
            std::vector<std::int32_t> members;
            if (symbol->GetFamilyNumber() > 0) {
                auto [first, last] = GetFamilyRange(symbol->GetFamilyNumber());
                for (auto it = first; it != last; ++it) members.push_back(it->second);
            } else {
                members.push_back(id);  // no family: the symbol alone
            }
            for (const std::int32_t member : members) {
                if (IsDiscontinuedSymbol(member)) continue;
                activeSet_.insert(member);
                optionsSet_.insert(member);
            }
        } catch (const std::exception&) {
            // an id that is not registered is left out
        }
    }
}

// The symbols stay registered; just their data is let go.
void VSymbolDatabase::ReleaseAllData() {
    for (auto& entry : symbols_) {
        if (auto* futures = dynamic_cast<VSymbolFutures*>(entry.second.get())) {
            futures->CloseFuturesData();
            futures->CloseOptionsData();
        }
    }
}

// For 5 or more characters the root and ContractSuffix join back to the text: "@AB2012H" gives
// "@AB" and "2012H". Shorter texts give an empty string from both.
std::string SymbolRoot(const std::string& text) {
    if (text.size() == 5) return text;
    if (text.size() > 5) return text.substr(0, text.size() - 5);
    return {};
}

std::string ContractSuffix(const std::string& text) {
    if (text.size() > 5) return text.substr(text.size() - 5);
    return {};
}

}  // namespace orva::marketdata
