/*
 * Runs one open book: the list of charts it owns, the chart in front, the trading account, and
 * reading, saving and autosaving them as one file. Reading gathers the charts in a separate list,
 * fills the account, then installs the charts, positions the current bar and attaches the account.
 * Changes go out to observers as numbered hints and to the main window through `frame_`, which may
 * be null. `current_` points into `charts_`, so code that removes charts has to reset it. Losses
 * met while reading are kept as text that makes a save over the same file ask first.
 */
#include "document/COrvaDoc.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "chart/OrvaChart.h"
#include "document/BookAccountHost.h"
#include "document/BookQuestions.h"
#include "document/OrvaBookChart.h"
#include "document/OrvaDocTemplate.h"
#include "indicators/IndicatorIds.h"
#include "marketdata/TagDate.h"
#include "marketdata/VSymbol.h"
#include "marketdata/VSymbolDatabase.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Prompt.h"
#include "platform/UiHost.h"
#include "platform/Utf8.h"
#include "settings/ProgSettings.h"
#include "settings/RegistryServices.h"
#include "settings/SettingTypes.h"
#include "settings/TaggedText.h"
#include "trading/OrvaAccount.h"
#include "trading/TagText.h"

namespace orva::document {

namespace fs = std::filesystem;
namespace plat = orva::platform;
namespace setting = orva::settings::setting;

namespace {

// The three headers are each 15 bytes long. The reader therefore compares the first 15 bytes with
// all of them, and takes a text book's content from byte 17, after the header's CR LF.
constexpr std::string_view kPro5Header = "<QVN_PRO5_FILE>";
constexpr std::string_view kPro4Header = "<QVN_PRO4_FILE>";
constexpr std::string_view kLegacyHeader = "VELMORCHARTFILE";
constexpr std::string_view kFileEnd = "</QVN_PRO5_FILE>";
// Stands on its own line just before the block of the current chart. On reading, the first chart
// after it that can be built becomes the current one.
constexpr std::string_view kCurrentMarker = "<CURRENT_CHART />";
constexpr std::string_view kChartStart = "<CHART>";
constexpr std::string_view kChartEnd = "</CHART>";
constexpr std::string_view kAccountStart = "<ACCOUNT>";
constexpr std::string_view kAccountEnd = "</ACCOUNT>";
constexpr std::string_view kCrLf = "\r\n";
// Books of a lower version are converted from Windows-1252 before they are parsed; from 18 on the
// text is taken as UTF-8 as it stands. Versions 0 and 1, which the reader assigns itself, both
// fall in the converted group.
constexpr int kFirstUtf8Version = 18;
constexpr std::string_view kNotesStart = "<NOTES>";
// The bytes of a chart block's start that hold its type and contract.
constexpr std::size_t kChartHeadBytes = 64 * 1024;
constexpr std::string_view kNotesEnd = "</NOTES>";

// A chart block's text as the chart is built from it, its notes cut to
// kMaxChartNotesBytes bytes of the file where they are longer (at a whole
// character and a whole escape): a chart's notes are held as wide text,
// four bytes a character, and a book of a gigabyte of notes took ten times
// its size to open. `cut` tells whether they were cut.
std::string ChartBlockText(std::string_view block, bool& cut) {
    cut = false;
    const std::size_t open = block.find(kNotesStart);
    if (open == std::string_view::npos) return std::string(block);
    const std::size_t from = open + kNotesStart.size();
    const std::size_t close = block.find(kNotesEnd, from);
    // Notes within the limit, or with no end tag to measure them by, leave the block as it is and
    // `cut` false.
    if (close == std::string_view::npos || close - from <= kMaxChartNotesBytes) return std::string(block);
    // The cut moves back while the first byte left out is a UTF-8 continuation byte (10xxxxxx). If
    // a three-byte character starts at the last kept byte, block[from + keep] is its second byte,
    // so keep falls by one and the character is dropped whole.
    std::size_t keep = kMaxChartNotesBytes;
    while (keep > 0 && (static_cast<unsigned char>(block[from + keep]) & 0xC0) == 0x80) --keep;
    // Not inside an escape ("&amp;", "&#13;"): those are short.
    const std::size_t amp = block.substr(from, keep).rfind('&');
    // An '&' among the last 11 kept bytes with no ';' after it is taken as an escape that was cut
    // through, and the cut moves in front of it. Notes that would end in "&am" have amp at keep -
    // 3, so those three bytes go too.
    if (amp != std::string_view::npos && keep - amp < 12 &&
        block.substr(from + amp, keep - amp).find(';') == std::string_view::npos)
        keep = amp;
    cut = true;
    // The remainder starts at the notes' end tag, so the shortened block is still well formed and
    // the tags behind the notes are read as before.
    std::string text;
    text.reserve(from + keep + (block.size() - close));
    text.append(block.substr(0, from + keep));
    text.append(block.substr(close));
    return text;
}
/// The code of the Historical Averages overlay, which spread charts never show.
constexpr int kHistoricalAveragesOverlay = 136;
/// The selected study numbers that a spread chart cannot keep: volume and open
/// interest, accumulation/distribution, seasonal, Historical Averages.
constexpr std::array<int, 4> kNotOnSpreadSelections{29, 0, 23, 68};
// Autosave slots run from 1 to this number; writing and deleting an autosave both do nothing
// outside that range.
constexpr int kLastSlot = 255;
constexpr std::string_view kChecksumStart = "<FILE_CHECKSUM>";
constexpr std::string_view kChecksumEnd = "</FILE_CHECKSUM>";
/// The opening deposit of a new book's account, in dollars, dated day 0.
constexpr const char* kOpeningDeposit = "50000.000000";

// Belongs to the whole process and not to one document. ReadLegacyBook stores the version byte
// here once it has passed its check.
std::atomic<int> gLegacyFileVersion{0};

// The value starts at 0, so a setting that the call leaves unwritten reads as 0.
std::int32_t ReadInt32Setting(int id) {
    std::int32_t value = 0;
    orva::settings::GetProgVal(id, &value, sizeof value);
    return value;
}

std::uint8_t ReadByteSetting(int id) {
    std::uint8_t value = 0;
    orva::settings::GetProgVal(id, &value, sizeof value);
    return value;
}

// Reduces a comparison result to -1, 0 or 1 without subtracting the values themselves, so no input
// can overflow.
int Sign(int v) { return (v > 0) - (v < 0); }

int CompareText(const std::wstring& a, const std::wstring& b) { return Sign(a.compare(b)); }

/// A decimal at the start of the value (after blanks), 0 when there is none;
/// out-of-range values are clamped.
int ParseDecimal(const std::string& value) {
    std::size_t i = value.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return 0;
    const char* first = value.data() + i;
    const char* last = value.data() + value.size();
    // from_chars accepts a leading '-' but not a '+', so a plus sign is stepped over by hand.
    if (*first == '+') ++first;
    long long n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    // Only numbers beyond 64 bits end here, and the sign picks the end of the range. Numbers that
    // fit 64 bits but not an int are clamped further down: "3000000000" gives 2147483647.
    if (ec == std::errc::result_out_of_range) return (first < last && *first == '-') ? INT32_MIN : INT32_MAX;
    if (ec != std::errc()) return 0;
    return static_cast<int>(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
}

std::wstring Widen(const std::string& narrow) { return orva::platform::Utf8ToWide(narrow); }

/// The number of chart blocks that start in the text, counted up to `limit`.
int CountChartBlocks(std::string_view text, int limit) {
    // Counting stops at `limit`, so a caller who wants to know whether there are more than N
    // passes N + 1, and a text far over the count is not scanned to its end.
    int count = 0;
    for (std::size_t at = text.find(kChartStart); at != std::string_view::npos && count < limit;
         at = text.find(kChartStart, at + kChartStart.size()))
        ++count;
    return count;
}

/// The lines as a list, each after a tab.
std::wstring ListLines(const std::vector<std::wstring>& lines) {
    std::wstring out;
    for (const std::wstring& line : lines) out += L"\t" + line + L"\n";
    return out;
}

// Two names of one existing file, such as a link and its target, are matched by `equivalent`. When
// that gives no match, for example because one of the files does not exist, the normalised paths
// are compared.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::wstring ReadOnlyBookText(const fs::path& path) {
    return L"The book file \"" + path.filename().wstring() + L"\" is read-only, so it was not replaced.";
}

}  // namespace

std::string COrvaDoc::GetAccountBlock() const { return account_->BookBlock(kBookVersion); }

// The account is emptied first, so a text without the opening tag leaves it empty. The inner text
// is read as the current book version, the form that GetAccountBlock writes. When the end tag is
// missing the computed length is larger than what is left, and the rest of the text is taken.
void COrvaDoc::SetAccountBlock(const std::string& block) {
    account_->Clear(false);
    const std::size_t open = block.find(kAccountStart);
    if (open == std::string::npos) return;
    const std::size_t inner = open + kAccountStart.size();
    account_->Serialize(kBookVersion, block.substr(inner, block.find(kAccountEnd, inner) - inner));
}

std::string EmptyAccountBlock() { return "<ACCOUNT>\r\n<INITIAL_BALANCE>0.000000</INITIAL_BALANCE>\r\n</ACCOUNT>\r\n"; }

// The opening money is written as a transaction while the initial balance stays 0.000000; putting
// it in both places would state it twice.
std::string NewBookAccountBlock() {
    return std::string("<ACCOUNT>\r\n<INITIAL_BALANCE>0.000000</INITIAL_BALANCE>\r\n<TRANSACTIONS>\r\n") +
           "<TRANSACTION><DATE>" + orva::settings::FormatTagDate(orva::marketdata::VDate(0)) + "</DATE><AMOUNT>" +
           kOpeningDeposit + "</AMOUNT><ISFUTURES>1</ISFUTURES></TRANSACTION>\r\n</TRANSACTIONS>\r\n</ACCOUNT>\r\n";
}

int LegacyFileVersion() { return gLegacyFileVersion.load(); }
void SetLegacyFileVersion(int version) { gLegacyFileVersion.store(version); }

std::string Windows1252ToUtf8(std::string_view text) {
    // 0x80 to 0x9F of the code page; the five unassigned bytes keep their C1 code points.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (unsigned char c : text) {
        // Bytes below 0x80 and from 0xA0 up are their own code points; only 0x80 to 0x9F go
        // through the table. 0xE9 stays U+00E9 and takes two bytes in UTF-8, while 0x80 becomes
        // U+20AC and takes three.
        orva::platform::AppendUtf8(out, c < 0x80 ? c : (c < 0xA0 ? kHigh[c - 0x80] : c));
    }
    return out;
}

COrvaDoc::COrvaDoc() : COrvaDoc(DefaultBookChartFactory()) {}

// The factory is held by reference and has to outlive the document. The cursor starts at the
// list's end, so GetNextChart gives null until GetFirstChart has been called. The account gets its
// host only in the body, once both objects exist.
COrvaDoc::COrvaDoc(BookChartFactory& factory)
    : factory_(factory), cursor_(charts_.end()), title_(kUntitledBook),
      toolButtonLock_(ReadByteSetting(setting::TOOLBTN_LOCK) != 0),
      accountHost_(std::make_unique<BookAccountHost>(*this)), account_(std::make_unique<orva::trading::OrvaAccount>()) {
    account_->SetHost(accountHost_.get());
}

COrvaDoc::~COrvaDoc() = default;

// --- Views and frame --------------------------------------------------------

void COrvaDoc::AddObserver(DocObserver* observer) {
    // Null and observers already in the list are ignored, so nobody gets a hint twice. The list
    // holds bare pointers: an observer has to be removed before it is destroyed.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void COrvaDoc::RemoveObserver(DocObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void COrvaDoc::UpdateAllViews(int hintNumber, void* argument) {
    // A copy, so that an observer may remove itself while it handles the hint.
    const std::vector<DocObserver*> observers = observers_;
    // The copy still holds observers that were removed during this round, and they get this hint
    // too, so an observer has to outlive the round in which it is removed.
    for (DocObserver* o : observers) o->OnDocUpdate(hintNumber, argument);
}

void COrvaDoc::StopPlayback() {
    if (frame_) frame_->StopPlayback();
}

void COrvaDoc::RefreshAutopilot() {
    if (frame_) frame_->RefreshAutopilot();
}

// --- Title and modified flag --------------------------------------------------

void COrvaDoc::SetModifiedFlag(bool modified) {
    modified_ = modified;
    // The title is announced again only when the mark it shows changes, so a run of edits causes
    // one notice. `title_` itself is passed on unchanged: SetTitle is called for its notice to the
    // frame, and GetCaptionTitle adds the mark.
    if (modified != titleShowsModified_) {
        titleShowsModified_ = modified;
        SetTitle(title_);
    }
}

void COrvaDoc::SetTitle(std::wstring title) {
    title_ = std::move(title);
    if (frame_) frame_->TitleChanged();
}

std::wstring COrvaDoc::GetCaptionTitle() const { return modified_ ? title_ + L" (modified)" : title_; }

// --- Chart list -----------------------------------------------------------------

COrvaDoc::ChartList::iterator COrvaDoc::Find(const BookChart* chart) {
    // Charts are found by address, not by contract. A pointer that is not in the list, null
    // included, gives the end iterator, which callers have to test before using it.
    return std::find_if(charts_.begin(), charts_.end(), [chart](const auto& c) { return c.get() == chart; });
}

// GetFirstChart and GetNextChart share one cursor, so two walks cannot run at once.
// FindChartByName walks with it as well, and through it HasRoomForChart. A loop that calls other
// methods of the document should take its charts from Charts().
BookChart* COrvaDoc::GetFirstChart() {
    cursor_ = charts_.begin();
    return cursor_ == charts_.end() ? nullptr : cursor_->get();
}

// The end is tested before stepping, so calls after the last chart go on giving null.
BookChart* COrvaDoc::GetNextChart() {
    if (cursor_ != charts_.end()) ++cursor_;
    return cursor_ == charts_.end() ? nullptr : cursor_->get();
}

// A snapshot in list order. It does not follow later changes to the book, and a pointer in it is
// good only as long as its chart stays in the book.
std::vector<BookChart*> COrvaDoc::Charts() const {
    std::vector<BookChart*> out;
    out.reserve(charts_.size());
    for (const auto& c : charts_) out.push_back(c.get());
    return out;
}

// Gives the first chart of the contract in list order and leaves the shared cursor on it, or at
// the end when there is none.
BookChart* COrvaDoc::FindChartByName(const orva::marketdata::ContractKey& key) {
    for (BookChart* c = GetFirstChart(); c; c = GetNextChart())
        if (c->GetContractKey() == key) return c;
    return nullptr;
}

// Descending order swaps the two charts before anything is compared, so the tie-breaks are
// reversed along with the main key. Key 1 goes by group, 2 by exchange, 3 by CompareTo alone and
// any other value by symbol name; the three text keys fall back on CompareTo for ties. A null
// chart counts as equal.
int COrvaDoc::CompareCharts(const BookChart* first, const BookChart* second) {
    const bool ascending = ReadByteSetting(setting::CHARTS_SORT_ASCEND) != 0;
    const int key = ReadInt32Setting(setting::CHARTS_SORT);
    const BookChart* a = ascending ? first : second;
    const BookChart* b = ascending ? second : first;
    if (!a || !b) return 0;
    int r = 0;
    switch (key) {
        case 1:
            r = CompareText(a->GetGroupText(), b->GetGroupText());
            if (r == 0) r = CompareText(a->GetSymbolRawNameText(), b->GetSymbolRawNameText());
            if (r == 0) r = Sign(a->CompareTo(*b));
            return r;
        case 2:
            r = CompareText(a->GetExchangeText(), b->GetExchangeText());
            if (r == 0) r = CompareText(a->GetSymbolRawNameText(), b->GetSymbolRawNameText());
            if (r == 0) r = Sign(a->CompareTo(*b));
            return r;
        case 3: return Sign(a->CompareTo(*b));
        default:
            r = CompareText(a->GetSymbolRawNameText(), b->GetSymbolRawNameText());
            if (r == 0) r = Sign(a->CompareTo(*b));
            return r;
    }
}

void COrvaDoc::SortCharts() {
    // Sorting a list relinks its nodes and moves no chart, so `current_` and `cursor_` still refer
    // to the same charts afterwards.
    if (charts_.empty()) return;
    // The settings are read once per call of CompareCharts; list::sort is stable,
    // which keeps equal charts in their order (a quicksort may swap them).
    charts_.sort([](const auto& a, const auto& b) { return CompareCharts(a.get(), b.get()) < 0; });
}

// Takes ownership of the chart. When the book already has its contract, the new chart is destroyed
// on return, the earlier one is given back and the current chart does not change. Otherwise it
// goes in front of the first chart it does not sort behind and becomes current. The list is not
// sorted again here, so an order made with MoveChart stays.
BookChart* COrvaDoc::InsertChart(std::unique_ptr<BookChart> chart) {
    if (!chart) return nullptr;
    BookChart* kept = nullptr;
    for (const auto& c : charts_) {
        if (c->GetContractKey() == chart->GetContractKey()) {
            kept = c.get();
            break;
        }
    }
    bool inserted = false;
    if (!kept) {
        auto at = std::find_if(charts_.begin(), charts_.end(),
                               [&](const auto& c) { return CompareCharts(chart.get(), c.get()) <= 0; });
        kept = charts_.insert(at, std::move(chart))->get();
        current_ = kept;
        inserted = true;
    }
    PositionCurrentBar();
    AttachAccountChart();
    if (current_) RefreshAutopilot();
    if (inserted) UpdateAllViews(hint::kChartInserted);
    return kept;
}

// A contract that the book already has passes even at the limit, because InsertChart then keeps
// the earlier chart and the count does not grow.
bool COrvaDoc::HasRoomForChart(const orva::marketdata::ContractKey& key) {
    return GetChartCount() < kMaxBookCharts || FindChartByName(key) != nullptr;
}

bool COrvaDoc::AddChart(const orva::marketdata::ContractKey& key) {
    StopPlayback();
    if (!HasRoomForChart(key)) {
        plat::LogLine() << "Chart not added: the book holds " << kMaxBookCharts << " charts";
        plat::ShowMessageBox(L"This book already holds " + std::to_wstring(kMaxBookCharts) +
                                 L" charts, as many as a book can hold, so no chart was added.\n\n"
                                 L"Remove a chart from the book to make room for another.",
                             L"Chart Not Added", plat::kMbOk | plat::kMbIconWarning,
                             plat::PromptOwner::MainWindow);
        return false;
    }
    std::unique_ptr<BookChart> chart = factory_.ForContract(key);
    // Loading may have met damaged data files even when no chart came of it, so they are told
    // before the null test.
    TellDataFileDamage({});
    if (!chart) return false;
    InsertChart(std::move(chart));
    return true;
}

// Makes the contract's chart current, adding it when the book has none. An empty key opens nothing
// but still runs the options tab step at the end. The result tells whether a chart was opened; the
// later steps run for the chart already in front when adding failed.
bool COrvaDoc::OpenChart(const orva::marketdata::ContractKey& key) {
    std::lock_guard guard(lock_);
    StopPlayback();
    BookChart* found = nullptr;
    for (const auto& c : charts_) {
        if (c->GetContractKey() == key) {
            found = c.get();
            break;
        }
    }
    bool result = false;
    if (found) {
        result = SetCurrentChart(found);
    } else if (key != orva::marketdata::ContractKey()) {
        // Called for its answer, the opening mode that picks the hints below; it also positions
        // the chart that is current until now. The new chart is positioned by InsertChart.
        const int mode = PositionCurrentBar();
        result = AddChart(key);
        if (!current_) return result;
        FillStrikeCombo();
        if (mode == 2) {
            UpdateAllViews(hint::kOpenedAtLastBar);
            // The views handle this one hint with a motion of 10; straight after it goes back to
            // 5, the value UnloadAll also sets.
            playbackMotion_ = 10;
            UpdateAllViews(hint::kChartDisplay);
            playbackMotion_ = 5;
        } else {
            UpdateAllViews(hint::kChartDisplay);
            UpdateAllViews(hint::kRepaintAll);
            if (mode == 3) UpdateAllViews(hint::kOpenedAtAccountDate);
        }
    }
    // The options tab starts again from its first strike and follows the strike box.
    if (frame_) {
        if (const auto list = frame_->GetOptionsStrikeList()) {
            // Entry 0 is selected first because OnStrikeComboChange moves the tab on to the strike
            // box's option only when it finds a match. Without a match, entry 0 stays selected.
            // The book is marked modified here even when the chart was already open.
            if (!list->empty()) frame_->SelectOptionsStrike(0);
            OnStrikeComboChange();
            SetModifiedFlag(true);
        }
    }
    return result;
}

// The mark is set before opening, so it stays even when the chart cannot be opened.
bool COrvaDoc::OpenChartAndModify(const orva::marketdata::ContractKey& key) {
    SetModifiedFlag(true);
    return OpenChart(key);
}

// Null is accepted and leaves the book without a current chart. A real change of chart drops the
// pending tool and clears tool selections on both the old and the new chart. The chart's studies
// are put in order before it becomes current, and the views are told last, when chart, bar and
// account agree.
bool COrvaDoc::SetCurrentChart(BookChart* chart) {
    if (chart != current_) {
        pendingTool_.reset();
        if (current_) current_->DeselectAllTools();
        if (chart) chart->DeselectAllTools();
    }
    if (chart) {
        if (chart->IsSpread()) {
            // The studies are switched off before NextShownStudy is asked, so it cannot pick one
            // of those just hidden.
            for (int study : {29, 0, 23}) chart->SetStudyShown(study, false);
            chart->SetOverlayShown(kHistoricalAveragesOverlay, false);
            const int selected = chart->GetSelectedStudy();
            if (std::find(kNotOnSpreadSelections.begin(), kNotOnSpreadSelections.end(), selected) !=
                kNotOnSpreadSelections.end())
                chart->SetSelectedStudy(chart->NextShownStudy(selected));
        }
        // A selection that is not shown moves on to the next shown study, or to -1 when there is
        // none. IsStudyShown therefore has to accept -1.
        if (!chart->IsStudyShown(chart->GetSelectedStudy()))
            chart->SetSelectedStudy(chart->NextShownStudy(chart->GetSelectedStudy()));
    }
    current_ = chart;
    // The bar is set before the account is attached, so the account meets the chart on its final
    // bar.
    const int mode = PositionCurrentBar();
    AttachAccountChart();
    if (current_) {
        FillStrikeCombo();
        RefreshAutopilot();
    }
    UpdateAllViews(hint::kCurrentChanged);
    UpdateAllViews(hint::kRedraw);
    if (current_ && mode == 2) UpdateAllViews(hint::kPositionLastBar);
    return true;
}

// False for null or for a chart that is not in this book. When the current chart goes, the first
// of the list takes its place; removing another chart leaves the current one alone. The book is
// marked modified in both cases.
bool COrvaDoc::RemoveChart(BookChart* chart) {
    if (!chart) return false;
    auto it = Find(chart);
    if (it == charts_.end()) return false;
    // A copy, not a reference: the account's orders are deleted by this key after the chart has
    // been destroyed.
    const orva::marketdata::ContractKey key = chart->GetContractKey();
    // The chart leaves the list now but lives on in `owned` until the hints have been sent, so a
    // view that still holds the old pointer while it switches over does not reach a destroyed
    // chart.
    std::unique_ptr<BookChart> owned = std::move(*it);
    // Erasing from a list invalidates only iterators to the erased element, so the cursor needs
    // moving only when it stands on this chart.
    if (cursor_ == it) cursor_ = charts_.end();
    charts_.erase(it);
    if (current_ == chart) {
        current_ = charts_.empty() ? nullptr : charts_.front().get();
        AttachAccountChart();
        UpdateAllViews(hint::kCurrentChanged);
        UpdateAllViews(hint::kRedraw);
        if (current_) RefreshAutopilot();
        cursor_ = charts_.begin();
    }
    if (charts_.empty()) {
        current_ = nullptr;
        UpdateAllViews(hint::kChartInserted);
    }
    owned.reset();
    SetModifiedFlag(true);
    // The account keeps no orders of a contract the book has no chart of.
    account_->DeleteOrdersOfContract(key);
    return true;
}

void COrvaDoc::AttachAccountChart() { account_->AttachChart(); }

void COrvaDoc::CheckAccountMarginCall() {
    const orva::chart::OrvaChart* chart = ChartObjectOf(current_);
    // Without a full chart object or without bars there is no date to check at. The test also
    // keeps the clamp's upper bound at 0 or above, which std::clamp needs.
    if (chart == nullptr || chart->GetBarCount() <= 0) return;
    const int bar = std::clamp(chart->GetCurrentBar(), 0, chart->GetBarCount() - 1);
    try {
        account_->CheckMarginCall(chart->GetBarDate(bar));
    } catch (const std::exception& e) {
        // The failure is logged and goes no further, so the bar step or reload that asked for the
        // check still finishes.
        plat::LogLine() << "Margin call check failed: " << e.what();
    }
}

void COrvaDoc::HoldMarginCalls() { account_->HoldMarginCalls(); }

// Ends what HoldMarginCalls began. When the account answers that a check is due, it runs once, for
// the bar the current chart stands on now and not for the bars passed in between.
void COrvaDoc::AskHeldMarginCall() {
    if (account_->ReleaseMarginCalls()) CheckAccountMarginCall();
}

void COrvaDoc::EnsureChartsForOrders() {
    // AddChart makes each new chart current, so the chart in front is noted here and put back once
    // at the end. Room is tested before AddChart because that would show its own message for each
    // contract; this way the contracts without room are counted and told in one message.
    BookChart* kept = current_;
    bool added = false;
    int withoutRoom = 0;
    for (const orva::marketdata::ContractKey& key : account_->ContractsOfOrders()) {
        if (FindChartByName(key) != nullptr) continue;
        // The orders stay in the account; only their charts wait for room.
        if (!HasRoomForChart(key)) {
            ++withoutRoom;
            continue;
        }
        if (AddChart(key)) {
            added = true;
            UpdateAllViews(hint::kRedraw);
            UpdateAllViews(hint::kShowCurrentBar);
        }
    }
    if (added) SetCurrentChart(kept);
    if (withoutRoom > 0) {
        plat::LogLine() << "Charts of " << withoutRoom << " contracts of account orders not added: the book holds "
                        << kMaxBookCharts << " charts";
        const std::wstring contracts = withoutRoom == 1 ? L"a contract that has" : std::to_wstring(withoutRoom) +
                                                                                    L" contracts that have";
        plat::ShowMessageBox(L"The account has orders of " + contracts +
                                 L" no chart in this book, and the book already holds " +
                                 std::to_wstring(kMaxBookCharts) +
                                 L" charts, as many as a book can hold, so their charts were not added.\n\n"
                                 L"The orders are kept in the account.",
                             L"Charts Not Added", plat::kMbOk | plat::kMbIconWarning,
                             plat::PromptOwner::MainWindow);
    }
}

// `index` is the chart's position after the move and is clamped into the list, so a large value
// means last. False only when the chart is not in the book. The chart itself is relinked, so
// pointers to it stay good.
bool COrvaDoc::MoveChart(BookChart* chart, int index) {
    auto it = Find(chart);
    if (it == charts_.end()) return false;
    const int last = static_cast<int>(charts_.size()) - 1;
    index = std::clamp(index, 0, last);
    auto to = charts_.begin();
    std::advance(to, index);
    // Taking the chart out shifts the ones behind it forward. With A B C D, moving A to 2 finds
    // `to` at C; it steps on to D and the result is B C A D. Moving D to 1 needs no step: it lands
    // before B, giving A D B C.
    if (std::distance(charts_.begin(), it) < index) ++to;  // splice inserts before `to`
    charts_.splice(to, charts_, it);
    return true;
}

// Kind means only spread or not spread, so a daily and a long-term chart of any symbol count as
// the same kind.
bool COrvaDoc::HasOtherChartOfSameKind() const {
    if (!current_) return false;
    for (const auto& c : charts_)
        if (c.get() != current_ && c->IsSpread() == current_->IsSpread()) return true;
    return false;
}

namespace {
// From a spread only other spreads match. From any other chart the types 1 to 4 match, so stepping
// passes between daily and long-term charts and skips spreads.
bool SameFamily(const BookChart& current, const BookChart& other) {
    namespace type = orva::chart::chart_type;
    if (current.GetChartType() == type::kSpread) return other.GetChartType() == type::kSpread;
    return other.GetChartType() >= type::kContractDaily && other.GetChartType() <= type::kLongTermMonthly;
}
}  // namespace

// Looks from behind the current chart to the end, then again from the front. With A B C of one
// family and C current, the second loop finds A. That loop can also reach the current chart
// itself, so a lone chart is opened again and the book marked modified.
bool COrvaDoc::ShowNextChart() {
    if (!current_) return false;
    auto here = Find(current_);
    const BookChart* found = nullptr;
    for (auto it = std::next(here); it != charts_.end() && !found; ++it)
        if (SameFamily(*current_, **it)) found = it->get();
    for (auto it = charts_.begin(); it != charts_.end() && !found; ++it)
        if (SameFamily(*current_, **it)) found = it->get();
    if (!found) return false;
    const orva::marketdata::ContractKey key = found->GetContractKey();
    OpenChartAndModify(key);
    return true;
}

bool COrvaDoc::ShowPreviousChart() {
    if (!current_) return false;
    // A reverse iterator refers to the element before its base, so the base has to be one past the
    // current chart. With A current in A B C, the first loop has nothing to visit and the second
    // starts from C.
    auto here = std::make_reverse_iterator(std::next(Find(current_)));  // points at the current chart
    const BookChart* found = nullptr;
    for (auto it = std::next(here); it != charts_.rend() && !found; ++it)
        if (SameFamily(*current_, **it)) found = it->get();
    for (auto it = charts_.rbegin(); it != charts_.rend() && !found; ++it)
        if (SameFamily(*current_, **it)) found = it->get();
    if (!found) return false;
    const orva::marketdata::ContractKey key = found->GetContractKey();
    OpenChartAndModify(key);
    return true;
}

// The sum is formed in 64 bits, so a large step cannot overflow, and the result is kept within the
// chart's bars. With 100 bars and bar 97 current, a step of 5 gives 102 and ends on 99, while -200
// ends on 0. A chart without bars gets 0.
void COrvaDoc::StepCurrentBar(int step) {
    if (!current_) return;
    const long long moved = static_cast<long long>(current_->GetCurrentBar()) + step;
    const int count = current_->GetBarCount();
    int bar = static_cast<int>(std::clamp<long long>(moved, 0, INT32_MAX));
    if (bar >= count) bar = std::max(0, count - 1);
    current_->SetCurrentBar(bar);
    SetModifiedFlag(true);
    // The check reads the date of the chart's current bar, so it has to follow SetCurrentBar.
    CheckAccountMarginCall();
    UpdateAllViews(hint::kRepaintAll);
    UpdateAllViews(hint::kChartDisplay);
    MarkAutopilotDirty();
    current_->InvalidateIndicator(orva::indicators::line::kVolumeByPrice);
}

// The account's chart orders are refreshed only when the chart reports that it did mark its
// results; otherwise there is nothing new for them.
bool COrvaDoc::MarkAutopilotDirty(bool force) {
    if (!current_ || !current_->MarkAutopilotDirty(force)) return false;
    account_->RefreshChartOrders();
    return true;
}

// Applies the play-end setting to the current chart and returns the mode, so that callers can send
// the matching hint. A PLAY_END_TWO of -1 leaves the choice to PLAY_TO_END, giving 1 or 0. Mode 2
// goes to the last bar, 3 to the account's date, and the others leave the bar alone. Without a
// current chart the result is 0 whatever the setting.
int COrvaDoc::PositionCurrentBar() {
    if (!current_) return 0;
    const int two = ReadInt32Setting(setting::PLAY_END_TWO);
    const int mode = two == -1 ? (ReadByteSetting(setting::PLAY_TO_END) ? 1 : 0) : two;
    if (mode == 2) current_->SetCurrentBar(std::max(0, current_->GetBarCount() - 1));
    if (mode == 3) {
        // The bar of the account's date: the first bar when the date is
        // before the chart's bars, the last when it is after them.
        if (const orva::chart::OrvaChart* chart = ChartObjectOf(current_)) {
            // A positive result is the bar itself, -1 means the last bar, and 0 or any other
            // negative value means the first. The max keeps a chart without bars at 0.
            const int found = chart->FindBarByDate(account_->asOfDate);
            if (found > 0)
                current_->SetCurrentBar(found);
            else
                current_->SetCurrentBar(found == -1 ? std::max(0, current_->GetBarCount() - 1) : 0);
        }
    }
    return mode;
}

// Also puts the shared cursor back on the first chart, found or not, so a walk in progress starts
// over.
BookChart* COrvaDoc::FindChartByLinkedObject(int instanceId) {
    cursor_ = charts_.begin();
    for (const auto& c : charts_)
        if (c->GetInstanceId() == instanceId) return c.get();
    return nullptr;
}

void COrvaDoc::ShowChartType(int chartType) {
    // Long-term chart codes: "$", the remembered daily contract's month letter
    // when the setting asks for it, then the kind.
    struct LongTerm {
        int type;
        int fromSetting;
        const char* suffix;
    };
    static constexpr std::array<LongTerm, 3> kLongTerm{{
        {orva::chart::chart_type::kLongTermDaily, setting::DAILY_FROM, "LD"},
        {orva::chart::chart_type::kLongTermWeekly, setting::WEEKLY_FROM, "LW"},
        {orva::chart::chart_type::kLongTermMonthly, setting::MONTHLY_FROM, "LM"},
    }};
    if (!current_ || current_->GetChartType() == chartType) return;
    const auto longTerm = std::find_if(kLongTerm.begin(), kLongTerm.end(),
                                       [chartType](const LongTerm& l) { return l.type == chartType; });
    // Only the contract daily and the three long-term kinds can be asked for here. Any other type,
    // a spread for one, changes nothing.
    if (chartType != orva::chart::chart_type::kContractDaily && longTerm == kLongTerm.end()) return;
    const orva::marketdata::ContractKey key = current_->GetContractKey();
    // The daily contract being left is remembered, so that going back to daily opens it again and
    // its last letter can serve as the month letter of a long-term code.
    if (current_->GetChartType() == orva::chart::chart_type::kContractDaily && chartType != orva::chart::chart_type::kContractDaily) lastDailyContract_ = key;
    const std::string& dailyCode = lastDailyContract_.GetContractCode();
    std::string code;
    if (chartType == orva::chart::chart_type::kContractDaily) {
        code = lastDailyContract_ != orva::marketdata::ContractKey() ? dailyCode : key.GetContractCode();
    } else {
        const auto it = longTerm;
        // If the remembered daily code ends in 'Z', the weekly chart's code is "$ZLW" when
        // WEEKLY_FROM is not 0 and "$LW" when it is. Without a remembered daily contract the
        // letter is left out as well.
        code = "$";
        if (ReadInt32Setting(it->fromSetting) != 0 && !dailyCode.empty()) code += dailyCode.back();
        code += it->suffix;
    }
    OpenChart(orva::marketdata::ContractKey(key.GetSymbolId(), code));
    if (current_ && current_->GetChartType() != orva::chart::chart_type::kContractDaily && current_->IsNotYetPainted())
        UpdateAllViews(hint::kChartInserted);
}

void COrvaDoc::SetCurrentChartEdited(unsigned char edited) {
    if (current_) current_->SetDataEdited(edited);
}

// Only the title font is looked up under its own id; every other id gets the default scroll font.
// A title font that is not stored becomes bold Arial of height 100 and is written back, so the
// next call reads it. The structure is reset first in case the failed read left something in it.
orva::platform::LogFont COrvaDoc::GetChartFont(int settingId) {
    orva::platform::LogFont font;
    if (settingId == setting::FONT_CHTTITLE) {
        if (orva::settings::GetProgValLogFont(settingId, font) > 0) return font;
        font = orva::platform::LogFont{};
        font.height = 100;
        font.weight = 700;
        font.charSet = 1;
        font.SetFaceName(L"Arial");
        orva::settings::SetProgValLogFont(settingId, font);
        return font;
    }
    orva::settings::GetProgDefaultLogFont(setting::FONT_CHTSCROLL, font);
    return font;
}

void COrvaDoc::ToggleToolButtonLock() {
    toolButtonLock_ = !toolButtonLock_;
    const std::uint8_t value = toolButtonLock_ ? 1 : 0;
    // Stored at once, because the constructor takes the lock's starting state from this setting.
    orva::settings::SetProgVal(setting::TOOLBTN_LOCK, &value, 1);
}

// --- Book file ----------------------------------------------------------------------

std::string COrvaDoc::WriteBookText() const {
    std::string out;
    out += kPro5Header;
    out += kCrLf;
    // In spite of its tag this is the book's version number and not a checksum. ReadBookText takes
    // it back as `version`.
    out += "<FILE_CHECKSUM>" + std::to_string(kBookVersion) + "</FILE_CHECKSUM>";
    out += kCrLf;
    for (const auto& c : charts_) {
        std::string block = c->WriteBlock(kBookVersion);
        // A chart that cannot be written is left out before its marker is. If it was the current
        // chart the file has no marker, and reading opens on the first chart that can be built.
        if (block == orva::settings::kTagError) continue;
        if (c.get() == current_) {
            out += kCurrentMarker;
            out += kCrLf;
        }
        out += block;
    }
    // The account has to come after the charts: the reader looks for it behind the last chart
    // block and takes the last end tag in the text as its end.
    out += GetAccountBlock();
    out += kFileEnd;
    return out;
}

void COrvaDoc::ShowFailedChartsMessage(int failed, int blocks, const std::set<std::string>& unavailable,
                                       const std::set<std::string>& discontinued) const {
    // `blocks` leaves out the blocks that name no chart at all, since those are told as damage.
    // With both name sets empty only this first sentence is shown.
    std::string text = std::to_string(failed) + " of the " + std::to_string(blocks) +
                       " charts contained in the book file reference contracts that are" +
                       " unavailable. Because of this error, accounting may have changed.";
    if (!unavailable.empty()) {
        text += "\n\nIf you save the book file, the unloaded charts and accounting will be lost.";
        text += "\n\nPlease check the following commodities in the Commodity Chooser and try loading the book "
                "file again:\n\n";
        for (const auto& name : unavailable) text += "\t" + name + "\n";
    }
    if (!discontinued.empty()) {
        text += "\n\nThe following symbols have been discontinued by their exchange and no longer have "
                "contracts available:\n\n";
        for (const auto& name : discontinued) text += "\t" + name + "\n";
    }
    plat::ShowMessageBox(Widen(text), L"Incomplete Book File Load", plat::kMbOk | plat::kMbIconError,
                         plat::PromptOwner::MainWindow);
}

// `toldWithCharts` holds the names already shown for failed charts. A damage line that occurs
// inside one of them is dropped, so the user does not read it twice. AddChart passes an empty set,
// and then each line is shown.
void COrvaDoc::TellDataFileDamage(const std::set<std::string>& toldWithCharts) {
    std::vector<std::wstring> lines;
    for (const std::string& line : factory_.TakeUntoldDataDamage()) {
        // The damage of a chart that could not be opened was named with it.
        const bool told = std::any_of(toldWithCharts.begin(), toldWithCharts.end(),
                                      [&line](const std::string& name) { return name.find(line) != std::string::npos; });
        if (!told) lines.push_back(Widen(line));
    }
    if (lines.empty()) return;
    plat::ShowMessageBox(L"Some market data files are damaged:\n\n" + ListLines(lines) +
                             L"\nWhat could be read from them is used; what is named above was left out. Downloading "
                             L"the data again replaces the damaged files.",
                         L"Damaged Data Files", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
}

namespace {

/// The text with every LF that no CR precedes written as CRLF.
std::string RestoreCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR goes in only where none precedes the LF, so text with mixed line ends comes out
        // uniform: CR LF pairs stay as they are and single LFs become pairs. Running it on its own
        // result changes nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

// Replaces the open book with the one in `bytes`. A book with too many charts is refused while the
// old one is still open; a file that is too short or of an unknown form is refused after it was
// unloaded. Damage in a recognised book does not give false: what can be read is opened, and the
// losses go into messages and `uncarried_`.
bool COrvaDoc::ReadBookText(std::string_view bytes) {
    const bool textForm = bytes.size() >= 17 && (bytes.substr(0, 15) == kPro5Header || bytes.substr(0, 15) == kPro4Header);
    // A book whose CRLF line ends were turned into LF (by an editor or a
    // version-control checkout) is read as the CRLF book it was.
    std::string restored;
    // Byte 15 follows the header, and an LF there means the CRs are gone. Without restoring them,
    // taking the text from byte 17 would skip the '<' of the version tag, and the book would be
    // read as version 1. `bytes` refers to `restored` from here on, which lives to the end of the
    // call.
    if (textForm && bytes[15] == '\n') {
        restored = RestoreCrLf(bytes);
        bytes = restored;
    }
    // A book of more charts than a book can hold is refused before the book
    // that is open is touched: building them would take minutes.
    if (textForm && CountChartBlocks(bytes, kMaxBookCharts + 1) > kMaxBookCharts) {
        plat::LogLine() << "Book file refused: more than " << kMaxBookCharts << " chart blocks";
        plat::ShowMessageBox(L"This book file holds more than " + std::to_wstring(kMaxBookCharts) +
                                 L" charts, more than a book can hold, so it was not opened.\n\n"
                                 L"The file is probably damaged.",
                             L"Book File Not Opened", plat::kMbOk | plat::kMbIconError, plat::PromptOwner::MainWindow);
        return false;
    }
    SetProgressText(L"Reading File");
    // No deposit, because the account comes from the file. This also clears `uncarried_` and
    // `recoveredAutosave_`, so both can be set only after it.
    UnloadAll(false);

    if (bytes.size() < 17) {
        plat::ShowMessageBox(L"The file you are attempting to load\ndoes not appear to be valid.",
                             L"Invalid File Type!", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
        plat::LogLine() << "Book file too short for its header (" << bytes.size() << " bytes)";
        progressText_.clear();
        return false;
    }
    const std::string_view head = bytes.substr(0, 15);
    if (!textForm) return ReadLegacyBook(bytes);

    // The older text header means version 0. With the current header the tagged number counts:
    // "<FILE_CHECKSUM>18</FILE_CHECKSUM>" gives 18, a missing or unended tag gives 1, and a tag
    // without a number gives 0.
    int version = head == kPro4Header ? 0 : kBookVersion;
    plat::PumpMessages();
    // The text is read where it lies; only an old book's code page makes a converted copy.
    std::string_view text = bytes.substr(17);
    if (head == kPro5Header) {
        const std::size_t open = text.find(kChecksumStart);
        const std::size_t close =
            open == std::string_view::npos ? open : text.find(kChecksumEnd, open + kChecksumStart.size());
        version = close == std::string_view::npos
                      ? 1
                      : ParseDecimal(std::string(text.substr(open + kChecksumStart.size(),
                                                             close - open - kChecksumStart.size())));
    }
    std::string converted;
    // `text` now looks into `converted`, which is declared outside the block for that reason.
    // Positions are searched only after this step, because the conversion shifts them.
    if (version < kFirstUtf8Version) {
        converted = Windows1252ToUtf8(text);
        text = converted;
    }
    // Runs before the first chart is built, since the download it may start brings the data that
    // the charts need.
    CheckBookCommodities(text);

    const std::size_t marker = text.find(kCurrentMarker);
    SetProgressText(L"Loading Charts");
    // Charts gather here while `charts_` stays empty. SetProgressText updates the views and lets
    // messages run during the load, and those must not find a half-read book.
    ChartList loaded;
    BookChart* candidate = nullptr;
    std::set<std::string> unavailable, discontinued;
    int blocks = 0, failed = 0, unusable = 0, lostTools = 0, lostStrategies = 0, notesShortened = 0;
    // Each chart whose drawing tools could not all be read, with how many.
    std::vector<std::pair<std::wstring, int>> chartsLosingTools;
    bool blockUnended = false;
    std::size_t pos = 0;
    // The factory may keep what every chart of the book starts from until the book is read.
    struct BookScope {
        BookChartFactory& factory;
        explicit BookScope(BookChartFactory& f) : factory(f) { factory.BeginBook(); }
        ~BookScope() { factory.EndBook(); }
        BookScope(const BookScope&) = delete;
        BookScope& operator=(const BookScope&) = delete;
    } bookScope(factory_);
    for (;;) {
        const std::size_t start = text.find(kChartStart, pos);
        if (start == std::string_view::npos) break;
        const std::size_t end = text.find(kChartEnd, start + kChartStart.size());
        if (end == std::string_view::npos) {
            // How far a block without its end tag reaches is unknown, so the loop stops here and
            // the account behind it is not looked for either.
            blockUnended = true;
            pos = start + kChartStart.size();
            break;
        }
        pos = end + kChartEnd.size();
        bool notesCut = false;
        // The end tag is left off because that is the form in which the factory expects a block.
        const std::string blockText = ChartBlockText(text.substr(start, end - start), notesCut);
        notesShortened += notesCut;
        // A block that cannot name a chart builds none.
        if (!factory_.IsUsableBlock(blockText)) {
            ++unusable;
            continue;
        }
        ++blocks;
        std::unique_ptr<BookChart> chart = factory_.FromBlock(blockText, version);
        const std::wstring contract = chart ? chart->GetContractText() : std::wstring();
        // True for each block behind the marker, or for every block when there is no marker. Only
        // the first such chart that is valid becomes the candidate, so when the marked chart
        // cannot be built the book opens on the next one that can.
        const bool current = marker == std::string_view::npos || marker < start;
        if (chart && chart->IsValid()) {
            // Counted before a possible merge, so what a duplicate chart could not carry is told
            // as well.
            lostTools += chart->UncarriedTools();
            if (chart->UncarriedTools() > 0) chartsLosingTools.emplace_back(contract, chart->UncarriedTools());
            lostStrategies += chart->UncarriedStrategies();
            chart->SetLoadedFromBook();
            // A second long-term chart of the same data is merged into the
            // first: its tools go there and the duplicate is not kept.
            BookChart* earlier = nullptr;
            const int type = chart->GetChartType();
            // Only long-term charts are merged. A second daily or spread chart of the same
            // contract is added to the list like any other.
            if (type >= orva::chart::chart_type::kLongTermDaily && type <= orva::chart::chart_type::kLongTermMonthly) {
                for (const auto& c : loaded) {
                    if (c->GetChartType() >= orva::chart::chart_type::kLongTermDaily && c->GetChartType() <= orva::chart::chart_type::kLongTermMonthly &&
                        c->GetContractKey() == chart->GetContractKey()) {
                        earlier = c.get();
                        break;
                    }
                }
            }
            if (earlier) {
                // The duplicate stays in `chart` and is destroyed at the end of this pass, after
                // its tools have been handed over. If it was the marked chart, the earlier one
                // becomes current in its place.
                earlier->TakeToolsOf(*chart);
                if (!candidate && current) candidate = earlier;
            } else {
                // The pointer is taken before the move. The chart object stays where it is, so the
                // pointer is good both in `loaded` and later in `charts_`.
                if (!candidate && current) candidate = chart.get();
                loaded.push_back(std::move(chart));
            }
        } else {
            ++failed;
            // A null result counts as failed too, but it offers nothing to take a name from.
            if (chart) factory_.DescribeFailedChart(*chart, blockText, unavailable, discontinued);
        }
        SetProgressText(L"Loading Chart: " + contract);
    }
    SetProgressText(L"Done Loading Charts");
    // Needed when nothing behind the marker could be built, for example when the marked chart was
    // the last block and failed. The book then opens on its first chart.
    if (!candidate && !loaded.empty()) candidate = loaded.front().get();

    // The account reads the text between its tags with the book's version.
    SetProgressText(L"Loading Accounting");
    bool accountUnended = false, accountFailed = false;
    std::vector<std::wstring> accountDamage;
    // The search starts behind the last chart block, so an account tag in a chart's own text is
    // not taken for the account.
    const std::size_t accStart = blockUnended ? std::string_view::npos : text.find(kAccountStart, pos);
    if (accStart != std::string_view::npos) {
        // The account is the book's last block: its end is the last end mark,
        // so that an older book whose free text held the mark itself (written
        // before such text was escaped) still reads whole.
        const std::size_t accEnd = text.rfind(kAccountEnd);
        const std::size_t inner = accStart + kAccountStart.size();
        // The last end tag has to lie behind the opening one; an earlier tag does not belong to
        // this account and would make the length wrap around.
        if (accEnd != std::string_view::npos && accEnd >= inner) {
            try {
                account_->Serialize(version, std::string(text.substr(inner, accEnd - inner)));
                for (const std::wstring& d : account_->ReadDamage()) accountDamage.push_back(d);
            } catch (const std::exception& e) {
                // A failing account does not stop the load. The charts are still installed, and
                // the user is told once they are in place.
                accountFailed = true;
                plat::LogLine() << "Book file: reading the account failed: " << e.what();
            }
        } else {
            accountUnended = true;
        }
    }

    // What could not be read is said plainly, logged, and remembered so that
    // the first save over the file asks first.
    std::vector<std::wstring> damage;
    // A version 0 container is not asked for this end tag. Searching from the back settles a
    // complete file at once.
    const bool ended = head != kPro5Header || text.rfind(kFileEnd) != std::string_view::npos;
    if (blockUnended || !ended) damage.push_back(L"it ends before its end mark: the file was cut short");
    if (unusable > 0)
        damage.push_back(std::to_wstring(unusable) + (unusable == 1 ? L" chart block names" : L" chart blocks name") +
                         L" no usable chart type and contract");
    if (accountUnended) damage.push_back(L"its account block has no end, so the account could not be read");
    damage.insert(damage.end(), accountDamage.begin(), accountDamage.end());
    // A book of the current format has no older forms: what it holds that
    // cannot be read is malformed, and is said to be.
    const bool olderFormat = version < kBookVersion;
    if (!olderFormat) {
        // The contract text is cut after its last character that is not a blank. For blanks alone
        // the search gives npos, and npos + 1 wraps to 0, which leaves an empty name.
        for (const auto& [contract, count] : chartsLosingTools)
            damage.push_back(L"the chart " + contract.substr(0, contract.find_last_not_of(L' ') + 1) + L": " + std::to_wstring(count) +
                             (count == 1 ? L" drawing tool" : L" drawing tools") + L" could not be read: " +
                             (count == 1 ? L"its element is" : L"their elements are") +
                             L" malformed; the chart's other tools are shown");
        if (lostStrategies > 0)
            damage.push_back(std::to_wstring(lostStrategies) +
                             (lostStrategies == 1 ? L" Autopilot strategy" : L" Autopilot strategies") +
                             L" could not be read: " + (lostStrategies == 1 ? L"its record is" : L"their records are") +
                             L" malformed");
    }
    // `damage` is what the damage message lists. `losses` grows beyond it with shortened notes and
    // items of an older format, everything that a save over the file is to ask about.
    std::vector<std::wstring> losses = damage;
    if (notesShortened > 0) {
        const std::wstring which = notesShortened == 1 ? L"The notes of a chart are"
                                                        : L"The notes of " + std::to_wstring(notesShortened) +
                                                              L" charts are";
        const std::wstring loss = which + L" longer than a chart's notes can be (" +
                                  std::to_wstring(kMaxChartNotesBytes / (1024 * 1024)) +
                                  L" MB): only their first " + std::to_wstring(kMaxChartNotesBytes / (1024 * 1024)) +
                                  L" MB are shown";
        plat::LogLine() << "Book file: " << orva::platform::WideToUtf8(loss);
        plat::ShowMessageBox(loss + L".\n\nBefore the book is saved over this file you will be asked; save the "
                                    L"book under another name to keep the file as it is.",
                             L"Notes Shortened", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
        losses.push_back(loss);
    }
    if (!damage.empty()) {
        for (const std::wstring& d : damage) plat::LogLine() << "Book file damaged: " << orva::platform::WideToUtf8(d);
        plat::ShowMessageBox(L"The book file is damaged:\n\n" + ListLines(damage) +
                                 L"\nThe charts that could be read are open; what the damaged part held is lost. "
                                 L"Before the book is saved over this file you will be asked.",
                             L"Damaged Book File", plat::kMbOk | plat::kMbIconError, plat::PromptOwner::MainWindow);
    }
    if (failed > 0) ShowFailedChartsMessage(failed, blocks, unavailable, discontinued);
    TellDataFileDamage(unavailable);
    // Orders whose market data the data folder lacks are kept, never dropped
    // without a word: the user learns which ones the account cannot value.
    if (const std::vector<std::wstring> withoutData = account_->OrdersWithoutData(); !withoutData.empty()) {
        for (const std::wstring& o : withoutData)
            plat::LogLine() << "Book file: an order has no market data in the data folder: "
                            << orva::platform::WideToUtf8(o);
        plat::ShowMessageBox(L"The market data of these orders of the book is not in the data folder, so the "
                             L"account cannot value them:\n\n" +
                                 ListLines(withoutData) +
                                 L"\nThey stay in the book and are saved with it. Download the data of their "
                                 L"commodities, options included, to value them.",
                             L"Orders Without Market Data", plat::kMbOk | plat::kMbIconWarning,
                             plat::PromptOwner::MainWindow);
    }
    if (olderFormat && (lostTools > 0 || lostStrategies > 0)) {
        std::vector<std::wstring> older;
        if (lostTools > 0)
            older.push_back(std::to_wstring(lostTools) + (lostTools == 1 ? L" drawing tool" : L" drawing tools") +
                            L" of a form that cannot be carried into the current format");
        if (lostStrategies > 0)
            older.push_back(std::to_wstring(lostStrategies) +
                            (lostStrategies == 1 ? L" Autopilot strategy" : L" Autopilot strategies") +
                            L" of a form that cannot be carried into the current format");
        plat::LogLine() << "Book file of version " << version << ": " << lostTools << " drawing tools and "
                        << lostStrategies << " Autopilot strategies not carried";
        plat::ShowMessageBox(L"This book file was written in an older format (version " + std::to_wstring(version) +
                                 L"). It holds:\n\n" + ListLines(older) +
                                 L"\nThese are not shown and the file still holds them. Saving the book over this "
                                 L"file would drop them, so you will be asked first; save the book under another "
                                 L"name to keep the file as it is.",
                             L"Older Book File", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
        losses.insert(losses.end(), older.begin(), older.end());
    }
    // Without losses this is an empty text, which ConfirmSaveOverUncarried takes as nothing to
    // ask.
    uncarried_ = ListLines(losses);

    // Moving the list hands over its nodes, so `candidate` still points at its chart. The cursor
    // is set anew to the end of the list as it now is.
    charts_ = std::move(loaded);
    cursor_ = charts_.end();
    current_ = candidate;
    if (accountFailed) {
        plat::ShowMessageBox(L"An error occurred while loading accounting data.\n\nSome of the accounting data were "
                             L"ignored. Please check the commodities of your orders in the Commodity Chooser.",
                             L"Incomplete File Load", plat::kMbOk | plat::kMbIconError, plat::PromptOwner::MainWindow);
        SetProgressText(L"Error Loading Accounting.");
    }
    AttachAccountChart();
    SetProgressText(L"Done Loading Accounting.");
    if (current_) {
        current_->RequestViewRestore();
        // The bar as the chart came from the book. PositionCurrentBar may move it under the
        // play-end setting, and only then does the account have to be attached a second time.
        const int saved = current_->GetCurrentBar();
        PositionCurrentBar();
        // The account stands on the bar the chart opens on.
        if (current_->GetCurrentBar() != saved) AttachAccountChart();
        // The Autopilot shows the strategy of the chart the book opens on.
        RefreshAutopilot();
    }
    CommonEndOfRead();
    // Must follow the installing of the charts; before that, each contract with orders would look
    // as if it had no chart and would get a second one.
    EnsureChartsForOrders();
    // Physical orders in the account switch hedging on, and SetHedgingEnabled stores that as the
    // setting. A book without them does not switch it off.
    if (!account_->PhysicalOrders().empty() && !hedging_) SetHedgingEnabled(true);
    account_->KeepBookState(kBookVersion);
    return true;
}

// Checks the header of the old binary form and tells how many charts it claims, but builds none,
// so the result is an empty book with a note in `uncarried_`. A valid header gives true even when
// the count is damaged. The modified mark set here is cleared again when OpenBookFile made the
// call.
bool COrvaDoc::ReadLegacyBook(std::string_view bytes) {
    auto invalid = [this] {
        plat::ShowMessageBox(L"The file you are attempting to load\ndoes not appear to be valid.",
                             L"Invalid File Type!", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
        progressText_.clear();
        return false;
    };
    // The version is the single byte at 17, behind the 15-byte header and two more bytes, so 18
    // bytes are the least that can be judged. Versions 0 to 17 pass, except 14.
    if (bytes.size() < 18 || bytes.substr(0, 15) != kLegacyHeader) return invalid();
    const int legacyVersion = static_cast<unsigned char>(bytes[17]);
    if (legacyVersion > 17 || legacyVersion == 14) return invalid();
    SetLegacyFileVersion(legacyVersion);
    std::size_t pos = 18;
    // Below version 7 another 34 bytes come before the count, which puts it at byte 52 instead of
    // 18. The 8 bytes required next cover the count and the four bytes after it.
    if (legacyVersion < 7) pos += 34;
    if (bytes.size() < pos + 8) return invalid();
    std::int32_t count = 0;
    // The count is stored with its lowest byte first, and building it byte by byte does not depend
    // on the machine's order: 2C 01 00 00 gives 300. A top byte of 0x80 or more makes it negative,
    // which is told as damage below.
    for (int i = 0; i < 4; ++i) count |= static_cast<std::int32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    pos += 8;
    // The charts of the old binary form cannot be rebuilt: each counts as failed,
    // and the account that follows them is not read from an unknown offset. A
    // count that the bytes present cannot hold is said to be damage.
    const std::int64_t present = static_cast<std::int64_t>(bytes.size() - pos);
    // A chart takes at least one byte, so a count above the number of bytes left cannot be true.
    if (count < 0 || count > present) {
        const std::wstring found = L"it claims " + std::to_wstring(count) + L" charts, but only " +
                                   std::to_wstring(present) + L" bytes follow its header";
        plat::LogLine() << "Old binary book file damaged: " << orva::platform::WideToUtf8(found);
        plat::ShowMessageBox(L"The book file is damaged: " + found +
                                 L".\n\nNo chart and no accounting data can be read from it.",
                             L"Damaged Book File", plat::kMbOk | plat::kMbIconError, plat::PromptOwner::MainWindow);
        uncarried_ = ListLines({found});
    } else {
        if (count > 0) {
            const std::string text = std::to_string(count) + " of the " + std::to_string(count) +
                                     " charts contained in the file reference contracts which are unavailable.\n"
                                     "Because of this error, accounting data will be discarded for this file.";
            plat::ShowMessageBox(Widen(text), L"Incomplete File Load", plat::kMbOk | plat::kMbIconError,
                                 plat::PromptOwner::MainWindow);
        }
        uncarried_ = ListLines({L"it is a book of the old binary form (version " + std::to_wstring(legacyVersion) +
                                L", " + std::to_wstring(count) + L" charts), whose charts and account cannot be read"});
    }
    SetModifiedFlag(true);
    CommonEndOfRead();
    return true;
}

void COrvaDoc::CommonEndOfRead() {
    // The request is taken from the frame once for each book that was read; when there is one,
    // Last_Book is stored as 1.
    if (frame_ && frame_->TakeLastBookResetRequest()) {
        const std::uint8_t on = 1;
        orva::settings::SetProgVal(setting::Last_Book, &on, 1);
    }
    // The order of the file gives way to the sort settings here. Only charts that compare equal
    // keep the order in which they were read.
    SortCharts();
    if (ReadInt32Setting(setting::PLAY_END_TWO) == 2) UpdateAllViews(hint::kPositionLastBar);
    SetProgressText(L"");
}

namespace {

/// Reads a whole book file into `bytes` (one copy of the file in memory).
/// False with the reason in `why` when it cannot be read.
bool ReadBookBytes(const fs::path& path, std::string& bytes, std::string& why) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The size is tested before memory is taken for it, so an oversized file is refused with its
    // size and is not loaded first.
    if (size > kMaxBookBytes) {
        why = "The file is " + std::to_string(size) + " bytes long, larger than a book file can be (" +
              std::to_string(kMaxBookBytes >> 20) + " MB)";
        return false;
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        why = "There is not enough memory to read its " + std::to_string(size) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // Set to 0 just before the read, so a value left by some earlier call cannot be given as the
    // reason.
    errno = 0;
    // A file that shrank after its size was taken reads short and fails here; the caller gets an
    // empty buffer and no partial book.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(size)) ||
        in.gcount() != static_cast<std::streamsize>(size)) {
        why = errno != 0 ? std::error_code(errno, std::generic_category()).message() : "The file could not be read";
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace

bool COrvaDoc::OpenBookFile(const fs::path& path) {
    std::string bytes;
    // Why the file cannot be read, as the user is told it.
    std::string why;
    // A file that cannot be read leaves the open book as it was, because ReadBookText, which
    // unloads it, is not reached.
    if (!ReadBookBytes(path, bytes, why)) {
        plat::LogLine() << "Cannot open book file " << path.string() << ": " << why;
        plat::ShowMessageBox(L"Failed to open document.\n\n" + Widen(path.string()) + L"\n\n" + Widen(why) + L".",
                             OrvaDocTemplate::WindowTitle(), plat::kMbOk | plat::kMbIconError,
                             plat::PromptOwner::MainWindow);
        return false;
    }
    const bool ok = ReadBookText(bytes);
    // Cleared after the read, since steps of the read set it themselves. The title is set after
    // that, so it shows the file name without the mark.
    SetModifiedFlag(false);
    if (ok) {
        path_ = path;
        SetTitle(path.filename().wstring());
        // What a save that was cut short left beside the book (the program's
        // own "<book>.tmp<digits>", held by no writer) goes now, not only at
        // the next save.
        if (const int removed = plat::RemoveStaleTemporaries(path); removed > 0)
            plat::LogLine() << "Removed " << removed << " temporary file(s) an interrupted save left beside "
                            << path.string();
    }
    return ok;
}

// Opens an autosave as an untitled, modified book. With no path the next save asks for a name and
// does not write over the autosave. A file that could not be read is left in place.
bool COrvaDoc::OpenRecoveredAutosave(const fs::path& file) {
    std::string bytes;
    std::string why;
    if (!ReadBookBytes(file, bytes, why)) {
        plat::LogLine() << "Cannot read the auto recovery file " << file.string() << ": " << why;
        plat::ShowMessageBox(L"The auto recovery file could not be read: " + Widen(why) +
                                 L".\n\nIt has been kept and will be offered again at the next start.",
                             L"Auto Recover", plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
        return false;
    }
    const bool ok = ReadBookText(bytes);
    path_.clear();
    SetTitle(kUntitledBook);
    SetModifiedFlag(ok);
    // Has to follow ReadBookText, whose unloading clears it. SaveTo deletes the file once the book
    // has been saved under a name of its own.
    if (ok) recoveredAutosave_ = file;
    return ok;
}

bool COrvaDoc::SaveBookFile(const fs::path& path) { return SaveTo(path, true); }

// With `adoptPath` the book moves to the new file; without it the file is a copy, and path, title,
// losses and the recovered autosave stay. In both cases a successful write clears the modified
// mark, deletes this slot's autosave and stores the path as the last book. A failed write changes
// none of these.
bool COrvaDoc::SaveTo(const fs::path& path, bool adoptPath) {
    StopPlayback();
    std::string error;
    // The file keeps its permissions, a link is written through to its book,
    // and a read-only book is not replaced.
    if (!plat::WriteFileAtomically(path, WriteBookText(), plat::AtomicWriteOptions{}, &error)) {
        plat::LogLine() << "Failed to save book file " << path.string() << ": " << error;
        const std::wstring text = plat::IsReadOnlyFile(path)
                                      ? ReadOnlyBookText(path) + L"\n\nSave the book under another name with Save As."
                                      : Widen("Failed to save document.\n\n" + error);
        plat::ShowMessageBox(text, OrvaDocTemplate::WindowTitle(), plat::kMbOk | plat::kMbIconError,
                             plat::PromptOwner::MainWindow);
        return false;
    }
    account_->KeepWrittenBook();
    SetModifiedFlag(false);
    if (adoptPath) {
        path_ = path;
        SetTitle(path.filename().wstring());
        // The book now matches the file it lives in, so later saves have nothing left to ask
        // about.
        uncarried_.clear();
        if (!recoveredAutosave_.empty()) {
            // The recovered book is saved: its auto recovery file has done its work.
            std::error_code ec;
            fs::remove(recoveredAutosave_, ec);
            recoveredAutosave_.clear();
        }
    }
    DeleteAutosave(autosaveSlot_, autosaveFolder_);
    orva::settings::SetProgValString(setting::Path_Last_Book, path.wstring());
    return true;
}

// Asks only when the book was read with losses and `target` is the very file it came from; under
// another name that file stays as it is. Yes leaves `target` alone, No empties it so that DoSave
// asks for a name, and any other answer gives false and stops the save. The second button, No, is
// the default.
bool COrvaDoc::ConfirmSaveOverUncarried(fs::path& target) {
    if (uncarried_.empty() || target.empty() || path_.empty() || !SameFile(target, path_)) return true;
    const int answer = plat::ShowMessageBox(
        L"\"" + title_ + L"\" was opened with losses:\n\n" + uncarried_ +
            L"\nSaving replaces the file, and what could not be read from it is lost for good.\n\n"
            L"Replace the file? Yes replaces it; No saves the book under another name.",
        DocTemplateLine(0), plat::kMbYesNoCancel | plat::kMbIconWarning | plat::kMbDefButton2,
        plat::PromptOwner::MainWindow);
    if (answer == plat::kIdYes) return true;
    if (answer != plat::kIdNo) return false;
    target.clear();
    return true;
}

// Empties the book for a new or another one. Views are told only at the end, and paths and titles
// are left to the callers.
bool COrvaDoc::UnloadAll(bool withDeposit) {
    StopPlayback();
    pendingTool_.reset();
    activeToolKind_ = 0;
    current_ = nullptr;
    // The charts are taken out and `current_` is already null before the first one is destroyed.
    // The progress texts let messages run in between, and a paint then must not find a chart that
    // is going away.
    ChartList detached = std::move(charts_);
    // A list that was moved from is only promised to be in some valid state, so it is emptied
    // outright before its end is taken for the cursor.
    charts_.clear();
    cursor_ = charts_.end();
    for (auto& c : detached) {
        SetProgressText(L"Unloading Chart: " + c->GetContractText());
        c.reset();
    }
    SetProgressText(L"Unloading Accounting");
    // A new book's account opens with its deposit; before a book is read it is empty.
    account_->Clear(withDeposit);
    uncarried_.clear();
    recoveredAutosave_.clear();
    SetProgressText(L"");
    playbackMotion_ = 5;
    if (frame_) frame_->SendRefreshAutopilot();
    UpdateAllViews(hint::kBookUnloaded);
    return true;
}

// With the path empty, the first save of the new book asks for a name.
bool COrvaDoc::OnNewDocument() {
    const bool result = UnloadAll(true);
    path_.clear();
    SetTitle(kUntitledBook);
    SetModifiedFlag(false);
    return result;
}

void COrvaDoc::OnCloseDocument() { DeleteAutosave(autosaveSlot_, autosaveFolder_); }

// False means that the book has to stay open, because the user cancelled or the save did not
// happen. The autosave goes in the other cases, also when the changes were turned down, so that
// they are not offered for recovery later.
bool COrvaDoc::SaveModified() {
    if (modified_) {
        const int answer = plat::ShowMessageBox(L"Save changes to " + title_ + L"?", DocTemplateLine(0),
                                                plat::kMbSaveCloseCancel | plat::kMbIconWarning,
                                                plat::PromptOwner::MainWindow);
        if (answer == plat::kIdYes) {
            if (!DoSave(path_, true)) return false;
        } else if (answer != plat::kIdNo) {
            return false;
        }
    }
    DeleteAutosave(autosaveSlot_, autosaveFolder_);
    return true;
}

// `replace` saves the book and adopts the file; without it a copy is written and the checks of the
// target are skipped. An empty target leads to the save prompt, and that is also how the No answer
// and a read-only file go on. Without a frame there is nobody to ask, and the save fails.
bool COrvaDoc::DoSave(const fs::path& path, bool replace) {
    fs::path target = path;
    if (replace && !target.empty()) {
        if (!ConfirmSaveOverUncarried(target)) return false;
        if (!target.empty() && plat::IsReadOnlyFile(target)) {
            plat::ShowMessageBox(ReadOnlyBookText(target) + L"\n\nChoose another name for the book.", DocTemplateLine(0),
                                 plat::kMbOk | plat::kMbIconWarning, plat::PromptOwner::MainWindow);
            target.clear();
        }
    }
    if (target.empty()) {
        if (!frame_) return false;
        // A book still under its new-book title offers no name of its own.
        const std::wstring proposed = title_ == DocTemplateLine(1) ? std::wstring() : title_;
        std::wstring name = path_.wstring();
        // Only a book without a path takes its proposal from the title, cut before the first colon
        // or slash, which would not do in a file name: "Corn: March" proposes "Corn". A title
        // without such a character is used whole.
        if (replace && name.empty()) name = proposed.substr(0, proposed.find_first_of(L":/\\"));
        const std::optional<fs::path> chosen = frame_->PromptSavePath(name, replace);
        if (!chosen || chosen->empty()) return false;
        target = *chosen;
    }
    // A failed save has already left the file that was there untouched, so
    // nothing is deleted here.
    if (!SaveTo(target, replace)) return false;
    // Only the file that the book now lives in goes to the recent files; a copy does not.
    if (replace && frame_) frame_->AddRecentFile(target);
    return true;
}

// Collects the symbol ids that the chart blocks name, then selects and downloads those that the
// database knows and the user has not selected. It works on the text alone, because the charts are
// built later from the data it brings. Blocks that lack a type or contract are passed over.
void COrvaDoc::CheckBookCommodities(std::string_view bookText) {
    if (!symbols_) return;
    std::set<std::int32_t> named;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = bookText.find(kChartStart, pos);
        if (start == std::string_view::npos) break;
        const std::size_t end = bookText.find(kChartEnd, start + kChartStart.size());
        if (end == std::string_view::npos) break;
        pos = end + kChartEnd.size();
        // The type and the contract open the chart's block: they are read
        // from its head, the whole block (notes of hundreds of megabytes)
        // copied only when the head does not hold them. Found in the head,
        // both are what the whole block gives.
        const std::string_view whole = bookText.substr(start, end - start);
        std::string type, contract;
        // At most two passes: one over the block's first 64 KB and, when a tag was not found
        // there, one over the whole block. A block that fits in the head gets one pass.
        for (std::size_t length = std::min<std::size_t>(whole.size(), kChartHeadBytes);; length = whole.size()) {
            const std::string block(whole.substr(0, length));
            int cursor = 0;
            type = orva::settings::ExtractTagValue(block, "<TYPE>", cursor);
            contract = type == orva::settings::kTagError ? type : orva::settings::ExtractTagValue(block, "<CONTRACT>", cursor);
            if (contract != orva::settings::kTagError || length == whole.size()) break;
        }
        if (type == orva::settings::kTagError || contract == orva::settings::kTagError) continue;
        std::vector<std::string> tokens;
        // There is at least one token even for an empty contract, so tokens[0] can be read without
        // a test. Two blanks in a row give an empty token.
        for (std::size_t from = 0;;) {
            const std::size_t space = contract.find(' ', from);
            tokens.push_back(contract.substr(from, space == std::string::npos ? std::string::npos : space - from));
            if (space == std::string::npos) break;
            from = space + 1;
        }
        const int chartType = ParseDecimal(type);
        if (chartType >= orva::chart::chart_type::kContractDaily && chartType <= orva::chart::chart_type::kLongTermMonthly) named.insert(ParseDecimal(tokens[0]));
        // A spread names two contracts on one line, with their symbol ids as first and fifth
        // tokens: "7 a b c 9" adds 7 and 9. A shorter line adds only the first.
        if (chartType == orva::chart::chart_type::kSpread) {
            named.insert(ParseDecimal(tokens[0]));
            if (tokens.size() > 4) named.insert(ParseDecimal(tokens[4]));
        }
    }
    const std::set<std::int32_t> selected = symbols_->GetActiveSet();
    std::set<std::int32_t> missing;
    for (std::int32_t id : named) {
        if (selected.count(id)) continue;
        // not a symbol of the database: nothing to select
        if (const orva::marketdata::VSymbol* symbol = symbols_->FindSymbol(id)) missing.insert(symbol->GetId());
    }
    if (missing.empty()) return;
    plat::ShowMessageBox(L"This book file has commodities that aren't selected in the Commodity Chooser.\n\n"
                         L"Selecting these commodities and downloading the needed data now...",
                         L"Book Has Unselected Commodities", plat::kMbOk | plat::kMbIconError,
                         plat::PromptOwner::MainWindow);
    if (frame_) frame_->DownloadHistory(missing);
    // The new choice is the union of the missing symbols and the user's own, so nothing that was
    // selected is dropped.
    std::set<std::int32_t> active = missing;
    active.insert(selected.begin(), selected.end());
    symbols_->SetActiveSet(active);
    if (!symbols_->SaveSymbolLists()) plat::LogLine() << "Book file: the symbol lists could not be saved";
}

// --- Autosave ---------------------------------------------------------------------------

fs::path COrvaDoc::AutosavePath(int slot, const fs::path& folder) {
    return folder / ("Autosave" + std::to_string(slot) + ".sav");
}

fs::path COrvaDoc::DefaultAutosaveFolder() {
    // The temporary folder comes first and the local data folder stands in for it. Both may be
    // empty, so callers test the result.
    fs::path folder = orva::settings::GetAppDataDir(orva::settings::kTempFolder);
    if (folder.empty()) folder = orva::settings::GetAppDataDir(orva::settings::kLocalDataFolder);
    return folder;
}

// Writes a copy for recovery and leaves the modified mark alone, since an autosave does not count
// as a save. False also covers the plain case of an unchanged book.
bool COrvaDoc::WriteAutosave(int slot, const fs::path& folder) {
    // Slot 0 means no slot was claimed: its file would be shared by every
    // instance without one, so nothing is written.
    if (!modified_ || slot < 1 || slot > kLastSlot) return false;
    const fs::path dir = folder.empty() ? DefaultAutosaveFolder() : folder;
    std::string error;
    if (dir.empty() || !plat::EnsurePrivateFolder(dir, &error)) {
        plat::LogLine() << "Autosave skipped: no private folder " << error;
        return false;
    }
    // Mode 0600 lets only the file's owner read it, like the private folder around it, because the
    // text holds the user's account.
    if (!plat::WriteFileAtomically(AutosavePath(slot, dir), WriteBookText(), &error, 0600)) {
        plat::LogLine() << "Autosave failed: " << error;
        return false;
    }
    return true;
}

bool COrvaDoc::OnAutosaveTimer() {
    // During a download the charts may have let go of their data, so no autosave is written until
    // it is over.
    if (downloading_) return false;
    return WriteAutosave(autosaveSlot_, autosaveFolder_);
}

// Failures are ignored on purpose, since most often there is simply no file to remove. The range
// test matches WriteAutosave's, so slot 0 touches nothing.
void COrvaDoc::DeleteAutosave(int slot, const fs::path& folder) {
    if (slot < 1 || slot > kLastSlot) return;
    const fs::path dir = folder.empty() ? DefaultAutosaveFolder() : folder;
    if (dir.empty()) return;
    std::error_code ec;
    fs::remove(AutosavePath(slot, dir), ec);
}

// --- Indicator commands -------------------------------------------------------------

namespace {
/// Studies whose toggle also sends hint::kStudyToggled.
bool SendsStudyToggled(int study) {
    const DocCommand* toggle = FindStudyToggle(study);
    return toggle && toggle->studyToggledHint;
}

/// A command's state on the chart; an indicator or overlay that does not
/// apply to the chart is switched off on it.
CommandState UpdateCommand(BookChart& chart, const DocCommand& command) {
    const bool applies = ChartMeetsLimit(chart, command.limit);
    switch (command.kind) {
        case CommandKind::StudyToggle:
        case CommandKind::SecondVolume:
            if (!applies) chart.SetStudyShown(command.target, false);
            return {applies, applies && chart.IsStudyShown(command.target)};
        case CommandKind::OverlayToggle:
            if (!applies) chart.SetOverlayShown(command.target, false);
            return {applies, applies && chart.IsOverlayShown(command.target)};
        case CommandKind::ViewAll: return {true, chart.GetShowAll()};
        case CommandKind::ViewOne: return {true, !chart.GetShowAll()};
        case CommandKind::ShowForce: return {true, chart.GetShowForce()};
        case CommandKind::StrikeCombo:
        case CommandKind::Settings: return {applies, false};
    }
    return {};
}
}  // namespace

bool COrvaDoc::OnIndicatorCommand(int commandId) {
    const DocCommand* command = FindIndicatorCommand(commandId);
    if (!command) return false;
    switch (command->kind) {
        case CommandKind::StudyToggle: ToggleIndicator(command->target); return true;
        case CommandKind::ViewAll: SetShowAllIndicators(true); return true;
        case CommandKind::ViewOne: SetShowAllIndicators(false); return true;
        case CommandKind::ShowForce: return true;  // only its check mark follows the chart
        default: return false;                     // the frame's commands
    }
}

bool COrvaDoc::OnOverlayCommand(int commandId) {
    const DocCommand* command = FindOverlayCommand(commandId);
    if (!command || command->kind != CommandKind::OverlayToggle) return false;
    // The chart's flag is not changed here; the choice is only handed to the frame.
    if (frame_) frame_->SelectOverlay(command->target);
    return true;
}

CommandState COrvaDoc::OnUpdateIndicatorCommand(int commandId) {
    const DocCommand* command = FindIndicatorCommand(commandId);
    if (!command || !current_) return {};
    return UpdateCommand(*current_, *command);
}

CommandState COrvaDoc::OnUpdateOverlayCommand(int commandId) {
    const DocCommand* command = FindOverlayCommand(commandId);
    if (!command || !current_) return {};
    return UpdateCommand(*current_, *command);
}

void COrvaDoc::ToggleIndicator(int study) {
    if (!current_ || study < 0 || study >= 40) return;
    const bool shown = !current_->IsStudyShown(study);
    // The two option studies are prepared only on the way in and before their flag is set, so a
    // view does not meet them shown but not ready.
    if (shown && study == 15) current_->PrepareOSV();
    if (shown && study == 26) current_->PrepareSTRK();
    current_->SetStudyShown(study, shown);
    // A study switched on becomes the selected one. Switching one off selects the next one shown,
    // or -1 when it was the last.
    current_->SetSelectedStudy(shown ? study : current_->NextShownStudy(study));
    // The hint below passes the address of this member, so it has to be brought up to date first.
    selectedStudy_ = current_->GetSelectedStudy();
    SetModifiedFlag(true);
    UpdateAllViews(hint::kStudyPage, &selectedStudy_);
    UpdateAllViews(hint::kChartDisplay);
    if (SendsStudyToggled(study)) UpdateAllViews(hint::kStudyToggled);
}

void COrvaDoc::SetShowAllIndicators(bool all) {
    if (!current_) return;
    current_->SetShowAll(all);
    SetModifiedFlag(true);
    UpdateAllViews(hint::kChartDisplay);
}

// --- Option strike selection --------------------------------------------------------

int COrvaDoc::FillStrikeCombo() {
    if (!frame_) return 0;
    // Maps a position in the strike box to its option; the two handlers below look the box's
    // selection up here. It is emptied before the chart is asked, so strikes of an earlier chart
    // do not linger, also when there is no current chart.
    strikeChoices_.clear();
    std::vector<OptionStrikeChoice> strikes;
    if (current_) strikes = current_->GetOptionStrikes();
    std::vector<std::wstring> entries;
    entries.reserve(strikes.size());
    for (const auto& s : strikes) entries.push_back(current_->FormatPrice(s.strike) + L" " + wchar_t(s.letter));
    const int taken = frame_->FillStrikeCombo(entries);
    if (taken < 0) return 0;
    for (int i = 0; i < taken && i < static_cast<int>(strikes.size()); ++i) strikeChoices_[i] = strikes[static_cast<std::size_t>(i)];
    if (taken < static_cast<int>(entries.size())) {
        frame_->FillStrikeCombo({});  // a refused entry empties the box
        return 0;
    }
    return taken;
}

void COrvaDoc::OnStrikeComboChange() {
    OnOptionStrikeChanged();
    SyncOptionsTabStrike();
}

void COrvaDoc::SyncOptionsTabStrike() {
    if (!frame_ || !current_) return;
    const auto choice = strikeChoices_.find(frame_->GetStrikeComboSelection());
    if (choice == strikeChoices_.end()) return;
    const auto list = frame_->GetOptionsStrikeList();
    if (!list) return;
    // The list holds the call and the put of one strike next to each other.
    const std::wstring strike = current_->FormatPrice(choice->second.strike);
    const auto entry = std::find_if(list->begin(), list->end(),
                                    [&strike](const std::wstring& e) { return e.compare(0, strike.size(), strike) == 0; });
    if (entry == list->end()) return;
    std::size_t index = static_cast<std::size_t>(entry - list->begin());
    // The search stops at the first entry that opens with the strike's text, whichever letter it
    // has. Looking for a put of strike 50 in "50 C", "50 P" stops at "50 C"; that has no 'P', so
    // the index moves on to the entry after it.
    if (entry->find(static_cast<wchar_t>(choice->second.letter)) == std::wstring::npos) ++index;
    if (index >= list->size()) return;
    frame_->SelectOptionsStrike(static_cast<int>(index));
}

void COrvaDoc::OnOptionStrikeChanged() {
    if (!frame_ || !current_) return;
    const auto it = strikeChoices_.find(frame_->GetStrikeComboSelection());
    // A selection without an entry in the map, such as no selection at all, changes nothing and
    // does not mark the book.
    if (it == strikeChoices_.end()) return;
    current_->SetOsvStrike(it->second);
    SetModifiedFlag(true);
    UpdateAllViews(hint::kChartDisplay);
}

// --- Questions and hedging ------------------------------------------------------------

int COrvaDoc::AskUser(int index) {
    // Indexes outside 0 to 254 are asked each time and not stored. For the others a stored byte of
    // 0 means that the question is silenced, and it gives 1 without asking. Otherwise the result
    // is the dialog's 1 or 2, and 0 for anything else or when there is no frame.
    const bool stored = index >= 0 && index < kAnswerCount;
    std::array<std::uint8_t, kAnswerCount> answers{};
    if (stored) {
        orva::settings::GetProgVal(setting::USERS_ANSWERS, answers.data(), kAnswerCount);
        if (answers[static_cast<std::size_t>(index)] == 0) return 1;
    }
    bool dontAskAgain = false;
    const int answer = frame_ ? frame_->RunQuestion(QuestionCaption(index), QuestionText(index), index == 5, dontAskAgain)
                              : 0;
    if (answer != 1 && answer != 2) return 0;
    if (stored) {
        // All bytes were read above and are written back together, so only this question's byte
        // changes. A dialog left without an answer has returned before this and stores nothing.
        answers[static_cast<std::size_t>(index)] = dontAskAgain ? 0 : 1;
        orva::settings::SetProgVal(setting::USERS_ANSWERS, answers.data(), kAnswerCount);
    }
    return answer;
}

// The setting is stored and the symbol database told before the strike box and the views are
// refreshed, so that they are filled from the new state.
void COrvaDoc::SetHedgingEnabled(bool on) {
    hedging_ = on;
    const std::uint8_t value = on ? 1 : 0;
    orva::settings::SetProgVal(setting::IS_HEDGING_ENABLED, &value, 1);
    if (on && frame_) frame_->SetHideFilledOrders(ReadInt32Setting(setting::HIDE_FILLED_ORDERS));
    if (symbols_) symbols_->SetHedgingEnabled(on);
    if (frame_) frame_->ShowPhysicalCommodityButtons(on);
    if (current_) FillStrikeCombo();
    UpdateAllViews(hint::kRedraw);
    UpdateAllViews(hint::kChartDisplay);
}

std::uint32_t COrvaDoc::GetTextColour(int settingId) {
    if (settingId != setting::COLOR_NEGNUM && settingId != setting::COLOR_POSNUM && settingId != setting::COLOR_TEXTNORM)
        return 0;
    // These settings are stored as 16-byte pens; the number colour is the pen's colour.
    orva::platform::StoredPen pen{};
    orva::settings::GetProgVal(settingId, pen.data(), static_cast<int>(pen.size()));
    return orva::platform::LoadPen(pen.data()).color;
}

// --- How-to window -------------------------------------------------------------------

void COrvaDoc::ShowHowToVideo() {
    // The window is made on the first call and kept for later ones. Those bring back a hidden or
    // minimised window and leave an open one as it is.
    if (!howTo_) {
        if (!frame_) return;  // no main window to own it
        howTo_ = frame_->CreateHowToWindow();
        if (!howTo_) {
            plat::ShowMessageBox(L"Unable to create howto video dialog", DocTemplateLine(0), plat::kMbOk,
                                 plat::PromptOwner::MainWindow);
            return;
        }
    }
    if (howTo_->IsHidden())
        howTo_->Show();
    else if (howTo_->IsMinimised())
        howTo_->Restore();
}

void COrvaDoc::OnFrameActivated() {
    // Runs once: the first activation clears the flag whether or not the setting lets the window
    // appear.
    if (!showHowToOnActivation_) return;
    if (ReadByteSetting(setting::VIDEO_SHOW) != 0) ShowHowToVideo();
    showHowToOnActivation_ = false;
}

// --- Release and reload, progress -----------------------------------------------------

void COrvaDoc::SetProgressText(std::wstring text) {
    // Letting messages run gets the text painted during long work, but it also lets other handlers
    // in. A caller has to leave the document in a consistent state before each call.
    progressText_ = std::move(text);
    UpdateAllViews(hint::kRedraw);
    plat::PumpMessages();
}

// Lets go of market data while the charts themselves stay in the book. The account goes first and
// the charts after it; ReloadAll binds them again in the opposite order.
void COrvaDoc::UnloadData() {
    SetProgressText(L"Unloading Accounting");
    account_->ReleaseDataSets();
    for (const auto& c : charts_) {
        SetProgressText(L"Unloading Chart: " + c->GetContractText());
        c->ReleaseData();
    }
    SetProgressText(L"");
}

void COrvaDoc::ReloadAll() {
    // Here -1 counts as mode 2, unlike in PositionCurrentBar, where PLAY_TO_END decides. With the
    // last-bar mode each chart moves to its newest bar after the reload; otherwise it stays on the
    // bar that ReloadData kept.
    int two = ReadInt32Setting(setting::PLAY_END_TWO);
    if (two == -1) two = 2;
    const bool toLast = two == 2;
    for (const auto& c : charts_) {
        SetProgressText(L"Reloading Chart: " + c->GetContractText());
        c->ReloadData();
        if (toLast) c->SetCurrentBar(std::max(0, c->GetBarCount() - 1));
    }
    SetProgressText(L"Reloading Accounting");
    account_->ReattachDataSets();
    if (toLast) UpdateAllViews(hint::kShowCurrentBar);
    SetProgressText(L"");
    // Comes last, when both the chart and the account have their data again.
    if (current_) CheckAccountMarginCall();
}

}  // namespace orva::document
