/*
 * Answers questions about retired symbols from fixed tables and deletes a symbol's ".sym" file.
 * Both membership functions search the id lists through Contains, and IsDiscontinuedSymbol also
 * takes in the closed pit list, so an id needs an entry in only one of them.
 * DiscontinuedSymbolName reads a separate table without consulting those lists. RemoveSymbolFile
 * doesn't consult them either, so its caller must decide first whether the symbol should go.
 */
#include "marketdata/DiscontinuedSymbols.h"

#include <algorithm>
#include <iostream>
#include <system_error>
#include <iterator>

namespace orva::marketdata {

namespace {

// An id listed here also counts as discontinued through IsDiscontinuedSymbol, so it needn't be
// repeated in kDiscontinued. The ids are in ascending order, but the search doesn't depend on it.
// The Membership test expects 30 ids here and has to change with the list.
constexpr int kClosedPit[] = {
    5,      1124,   1140,   1146,   1147,   1169,   1195,   1196,   100325, 111425,
    111525, 113525, 120325, 140325, 141225, 152125, 192425, 202225, 220325, 221525,
    233525, 271725, 273525, 280525, 281225, 281525, 292025, 292425, 301825, 313525,
};

// Discontinued in addition to the closed pit symbols (220325 is in both).
constexpr int kDiscontinued[] = {
    2,      3,      1123,   1129,   1130,   1131,   1148,   1197,   121725, 130926,
    130975, 220126, 220325, 220326, 230326, 250125, 271126, 292475, 342325, 350385,
    350386, 350387, 350388, 500014, 500015, 500017, 500020, 500021, 500023,
};

struct NamedSymbol {
    int id;
    const char* name;
};

// An entry here doesn't make a symbol discontinued: id 4 has a name but is in neither list above.
// Names may repeat, as for 500037 to 500039, so a name can't be turned back into an id. Every id
// of the two lists has a row; a new one without a row would show as its number. The Names test
// expects 108 rows.
constexpr NamedSymbol kNames[] = {
    {2, "Barley, Western - @AB"},
    {3, "Wheat, WCE - @WW"},
    {4, "Flaxseed (Electronic)"},
    {5, "Gold, COMEX (Open Outcry - Closed)"},
    {1121, "Hogs, Frozen Bellies (Open Outcry)"},
    {1123, "NASDAQ 100 - ND"},
    {1124, "Nikkei 225 (Open Outcry - Closed)"},
    {1125, "NYSE Composite Idx. (Open Outcry)"},
    {1129, "Corn, mini (Open Outcry) - @YC"},
    {1130, "Soybeans, mini (Open Outcry) - @YK"},
    {1131, "Wheat, CBOT, mini (Open Outcry) - @YW"},
    {1133, "Oats (Electronic)"},
    {1134, "Corn (Electronic)"},
    {1135, "Wheat, CBOT (Electronic)"},
    {1136, "Rice, Rough (Electronic)"},
    {1137, "Soybean Meal (Electronic)"},
    {1138, "Soybean Oil (Electronic)"},
    {1139, "Soybeans (Electronic)"},
    {1140, "Euro FX - EC (Pit)"},
    {1141, "Euro FX (Electronic)"},
    {1142, "Russell 2000 Index (Open Outcry)"},
    {1143, "Russell 2000 Index (Electronic)"},
    {1144, "S&P 500 (Electronic)"},
    {1145, "S&P MidCap 400 Index (Electronic)"},
    {1146, "Silver, COMEX (Open Outcry - Closed)"},
    {1147, "Copper, High Grade (Open Outcry - Closed)"},
    {1148, "Ethanol (Open Outcry) - AC"},
    {1167, "Russell 2000, CME, mini (Electronic)"},
    {1169, "Cattle, Feeder (Open Outcry - Closed)"},
    {1170, "Cattle, Feeder (Electronic)"},
    {1195, "Cattle, Live (Open Outcry - Closed)"},
    {1196, "Hogs, Lean (Open Outcry - Closed)"},
    {1197, "Coffee, mini - MK"},
    {1198, "U.S. T-Bond 30 yr, mini (Electronic)"},
    {1199, "Eurodollar, mini (Electronic)"},
    {1200, "Russell 1000, CME, mini (Electronic)"},
    {100325, "Australian Dollar - AD (Pit)"},
    {111425, "Soybean Oil - BO (Pit)"},
    {111525, "British Pound -BP (Pit)"},
    {113525, "Corn - C (Pit)"},
    {120325, "Canadian Dollar - CD (Pit)"},
    {121725, "CRB Index - CR"},
    {130926, "Dow J. IA - +DJ"},
    {130975, "Dow J. IA - DJ"},
    {132326, "U.S. Dollar (Combined)"},
    {140325, "Eurodollar - ED (Pit)"},
    {141225, "Eurodollar 1 mo LIBOR - EM (Pit)"},
    {152125, "U.S. T-Note 5 yr - FV (Pit)"},
    {172026, "Gasoline, Unleaded (Combined)"},
    {192425, "Japanese Yen - JY (Pit)"},
    {202225, "Wheat, KCBT - KW (Pit)"},
    {220126, "Municipal Note 10 yr - +MB"},
    {220325, "S&P MidCap 400 - +MD"},
    {220326, "S&P MidCap 400 - MD"},
    {221525, "Mexican Peso - MP (Pit)"},
    {230326, "NASDAQ 100 - +ND"},
    {233525, "Oats - O (Pit)"},
    {250125, "Hogs, Frozen Bellies - PB"},
    {271126, "Russell 2000 Index"},
    {271725, "Rice, Rough - RR (Pit)"},
    {272377, "Russell 1000, NYBOT"},
    {273525, "Soybeans - S (Pit)"},
    {280525, "Swis Franc - SF (Pit)"},
    {281225, "Soybean Meal - SM (Pit)"},
    {281525, "S&P 500 - SP (Pit)"},
    {290125, "U.S. T-Bill, 13wk (Open Outcry)"},
    {290126, "U.S. T-Bill, 13wk (Combined)"},
    {292025, "U.S. T-Note 2 yr - TU (Pit)"},
    {292425, "U.S. T-Note 10 yr - TY (Pit)"},
    {292475, "U.S. T-Note 10yr (Electronic) - @TY is redundant"},
    {301825, "U.S. Treasury Bond (Open Outcry - Closed)"},
    {313525, "Wheat - W (Pit)"},
    {342325, "NYSE Composite, regular old - YX"},
    {350378, "Municipal Note 10 yr (Open Outcry)"},
    {350379, "S&P GSCI (Open Outcry - Closed)"},
    {350380, "S&P GSCI (Electronic)"},
    {350381, "Oil, Light Crude (Open Outcry - Closed)"},
    {350382, "Silver, COMEX (Electronic)"},
    {350383, "Gas, Natural (Open Outcry - Closed)"},
    {350385, "New Zealand Dollar - NE"},
    {350386, "U.S. Treasury Bond (Electronic) - @US is redundant"},
    {350387, "U.S. T-Note 2yr (Electronic) - @TU is redundant"},
    {350388, "U.S. T-Note 5yr (Electronic) - @FV is redundant"},
    {500000, "Aluminum (Combined)"},
    {500003, "Cocoa (Electronic)"},
    {500004, "Coffee C (Electronic)"},
    {500005, "Cotton #2 (Electronic)"},
    {500006, "Orange Juice, FC (Electronic)"},
    {500007, "Sugar #11 (Electronic)"},
    {500008, "Cocoa (Combined)"},
    {500009, "Coffee C (Combined)"},
    {500010, "Cotton #2 (Combined)"},
    {500011, "Orange Juice, FC (Combined)"},
    {500012, "Sugar #11 (Combined)"},
    {500013, "Australian Dollar (Electronic)"},
    {500014, "British Pound, CME (Electronic) - @BP is redundant"},
    {500015, "Canadian Dollar, CME (Electronic) - @CD is redundant"},
    {500016, "Oil, Light Crude (Electronic)"},
    {500017, "Eurodollar, 1 mo LIBOR (Electronic) - @EM is redundant"},
    {500018, "Japanese Yen (Electronic)"},
    {500019, "Cattle, Live (Electronic)"},
    {500020, "Nikkei 225 (Electronic) - @NK is redundant"},
    {500021, "Swiss Franc (Electronic) - @SF is redundant"},
    {500023, "CRB CCI Index - CI"},
    {500028, "Russell 1000 Mini Index"},
    {500037, "Euro FX Micro"},
    {500038, "Euro FX Micro"},
    {500039, "Euro FX Micro"},
};

// N is deduced from the array, so a list can grow without a separate length to update. The linear
// scan needs no sorted input.
template <std::size_t N>
bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

bool IsClosedPitSymbol(int id) { return Contains(kClosedPit, id); }

// The || makes an id that is in both lists, such as 220325, count once.
bool IsDiscontinuedSymbol(int id) { return Contains(kDiscontinued, id) || IsClosedPitSymbol(id); }

std::string DiscontinuedSymbolName(int id) {
    // The first matching row wins, so a second row with the same id would never be reached.
    for (const NamedSymbol& entry : kNames)
        if (entry.id == id)
            return entry.name;
    // An unknown id isn't an error: 4711 comes back as "4711".
    return std::to_string(id);
}

bool RemoveSymbolFile(const std::filesystem::path& folder, int id) {
    if (folder.empty()) return false;  // never a file of the current directory
    // The exact name limits the removal to one file: id 2 gives "2.sym", and "2.fut" beside it
    // stays.
    const std::filesystem::path path = folder / (std::to_string(id) + ".sym");
    // With an error_code, remove reports file system failures here instead of throwing.
    std::error_code error;
    std::filesystem::remove(path, error);
    // Tests the error and not remove's return value, because remove returns false for a missing
    // file while leaving the error clear, and that case counts as success.
    if (!error)
        return true;
    std::cerr << "Trouble removing " << path.string() << ", error: " << error.category().name() << ":"
              << error.value() << "; " << error.message() << "\n";
    return false;
}

}  // namespace orva::marketdata
