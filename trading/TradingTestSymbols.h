#pragma once
// Test helper: two grain symbols written with the project's own writers into
// a private folder and registered once per test program in the process-wide
// symbol database, so that orders and hedge records bind real contract
// months and option chains.
//   ZCQ (id 930101): months 2014H and 2014N, calls and puts at 450 and 460 on 2014H.
//   ZWQ (id 930102): months 2014H and 2014N.
//   ZFQ (id 930103): months 2014H and 2014N, ticks of 0.01 (prices round to a tick),
//   and a call at 75 on 2014H quoted on the first day only.
#include <memory>
#include <algorithm>
#include <string>

#include "marketdata/FuturesSymbolForTests.h"
#include "marketdata/VDataSetOptions.h"
#include "marketdata/VSymbolDatabase.h"
#include "testsupport/TempDir.h"

namespace orva::trading::test {

inline constexpr int kCornId = 930101;
/// The marker-look elements of a futures order block with the factory look.
inline const std::string kFactoryFuturesLook =
    "<PREF_ORDER_FILL_COLOR>FF00</PREF_ORDER_FILL_COLOR>\r\n"
    "<PREF_ORDER_FILL_COLOR1>FF</PREF_ORDER_FILL_COLOR1>\r\n"
    "<PREF_ORDER_FONT_COLOR>FFFFFF</PREF_ORDER_FONT_COLOR>\r\n"
    "<PREF_ORDER_NOFILL_COLOR>0</PREF_ORDER_NOFILL_COLOR>\r\n"
    "<PREF_ORDER_FONT>Arial,100,700,0,0,0,0</PREF_ORDER_FONT>\r\n"
    "<PREF_ORDER_OUTLINT_COLOR>FF00,0,1</PREF_ORDER_OUTLINT_COLOR>\r\n"
    "<PREF_ORDER_OUTLINT_COLOR1>FF,0,1</PREF_ORDER_OUTLINT_COLOR1>\r\n"
    "<PREF_ORDER_SHOW_TEXT>37439</PREF_ORDER_SHOW_TEXT>\r\n";
inline constexpr int kWheatId = 930102;
inline constexpr int kFineTickId = 930103;

class TradingSymbols {
public:
    static void Ensure() { static TradingSymbols instance; }

private:
    TradingSymbols() {
        // The holder of the default option pricing must be built before the
        // process-wide database, which resets it when it is destroyed at exit.
        orva::marketdata::VDataSetOptions::SetDefaultPricingFunction(
            orva::marketdata::VDataSetOptions::SetDefaultPricingFunction({}));
        Write(kCornId, "ZCQ", 400.0f, true);
        Write(kWheatId, "ZWQ", 600.0f, false);
        Write(kFineTickId, "ZFQ", 70.0f, false, 0.01f, 75.0f);
    }

    void Write(int id, const std::string& code, float base, bool options, float tick = 0.25f, float oneCall = 0.0f) {
        auto terms = orva::marketdata::test::Terms(id, code, code + " test", "GRAINS", 50, tick);
        auto symbol = std::make_shared<orva::marketdata::VSymbolFutures>(nullptr, terms);
        symbol->SetFolder(dir_.Path().string());
        symbol->LoadFuturesData();
        orva::marketdata::VDate d = orva::marketdata::VDate::FromYmd(2014, 1, 6);
        for (int i = 0; i < 40; ++i, d += 1) {
            while (d.GetDayOfWeek() < 2) d += 1;
            const float c = base + static_cast<float>(i % 7);
            for (const char* month : {"2014H", "2014N"})
                symbol->AddFuturesContract(month, 1, d.GetYyyymmdd(), c, c + 2, c - 2, c, 100, 1000);
        }
        symbol->WriteFuturesFile();
        if (options || oneCall > 0.0f) {
            symbol->LoadOptionsData();
            if (options)
                for (float strike : {450.0f, 460.0f})
                    for (char type : {'C', 'P'})
                        symbol->AddOptionsContract("2014H", 2, strike, type, 20140106, 5.0f, true);
            if (oneCall > 0.0f) symbol->AddOptionsContract("2014H", 2, oneCall, 'C', 20140106, 5.0f, true);
            symbol->WriteOptionsFile();
        }
        symbol->WriteSymbolFile();
        symbol->UnloadOptionsData();
        symbol->UnloadFuturesData();
        auto loaded = std::make_shared<orva::marketdata::VSymbolFutures>(&orva::marketdata::TheSymbolDatabase(),
                                                                         dir_.Path().string(), id);
        loaded->LoadSymbolFile();
        orva::marketdata::TheSymbolDatabase().AddSymbol(loaded, false);
    }

    orva::test::TempDir dir_;
};

/// An order block's content with the quantity every written order carries
/// (one contract), for blocks a test writes without it: put before the first
/// element an order writes after its quantity, or at the end.
inline std::string WithOrderQuantity(const std::string& content) {
    if (content.find("<ORDER_QUANTITY>") != std::string::npos || content.find('<') == std::string::npos) return content;
    std::size_t at = content.size();
    for (const char* later : {"<ORDER_ORIGINAL_QUANTITY>", "<ORDER_TYPE>", "<COMMISSION>", "<DESCRIPTION>", "<GTC>",
                              "<ISTRAILING>", "<TRAILAMOUNT>", "<TRAILWHAT>", "<CANCELLED>", "<ORDER_HISTORY>",
                              "<OCO_ORDER>", "<PREF_", "<USER_DESCRIPTION>", "<DELIVERY_DATE>", "<DELIVER_TOFROM>"})
        at = std::min(at, content.find(later));
    return content.substr(0, at) + "<ORDER_QUANTITY>1</ORDER_QUANTITY>" + content.substr(at);
}

}  // namespace orva::trading::test
