#pragma once
// The book's charts as the program holds them: each BookChart is a full
// OrvaChart, built from its block of the book file or for a contract, and
// written back through the chart block writer.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chart/OrvaChart.h"
#include "document/BookChart.h"
#include "document/OrvaChartBlock.h"

namespace orva::document {

/// One chart of a book over the chart object.
class OrvaBookChart final : public BookChart {
public:
    explicit OrvaBookChart(std::unique_ptr<orva::chart::OrvaChart> chart, ChartBlockLosses losses = {});

    /// The chart object the views draw.
    orva::chart::OrvaChart& Chart() { return *chart_; }
    const orva::chart::OrvaChart& Chart() const { return *chart_; }

    orva::chart::OrvaChart* GetOrvaChart() override { return chart_.get(); }
    bool IsValid() const override { return chart_->isValid; }
    const orva::marketdata::ContractKey& GetContractKey() const override { return chart_->GetContractKey(); }
    std::wstring GetContractText() const override { return chart_->GetContractText(); }
    int GetChartType() const override { return chart_->GetChartType(); }
    std::string WriteBlock(int version) const override;

    void SetLoadedFromBook() override { loadedFromBook_ = true; }
    bool IsLoadedFromBook() const { return loadedFromBook_; }
    /// The chart window's next paint restores the stored first bar and scale.
    void RequestViewRestore() override { chart_->restoreScale = true; }

    void ReleaseData() override { chart_->ReleaseData(); }
    void ReloadData() override { chart_->ReloadData(); }
    int GetBarCount() const override { return chart_->GetBarCount(); }
    int GetCurrentBar() const override { return chart_->GetCurrentBar(); }
    void SetCurrentBar(int bar) override { chart_->SetCurrentBar(bar); }

    bool IsStudyShown(int study) const override { return chart_->IsStudyShown(study); }
    void SetStudyShown(int study, bool shown) override { chart_->SetStudyShown(study, shown); }
    int GetSelectedStudy() const override { return chart_->CURRENT_INDICATOR; }
    void SetSelectedStudy(int study) override { chart_->CURRENT_INDICATOR = study; }
    int NextShownStudy(int study) const override { return chart_->NextShownStudy(study); }
    bool GetShowAll() const override { return chart_->settings.SHOW_ALL != 0; }
    void SetShowAll(bool all) override { chart_->settings.SHOW_ALL = all ? 1 : 0; }
    void PrepareOSV() override { chart_->PrepareOSV(); }
    void PrepareSTRK() override { chart_->PrepareSTRK(); }

    std::vector<OptionStrikeChoice> GetOptionStrikes() const override;
    std::wstring FormatPrice(double price) const override { return chart_->FormatPrice(price); }
    void SetOsvStrike(const OptionStrikeChoice& choice) override;

    std::wstring GetSymbolRawNameText() const override { return chart_->GetSymbolRawNameText(); }
    std::wstring GetGroupText() const override { return chart_->GetGroupText(); }
    std::wstring GetExchangeText() const override { return chart_->GetExchangeText(); }
    /// By symbol, contract year, month, then chart type; 0 against a chart of another kind.
    int CompareTo(const BookChart& other) const override;

    int GetInstanceId() const override { return chart_->CHART_INSTANCE_ID; }
    /// Overlays by the id of their default shown setting (an unknown code: not shown, not set).
    bool IsOverlayShown(int overlayCode) const override { return chart_->IsOverlayShown(overlayCode); }
    void SetOverlayShown(int overlayCode, bool shown) override { chart_->SetOverlayShown(overlayCode, shown); }
    bool GetShowForce() const override { return chart_->settings.SHOW_FORCE != 0; }
    void DeselectAllTools() override { chart_->DeselectAllTools(); }
    void SetDataEdited(unsigned char edited) override { dataEdited_ = edited; }
    unsigned char GetDataEdited() const { return dataEdited_; }
    bool IsNotYetPainted() const override { return chart_->newChart; }
    bool MarkAutopilotDirty(bool force) override { return chart_->autopilot.MarkDirty(force); }
    void InvalidateIndicator(int indicatorId) override { chart_->InvalidateIndicator(indicatorId); }
    int UncarriedTools() const override { return losses_.tools; }
    int UncarriedStrategies() const override { return losses_.strategies; }
    void TakeToolsOf(BookChart& duplicate) override;

private:
    std::unique_ptr<orva::chart::OrvaChart> chart_;
    ChartBlockLosses losses_;
    bool loadedFromBook_ = false;
    unsigned char dataEdited_ = 0;
};

/// The chart object behind a chart of the book; null for a chart of another kind.
orva::chart::OrvaChart* ChartObjectOf(BookChart* chart);
const orva::chart::OrvaChart* ChartObjectOf(const BookChart* chart);

/// Builds the book's charts from their blocks and for contracts, over the
/// process-wide symbol database.
class OrvaBookChartFactory final : public BookChartFactory {
public:
    /// `toolFactory` creates the drawing tools that blocks name; without one,
    /// the book's factory (BookToolFactory): the tool classes, and the text
    /// of kinds without a class kept as it was read.
    explicit OrvaBookChartFactory(ChartToolFactory toolFactory = {});

    /// Charts built between BeginBook and EndBook start from the user's
    /// defaults read once, by the first of them.
    void BeginBook() override;
    void EndBook() override;
    std::unique_ptr<BookChart> FromBlock(const std::string& blockText, int version) override;
    bool IsUsableBlock(const std::string& blockText) const override { return HasUsableChartHead(blockText); }
    std::unique_ptr<BookChart> ForContract(const orva::marketdata::ContractKey& key) override;
    /// The stored name of the chart's symbol when the database holds it (its
    /// contract could not be loaded); otherwise the display names of the
    /// symbol ids of the block's contract line that the database does not hold.
    void DescribeFailedChart(const BookChart& chart, const std::string& blockText,
                             std::set<std::string>& unavailable, std::set<std::string>& discontinued) override;
    /// The symbol database's untold damage.
    std::vector<std::string> TakeUntoldDataDamage() override;

private:
    ChartToolFactory toolFactory_;
    bool inBook_ = false;
    std::unique_ptr<orva::chart::OrvaChart> defaults_;  ///< the user's defaults while a book is read
};

/// The factory the program's book uses.
OrvaBookChartFactory& DefaultBookChartFactory();

}  // namespace orva::document
