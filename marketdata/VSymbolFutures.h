#pragma once
// One futures market: its contract terms (from the data service or
// its ".sym" file), the display and parsing of its prices, and its four data
// files in the symbol folder, named by the symbol id: ".sym" (contract terms),
// ".fut" (daily bars), ".opt" (daily option quotes) and ".cot" (Commitment of
// Traders rows). The contract months and their data handles are managed by
// the symbol's data layer on top of the members below.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/FileRecords.h"
#include "marketdata/SymbolTerms.h"
#include "marketdata/VContractMonthFutures.h"
#include "marketdata/VContractMonthOptions.h"
#include "marketdata/VDataSetCOT.h"
#include "marketdata/VSymbolBase.h"

namespace orva::marketdata {

/// Signatures that open the symbol data files.
struct SymbolFileSignature {
    static std::string Sym();      ///< 23 bytes, kind "QVN5SymbolData"
    static std::string Futures();  ///< 24 bytes, kind "QVN5FuturesData"
    static std::string Options();  ///< 24 bytes, kind "QVN5OptionsData"
    static std::string Cot();      ///< 20 bytes, kind "QVN5COTData"
    /// 0x92 "VSI" CR LF, the kind name, 0x1A LF and a zero byte.
    static std::string Make(std::string_view kind);
};

class VSymbolFutures : public VSymbolBase {
public:
    /// Format version written into ".sym" files.
    static constexpr int kSymbolFileVersion = 7;
    /// Texts of ".sym" files are shorter than this many bytes.
    static constexpr std::uint32_t kMaxSymbolText = 1024;

    /// A symbol to be read from its ".sym" file in `folder`.
    VSymbolFutures(SymbolDirectory* database, const std::string& folder, int id);
    /// A symbol from a downloaded set of terms (marked changed; the folder is set later).
    VSymbolFutures(SymbolDirectory* database, const SymbolTerms& terms);
    ~VSymbolFutures() override;

    // ---- The slots of the symbol interface that differ from a spread's ---------
    double ParsePrice(const std::string& text) const override;
    std::string FormatPrice(double value) const override;
    bool IsCentsMode() const override { return IsGrain(); }
    int GetContractCount() const override { return static_cast<int>(futuresContracts_.size()); }
    int GetNewestFuturesTime() const override { return newestFuturesTime_; }
    int GetId() const override { return id_; }
    const std::string& GetUnitAbbrev() override;
    float GetContractSize() const override;
    bool SetPriceStyle(int style) override;

    // ---- Futures contract terms ---------------------------------------------
    /// Every contract-terms member back to its default.
    void ResetSpecs();
    /// Cents mode: hedging on and a grain symbol (prices shown divided by 100).
    bool IsGrain() const;
    double ParseOptionPrice(const std::string& text) const;
    std::string FormatOptionPrice(double value) const;
    float GetOptionsMinMove() const { return optionsMinMove_; }
    void SetOptionsMinMove(float value);
    float GetOptionsStrikeInterval() const { return optionsStrikeInterval_; }
    void SetOptionsStrikeInterval(float value);
    int GetStrikesAboveBelow() const { return strikesAboveBelow_; }
    void SetStrikesAboveBelow(int value);
    int GetPriceDecimals() const { return priceDecimals_; }
    int GetOptionDecimals() const { return optionDecimals_; }
    double GetOptionsFractionUnit() const { return optionsFractionUnit_; }
    int GetOptionsPriceStyle() const { return optionsPriceStyle_; }
    int GetNewestOptionsTime() const { return newestOptionsTime_; }
    int GetNewestCotTime() const { return newestCotTime_; }
    /// Raise a newest time stamp when `time` is larger (futures and options mark the symbol changed).
    void RaiseNewestFuturesTime(int time);
    void RaiseNewestOptionsTime(int time);
    void RaiseNewestCotTime(int time);
    /// Takes the newest time stamps from the heads of the symbol's ".fut",
    /// ".opt" and ".cot" files, whether their data are loaded or not (0 for a
    /// file that is absent or unreadable, and for a COT file whose rows do not
    /// reach back to the start of the COT history).
    void ReadNewestTimes();
    /// The id whose options file this symbol may take over (its own id for most).
    int GetRelatedSymbolId() const;
    bool IsLoaded() const { return loaded_; }
    bool IsChanged() const { return changed_; }
    bool IsWritable() const { return writable_; }
    void SetWritable(bool writable) { writable_ = writable; }
    const std::string& GetSpareText1() const { return spareText1_; }
    const std::string& GetSpareText2() const { return spareText2_; }
    /// What was found damaged in the symbol's files, in words for the user
    /// ("the futures file 4242.fut is damaged: it ends inside a record (12 of 32 bytes)");
    /// empty when nothing was. A successful write of a file clears its part.
    std::string GetDamageReport() const;
    /// The same, one line a damaged file.
    std::vector<std::string> GetDamageLines() const;

    // ---- Symbol data files -----------------------------------------------------
    /// Path of one of the symbol's files: the folder and the id with the extension.
    std::filesystem::path FilePath(std::string_view extension) const;
    /// Reads the ".sym" file once, or its copy ".sym.bak" when ".sym" cannot be
    /// read (then the symbol is marked changed, so that the next write mends
    /// ".sym"); false when the folder is empty, it was read before or neither
    /// file parses.
    bool LoadSymbolFile();
    /// Reads one ".sym" record; false for a foreign, truncated or corrupt record
    /// (the reason goes to `error` when given).
    bool ParseSymbolFile(std::istream& in, std::string* error = nullptr);
    /// One text of a ".sym" file: int32 length below 1024, then the bytes.
    bool ReadSymbolString(std::istream& in, std::string& text);
    /// The ".sym" record (version 7) as bytes.
    std::string WriteSymbolRecord() const;
    /// Writes ".sym" and its copy ".sym.bak" when the contract terms changed and
    /// the symbol is writable; the result of the ".sym" write.
    bool WriteSymbolFile();

    /// Builds the futures contract months from the ".fut" index (only while none are held).
    bool LoadFuturesIndex();
    /// Opens ".fut" for record reads (only while its record count is 0), then loads ".cot".
    void OpenFuturesFile();
    /// Reads ".cot" into the COT set (only while it is empty).
    bool LoadCotFile();
    /// Builds the options contract months from the ".opt" index (only while none are held).
    /// Throws "No futures contract for ..." when an options month has no futures month.
    bool LoadOptionsIndex();
    /// Reads the ".opt" index and adds every options month it lists that is not
    /// held yet (the errors of LoadOptionsIndex).
    bool MergeOptionsIndex();
    /// Opens ".opt" for quote reads (only while its record count is 0).
    void OpenOptionsFile();
    /// Merges the pending futures records into a new ".fut" and replaces the old file.
    bool WriteFuturesFile();
    /// The same for ".opt" and the pending option quotes.
    bool WriteOptionsFile();
    /// Writes ".cot" from the COT set.
    bool WriteCotFile();

    /// Reads every record of the open ".fut" file in file order, in blocks.
    /// False when the file is not open or a read fails.
    bool ReadFuturesRecords(const std::function<void(const FuturesFileRecord&)>& visit);
    bool ReadFuturesRecords(std::vector<FuturesFileRecord>& out);
    /// Reads the records of one contract month of the open ".fut" file in
    /// file order. The first call after the file is opened reads it whole and
    /// notes where each month's records begin and end; later calls read only
    /// that stretch. False when the file is not open or a read fails.
    bool ReadFuturesMonth(int year, int month, const std::function<void(const FuturesFileRecord&)>& visit);
    /// Reads every quote of the open ".opt" file in file order, in blocks.
    bool ReadOptionRecords(const std::function<void(const OptionFileRecord&)>& visit);
    /// Reads the quotes of one contract month of the open ".opt" file, as ReadFuturesMonth.
    bool ReadOptionsMonth(int year, int month, const std::function<void(const OptionFileRecord&)>& visit);
    std::int64_t GetFuturesRecordCount() const { return futRecordCount_; }
    std::int64_t GetOptionRecordCount() const { return optRecordCount_; }
    void CloseFuturesStream();
    void CloseOptionsStream();

    // ---- Members used by the data layer --------------------------------------
    using FuturesContractMap = std::map<std::string, std::unique_ptr<VContractMonthFutures>>;
    using OptionsContractMap = std::map<std::string, std::unique_ptr<VContractMonthOptions>>;
    /// Futures contract months by contract code ("2012H"); code order is calendar order.
    FuturesContractMap& FuturesContracts() { return futuresContracts_; }
    const FuturesContractMap& FuturesContracts() const { return futuresContracts_; }
    /// Options contract months by contract code.
    OptionsContractMap& OptionsContracts() { return optionsContracts_; }
    const OptionsContractMap& OptionsContracts() const { return optionsContracts_; }
    /// Downloaded records waiting for the next WriteFuturesFile / WriteOptionsFile.
    std::vector<FuturesFileRecord>& PendingFuturesRecords() { return pendingFuturesRecords_; }
    std::vector<OptionFileRecord>& PendingOptionRecords() { return pendingOptionRecords_; }
    VDataSetCOT& GetCotSet() { return cot_; }
    const VDataSetCOT& GetCotSet() const { return cot_; }

    // ---- Data layer (VSymbolFuturesData.cpp) -----------------------------------
    /// Iterators over the futures contract months (the index is loaded first).
    FuturesContractMap::iterator ContractsBegin();
    FuturesContractMap::iterator ContractsEnd();
    /// A data handle on a contract month with its bars loaded; errors "No contracts", "Not found".
    FuturesDataHandle FindContract(const std::string& code);
    /// Whether the data folder lists the contract month (the index is loaded first).
    bool HasContract(const std::string& code);
    /// Reads one contract month's bars from ".fut" (once while it holds none).
    bool LoadContractData(const std::string& code);
    /// Loads the options index; true when the symbol has options contract months.
    bool LoadOptionsContracts();
    /// A data handle on an option chain with its quotes loaded; errors "No options contracts", "Not found".
    OptionsDataHandle GetOptionsContracts(const std::string& code);
    /// Reads one chain's quotes, aligned to the bars its futures month holds now.
    bool LoadOptionsContractData(const std::string& code);
    /// Long-term series of a code "$LD", "$HLW", "$LM" ...; errors "No contracts", "No data".
    FuturesDataHandle GetDailyData(const std::string& code, int ignoredDays);
    FuturesDataHandle GetWeeklyData(const std::string& code, int ignoredDays);
    FuturesDataHandle GetMonthlyData(const std::string& code, int ignoredDays);
    /// The daily continuation of a long-term daily code, appended to `target`.
    void BuildContinuation(const std::string& code, int ignoredDays, std::vector<VDataRecInterval>& target);
    /// Queues downloaded records for the writers (see the download order of the data service client).
    bool AddFuturesContract(const std::string& code, int timeStamp, int date, float open, float high, float low,
                            float close, float volume, float openInterest);
    bool AddOptionsContract(const std::string& code, int timeStamp, float strike, char type, int date,
                            float premium, bool mapToFutures);
    bool AddCotRecord(int timeStamp, const std::array<std::int32_t, 16>& values);
    /// One bar entered by hand, appended (or placed before the first later bar below `limit`), and written.
    bool AppendDailyRecord(const std::string& code, int date, float open, float high, float low, float close,
                           float volume, float openInterest);
    bool InsertDailyRecord(const std::string& code, int date, float open, float high, float low, float close,
                           float volume, float openInterest, int limit);
    /// Prepare for a download / drop data.
    void LoadFuturesData();
    void LoadOptionsData();
    /// Drops the futures contract months, and with them the options months
    /// built on them (pending option quotes stay).
    void UnloadFuturesData();
    void UnloadOptionsData();
    void CloseFuturesData();
    void CloseOptionsData();

private:
    /// True when the symbol has a folder; otherwise logs that its file of
    /// that extension is not written.
    bool HasFolderFor(std::string_view extension) const;
    /// Logs a damage of the file with that extension (once) and keeps it for GetDamageReport.
    void ReportDamage(std::string_view extension, const std::string& what);
    void DeriveDisplayValues();
    void TermsChanged() override { changed_ = true; }
    void TickSizeChanged() override { DeriveDisplayValues(); }
    bool Hedging() const;
    bool OpenDataFile(std::ifstream& stream, std::string_view extension, const std::string& signature,
                      std::size_t recordSize, int& newestTime, std::int32_t& indexCount,
                      std::int64_t& recordsStart, std::int64_t& recordCount, std::string& error);
    template <typename Record, typename Visit>
    bool ReadRecords(std::ifstream& stream, std::int64_t start, std::int64_t count, Visit&& visit);
    /// Where each contract month's records lie in a data file: from the first
    /// to past the last of them, by record number. Empty until the file has
    /// been read whole once since it was opened.
    struct MonthStretches {
        std::map<std::pair<std::int16_t, std::int16_t>, std::pair<std::int64_t, std::int64_t>> byMonth;
        bool known = false;
        void Forget() {
            byMonth.clear();
            known = false;
        }
    };
    template <typename Record>
    bool ReadMonth(std::ifstream& stream, std::int64_t start, std::int64_t count, MonthStretches& stretches,
                   int year, int month, const std::function<void(const Record&)>& visit);

    // Contract terms of a futures market beyond those every symbol keeps
    int id_ = 0;
    std::string spareText1_, spareText2_;
    double optionsFractionUnit_ = 1.0;
    float optionsMinMove_ = 0;
    float optionsStrikeInterval_ = 0;
    int strikesAboveBelow_ = 6;
    int optionDecimals_ = 2;
    int optionsPriceStyle_ = 0;
    int newestFuturesTime_ = 0;
    int newestOptionsTime_ = 0;
    int newestCotTime_ = 0;
    bool loaded_ = false;
    bool changed_ = false;
    bool writable_ = true;

    std::map<std::string, std::vector<std::string>> damage_;  // by file extension

    // Contract months and data
    FuturesContractMap futuresContracts_;
    OptionsContractMap optionsContracts_;
    std::vector<FuturesFileRecord> pendingFuturesRecords_;
    std::vector<OptionFileRecord> pendingOptionRecords_;
    VDataSetCOT cot_;
    std::ifstream futStream_;
    std::int64_t futRecordsStart_ = 0;
    std::int64_t futRecordCount_ = 0;
    MonthStretches futMonths_;
    std::ifstream optStream_;
    std::int64_t optRecordsStart_ = 0;
    std::int64_t optRecordCount_ = 0;
    MonthStretches optMonths_;

    // Data layer: long-term series and the weak handles of the data last given out.
    enum class LongTermKind { Daily, Weekly, Monthly };
    FuturesDataHandle GetLongTermData(const std::string& code, int ignoredDays, LongTermKind kind);
    std::map<std::string, std::unique_ptr<VContractMonthFuturesLT>> longTermContracts_;
    std::map<std::string, FuturesDataWeakHandle> contractDataCache_;
    std::map<std::string, OptionsDataWeakHandle> optionsDataCache_;
    std::map<std::string, FuturesDataWeakHandle> longTermCache_;

    // Months unloaded while a holder still had a handle on one of them: kept
    // whole (an options month points at its futures month) until the next
    // unload finds every such handle gone, so that no handle outlives its month.
    struct RetiredMonths {
        FuturesContractMap futures;
        OptionsContractMap options;
        std::vector<FuturesDataWeakHandle> futuresHolders;
        std::vector<OptionsDataWeakHandle> optionsHolders;
        bool Held() const;
    };
    /// Lets go of the months set aside before once no handle holds any of
    /// them; then, when a handle holds one of the months being unloaded,
    /// sets them all aside (the options months only, unless `futuresToo`).
    void RetireHeldMonths(bool futuresToo);
    std::vector<RetiredMonths> retiredMonths_;
};

}  // namespace orva::marketdata
