/*
 * Stands in for real charts so that the document's code can be run on plain text. The factory
 * wraps a block's text in a fake chart, whose constructor takes the contract, type, validity and
 * tools out of that text once; later calls only set or read plain fields. Calls from the document
 * leave their trace in public counters and lists, and tests set other public fields to choose the
 * answers. Writing a block gives back the text that was read, so changes made through the setters
 * do not show in it.
 */
#pragma once
// Small charts for the document's tests: a chart is its block text. Its
// contract is the "<CONTRACT>" value ("symbolId code"), its type the "<TYPE>"
// value, and a block with "<BROKEN />" cannot be built. Its drawing tools are
// the values of its "<FAKE_TOOL>" elements; each "<LOST_TOOL />" and
// "<LOST_STRATEGY />" counts one item that reading could not carry. A block
// without a "<CONTRACT>" element is not usable.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/BookChart.h"
#include "settings/TaggedText.h"
#include "platform/Utf8.h"

namespace orva::document::test {

// Method answers come from fields with a plain starting value, so a test only sets what it cares
// about. Nothing here loads market data or draws.
class FakeBookChart : public BookChart {
public:
    // The type is converted with std::stoi, so a type or symbol id that is not a number throws
    // instead of giving an invalid chart.
    FakeBookChart(std::string blockText, int version) : text_(std::move(blockText)), version_(version) {
        int cursor = 0;
        std::string contract = orva::settings::ExtractTagValue(text_, "<CONTRACT>", cursor);
        // The first space parts the symbol id from the code: "42 ABC" gives id 42 and name "ABC".
        // Without a space, which includes a missing element, the key and name stay at their
        // defaults and the chart ends up invalid.
        const auto space = contract.find(' ');
        if (space != std::string::npos) {
            name_ = contract.substr(space + 1);
            key_ = orva::marketdata::ContractKey(std::stoi(contract.substr(0, space)), name_);
        }
        // Block() writes the type ahead of the contract, so the search has to start again from the
        // top; going on from behind the contract would miss it and fall back to type 1.
        cursor = 0;
        const std::string type = orva::settings::ExtractTagValue(text_, "<TYPE>", cursor);
        type_ = type == orva::settings::kTagError ? 1 : std::stoi(type);
        valid_ = text_.find("<BROKEN />") == std::string::npos && space != std::string::npos;
        // The position is kept between rounds, so each search goes on behind the tool just found
        // and the loop ends at the first miss. Tools keep the order of the text.
        for (int at = 0;;) {
            const std::string tool = orva::settings::ExtractTagValue(text_, "<FAKE_TOOL>", at);
            if (tool == orva::settings::kTagError) break;
            tools_.push_back(tool);
        }
        lostTools_ = Count("<LOST_TOOL />");
        lostStrategies_ = Count("<LOST_STRATEGY />");
    }
    // Looks only for the element, not its form: a contract value without a space is usable here,
    // yet the chart built from it is not valid.
    static bool Usable(const std::string& blockText) {
        int cursor = 0;
        return orva::settings::ExtractTagValue(blockText, "<CONTRACT>", cursor) != orva::settings::kTagError;
    }
    /// The block text of a chart of that contract; `extra` goes inside the block.
    static std::string Block(int symbolId, const std::string& code, int type = 1, const std::string& extra = "") {
        return "<CHART>\r\n<TYPE>" + std::to_string(type) + "</TYPE>\r\n<CONTRACT>" + std::to_string(symbolId) +
               " " + code + "</CONTRACT>\r\n" + extra + "</AP>\r\n</CHART>\r\n";
    }

    bool IsValid() const override { return valid_; }
    // There is no real chart behind the fake, so code under test has to cope with null here.
    orva::chart::OrvaChart* GetOrvaChart() override { return nullptr; }
    const orva::marketdata::ContractKey& GetContractKey() const override { return key_; }
    std::wstring GetContractText() const override { return orva::platform::Utf8ToWide(name_); }
    int GetChartType() const override { return type_; }
    // Puts the closing tag back, so the text must be held without it; text taken whole from
    // Block() would end with two. Setting failWrite_ makes the write fail with the error text
    // instead.
    std::string WriteBlock(int) const override { return failWrite_ ? "<ERROR>" : text_ + "</CHART>\r\n"; }
    void SetLoadedFromBook() override { loadedFromBook_ = true; }
    void RequestViewRestore() override { ++viewRestores_; }
    void ReleaseData() override { released_ = true; }
    void ReloadData() override { released_ = false; }
    int GetBarCount() const override { return barCount_; }
    int GetCurrentBar() const override { return bar_; }
    void SetCurrentBar(int bar) override { bar_ = bar; }
    std::wstring GetSymbolRawNameText() const override { return GetContractText(); }
    std::wstring GetGroupText() const override { return L""; }
    std::wstring GetExchangeText() const override { return L""; }
    // Orders by chart type alone: type 1 against type 3 gives -2, and two charts of one type
    // compare as equal whatever their contracts.
    int CompareTo(const BookChart& other) const override {
        return type_ - other.GetChartType();
    }

    // Study numbers outside 0 to 39 read as not shown and are ignored when set, so the array is
    // not indexed out of bounds.
    bool IsStudyShown(int study) const override {
        return study >= 0 && study < 40 && shown_[static_cast<std::size_t>(study)];
    }
    void SetStudyShown(int study, bool shown) override {
        if (study >= 0 && study < 40) shown_[static_cast<std::size_t>(study)] = shown;
    }
    int GetSelectedStudy() const override { return selected_; }
    void SetSelectedStudy(int study) override { selected_ = study; }
    // Looks upward from the study after the given one, then wraps to 0 and stops short of the
    // given one. With 3 and 7 shown, 7 leads to 3; with only 7 shown, 7 leads to -1. Passing -1
    // finds the first shown study.
    int NextShownStudy(int study) const override {
        for (int i = study + 1; i < 40; ++i)
            if (IsStudyShown(i)) return i;
        for (int i = 0; i < std::min(study, 40); ++i)
            if (IsStudyShown(i)) return i;
        return -1;
    }
    bool GetShowAll() const override { return showAll_; }
    void SetShowAll(bool all) override { showAll_ = all; }
    // Both preparations share one counter, so a test sees how many ran but not which.
    void PrepareOSV() override { ++prepared_; }
    void PrepareSTRK() override { ++prepared_; }

    std::vector<OptionStrikeChoice> GetOptionStrikes() const override { return strikes_; }
    // Cuts the fraction off, so 12.75 becomes "12"; strikes that differ only behind the point get
    // the same text.
    std::wstring FormatPrice(double price) const override { return std::to_wstring(static_cast<int>(price)); }
    void SetOsvStrike(const OptionStrikeChoice& choice) override { osv_ = choice; }
    std::vector<OptionStrikeChoice> strikes_;
    OptionStrikeChoice osv_{};

    int GetInstanceId() const override { return instanceId_; }
    bool IsOverlayShown(int code) const override { return overlays_.count(code) != 0; }
    void SetOverlayShown(int code, bool shown) override {
        if (shown)
            overlays_.insert(code);
        else
            overlays_.erase(code);
    }
    bool GetShowForce() const override { return showForce_; }
    void DeselectAllTools() override { ++deselected_; }
    void SetDataEdited(unsigned char edited) override { edited_ = edited; }
    bool IsNotYetPainted() const override { return notPainted_; }
    bool MarkAutopilotDirty(bool) override {
        ++autopilotDirty_;
        return true;
    }
    void InvalidateIndicator(int id) override { invalidated_.push_back(id); }
    int UncarriedTools() const override { return lostTools_; }
    int UncarriedStrategies() const override { return lostStrategies_; }
    // The cast is unchecked, so the duplicate must be a FakeBookChart too. Its tools go behind the
    // ones already here, in order, and it is left with none, so no tool is held twice.
    void TakeToolsOf(BookChart& duplicate) override {
        auto& other = static_cast<FakeBookChart&>(duplicate);
        tools_.insert(tools_.end(), other.tools_.begin(), other.tools_.end());
        other.tools_.clear();
    }
    std::vector<std::string> tools_;
    int lostTools_ = 0;
    int lostStrategies_ = 0;
    int autopilotDirty_ = 0;
    std::vector<int> invalidated_;
    int instanceId_ = 0;
    std::set<int> overlays_;
    bool showForce_ = false;
    int deselected_ = 0;
    // Stays -1 until SetDataEdited is called, which tells "never called" from a call with 0.
    int edited_ = -1;
    bool notPainted_ = false;

    const std::string& Text() const { return text_; }
    int Version() const { return version_; }
    bool loadedFromBook_ = false;
    int viewRestores_ = 0;
    bool released_ = false;
    bool failWrite_ = false;
    int barCount_ = 10;
    int bar_ = 3;
    std::array<bool, 40> shown_{};
    int selected_ = -1;
    bool showAll_ = false;
    int prepared_ = 0;

private:
    int Count(const std::string& mark) const {
        int n = 0;
        // Moves on by one character after each hit, which is enough to avoid finding the same mark
        // again.
        for (std::size_t at = text_.find(mark); at != std::string::npos; at = text_.find(mark, at + 1)) ++n;
        return n;
    }
    std::string text_;
    int version_;
    orva::marketdata::ContractKey key_;
    std::string name_;
    int type_ = 1;
    bool valid_ = false;
};

// Records what the document asks for and hands out fake charts.
class FakeChartFactory : public BookChartFactory {
public:
    // Gives a chart even for a broken block; the caller learns of the failure from IsValid, not
    // from null.
    std::unique_ptr<BookChart> FromBlock(const std::string& blockText, int version) override {
        versions.push_back(version);
        return std::make_unique<FakeBookChart>(blockText, version);
    }
    bool IsUsableBlock(const std::string& blockText) const override { return FakeBookChart::Usable(blockText); }
    void BeginBook() override { ++booksBegun; }
    void EndBook() override { ++booksEnded; }
    int booksBegun = 0;
    int booksEnded = 0;
    /// A chart of the contract; a code "$...LD", "$...LW" or "$...LM" gives a
    /// long-term daily, weekly or monthly chart, any other a contract-daily one.
    std::unique_ptr<BookChart> ForContract(const orva::marketdata::ContractKey& key) override {
        // Recorded ahead of the check below, so refused keys show up in the list as well.
        opened.push_back(key);
        if (key.GetSymbolId() <= 0) return nullptr;  // no data for that contract
        const std::string& code = key.GetContractCode();
        int type = 1;
        // The length check keeps the two-letter tail apart from the "$": "$ABLW" has the tail "LW"
        // and gives type 3, while "$LW" is the shortest code that matches.
        if (code.size() >= 3 && code[0] == '$') {
            const std::string tail = code.substr(code.size() - 2);
            type = tail == "LD" ? 2 : tail == "LW" ? 3 : tail == "LM" ? 4 : 1;
        }
        std::string block = FakeBookChart::Block(key.GetSymbolId(), code, type);
        // Cuts off the closing tag that Block() added, because WriteBlock appends it again.
        block.resize(block.size() - std::string("</CHART>\r\n").size());
        auto chart = std::make_unique<FakeBookChart>(block, 22);
        chart->notPainted_ = newChartsNotPainted;
        return chart;
    }
    void DescribeFailedChart(const BookChart& chart, const std::string&, std::set<std::string>& unavailable,
                             std::set<std::string>&) override {
        // Failed charts are named by contract text and all go to the unavailable set; the
        // discontinued set is left alone.
        unavailable.insert(orva::platform::WideToUtf8(chart.GetContractText()));
    }
    // Hands the list over and leaves it empty, so a second call reports nothing until a test fills
    // it again.
    std::vector<std::string> TakeUntoldDataDamage() override { return std::exchange(dataDamage, {}); }
    std::vector<std::string> dataDamage;  ///< what the next TakeUntoldDataDamage gives
    std::vector<int> versions;
    std::vector<orva::marketdata::ContractKey> opened;  ///< every key ForContract was asked for
    bool newChartsNotPainted = false;
};

}  // namespace orva::document::test
