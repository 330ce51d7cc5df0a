// The trade log's printout drawn on a bitmap as on a page: as many pages as
// its rows need, each with the header and its own rows, one line of text
// each, and every row on exactly one page.
#include "panel/wx/TradeLogPrintout.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <string>

namespace orva::panel {
namespace {

constexpr int kPrintTestWidth = 850, kPrintTestHeight = 1100;

TradeLogReport PrintTestReport(std::size_t rows) {
    TradeLogReport report;
    for (std::size_t i = 0; i < rows; ++i)
        report.rows.push_back({L"Mon Jan 02, 2012", L"Tue Jan 03, 2012", L"@C2012H",
                               L"Bought " + std::to_wstring(i + 1) + L" at 640-2/8 (Fill)"});
    return report;
}

/// Horizontal bands of the page holding any dark pixel: one per line of text.
int PrintTestTextLines(const wxImage& page) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < page.GetHeight(); ++y) {
        bool dark = false;
        for (int x = 0; x < page.GetWidth() && !dark; ++x)
            dark = page.GetRed(x, y) < 128 && page.GetGreen(x, y) < 128 && page.GetBlue(x, y) < 128;
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    return bands;
}

/// Prepares the printout on a page-sized memory DC; then draws each page.
class PrintTestPages {
public:
    explicit PrintTestPages(TradeLogPrintout& printout) : printout_(printout), bitmap_(kPrintTestWidth, kPrintTestHeight, 24) {
        dc_.SelectObject(bitmap_);
        printout_.SetDC(&dc_);
        printout_.SetPageSizePixels(kPrintTestWidth, kPrintTestHeight);
        printout_.SetPageSizeMM(216, 279);
        printout_.SetPPIScreen(96, 96);
        printout_.SetPPIPrinter(100, 100);
        printout_.SetPaperRectPixels(wxRect(0, 0, kPrintTestWidth, kPrintTestHeight));
        printout_.OnPreparePrinting();
    }
    ~PrintTestPages() {
        printout_.SetDC(nullptr);
        dc_.SelectObject(wxNullBitmap);
    }
    /// Page `page` drawn on a white page.
    wxImage Draw(int page) {
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
        const bool drawn = printout_.OnPrintPage(page);
        EXPECT_TRUE(drawn) << "page " << page;
        dc_.SelectObject(wxNullBitmap);
        wxImage image = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        return image;
    }

private:
    TradeLogPrintout& printout_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

TEST(TradeLogPrintoutTest, EachPageHoldsTheHeaderAndItsRows) {
    // The rows one page holds, as the printout measures them.
    int perPage = 0;
    {
        TradeLogPrintout probe(PrintTestReport(1));
        PrintTestPages pages(probe);
        perPage = probe.RowsPerPage();
    }
    ASSERT_GT(perPage, 10) << "a page holds a useful number of rows";
    struct Case {
        const char* name;
        std::size_t rows;
        int pages;
    };
    const Case cases[] = {
        {"no rows: the header alone", 0, 1},
        {"a few rows", 3, 1},
        {"a full page", static_cast<std::size_t>(perPage), 1},
        {"one row over a page", static_cast<std::size_t>(perPage) + 1, 2},
        {"two pages and a half", static_cast<std::size_t>(perPage) * 5 / 2, 3},
    };
    for (const Case& c : cases) {
        TradeLogPrintout printout(PrintTestReport(c.rows));
        PrintTestPages pages(printout);
        EXPECT_EQ(printout.Pages(), c.pages) << c.name;
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(minPage, 1) << c.name;
        EXPECT_EQ(maxPage, c.pages) << c.name;
        EXPECT_TRUE(printout.HasPage(c.pages)) << c.name;
        EXPECT_FALSE(printout.HasPage(c.pages + 1)) << c.name;
        std::size_t printed = 0;
        for (int page = 1; page <= printout.Pages(); ++page) {
            const int lines = PrintTestTextLines(pages.Draw(page));
            const std::size_t expected = std::min(static_cast<std::size_t>(perPage), c.rows - printed);
            EXPECT_EQ(lines, static_cast<int>(expected) + 1) << c.name << ", page " << page << ": the header and its rows";
            printed += expected;
        }
        EXPECT_EQ(printed, c.rows) << c.name;
    }
}

}  // namespace
}  // namespace orva::panel
