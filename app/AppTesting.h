#pragma once
// Test helpers of the shell: a book whose charts are real chart objects over
// generated daily bars, and a view that records each hint with the number
// its argument points to.
#include <memory>
#include <utility>
#include <vector>

#include "document/COrvaDoc.h"
#include "document/DocObserver.h"
#include "document/GeneratedChartFactory.h"

namespace orva::app::test {

/// Every contract gets `bars` generated weekday bars.
using GeneratedBarsFactory = orva::document::test::GeneratedChartFactory;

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
