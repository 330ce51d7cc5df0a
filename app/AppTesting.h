#pragma once
// Test helpers of the shell: a book whose charts are real chart objects over
// generated daily bars, and a view that records each hint with the number
// its argument points to.
#include <memory>
#include <utility>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "document/COrvaDoc.h"
#include "document/DocObserver.h"
#include "document/OrvaBookChart.h"

namespace orva::app::test {

/// Every contract gets `bars` generated weekday bars.
class GeneratedBarsFactory : public orva::document::BookChartFactory {
public:
    explicit GeneratedBarsFactory(int bars) : bars_(bars) {}
    std::unique_ptr<orva::document::BookChart> FromBlock(const std::string& blockText, int version) override {
        return blocks_.FromBlock(blockText, version);
    }
    void BeginBook() override { blocks_.BeginBook(); }
    void EndBook() override { blocks_.EndBook(); }
    bool IsUsableBlock(const std::string& blockText) const override { return blocks_.IsUsableBlock(blockText); }
    std::unique_ptr<orva::document::BookChart> ForContract(const orva::marketdata::ContractKey& key) override {
        auto& month = *months_.emplace_back(std::make_unique<orva::chart::test::MonthFixture>());
        month.AddWeekdayBars(bars_);
        auto chart = std::make_unique<orva::chart::OrvaChart>();
        month.BindTo(*chart);
        chart->contractKey = key;
        return std::make_unique<orva::document::OrvaBookChart>(std::move(chart));
    }

private:
    orva::document::OrvaBookChartFactory blocks_;  ///< the charts of the book's blocks, as the program reads them
    int bars_;
    std::vector<std::unique_ptr<orva::chart::test::MonthFixture>> months_;  // outlive the charts
};

/// Records the hints: number and the int its argument points to (0 without one).
class HintLog : public orva::document::DocObserver {
public:
    explicit HintLog(orva::document::COrvaDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
    ~HintLog() override { doc_.RemoveObserver(this); }
    HintLog(const HintLog&) = delete;
    HintLog& operator=(const HintLog&) = delete;
    void OnDocUpdate(int hint, void* argument) override {
        hints.emplace_back(hint, argument != nullptr ? *static_cast<int*>(argument) : 0);
    }
    std::vector<std::pair<int, int>> hints;

private:
    orva::document::COrvaDoc& doc_;
};

}  // namespace orva::app::test
