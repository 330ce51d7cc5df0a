#pragma once
// Test support: a book chart factory that gives every contract a real chart of
// generated weekday bars (chart files and the symbol database stay untouched).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "chart/ChartTestFixtures.h"
#include "chart/OrvaChart.h"
#include "document/OrvaBookChart.h"

namespace orva::document::test {

class GeneratedChartFactory : public BookChartFactory {
public:
    explicit GeneratedChartFactory(int bars = 10) : bars_(bars) {}
    std::unique_ptr<BookChart> FromBlock(const std::string& blockText, int version) override {
        return blocks_.FromBlock(blockText, version);
    }
    void BeginBook() override { blocks_.BeginBook(); }
    void EndBook() override { blocks_.EndBook(); }
    bool IsUsableBlock(const std::string& blockText) const override { return blocks_.IsUsableBlock(blockText); }
    void DescribeFailedChart(const BookChart& chart, const std::string& blockText, std::set<std::string>& unavailable,
                             std::set<std::string>& discontinued) override {
        blocks_.DescribeFailedChart(chart, blockText, unavailable, discontinued);
    }
    std::vector<std::string> TakeUntoldDataDamage() override { return {}; }
    std::unique_ptr<BookChart> ForContract(const orva::marketdata::ContractKey& key) override {
        auto& month = *months_.emplace_back(std::make_unique<orva::chart::test::MonthFixture>());
        month.AddWeekdayBars(bars_);
        auto chart = std::make_unique<orva::chart::OrvaChart>();
        month.BindTo(*chart);
        chart->contractKey = key;
        return std::make_unique<OrvaBookChart>(std::move(chart));
    }

private:
    OrvaBookChartFactory blocks_;  ///< the charts of the book's blocks, as the program reads them
    int bars_;
    std::vector<std::unique_ptr<orva::chart::test::MonthFixture>> months_;  // outlive the charts
};

}  // namespace orva::document::test
