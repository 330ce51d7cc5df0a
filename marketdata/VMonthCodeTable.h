#pragma once
// Futures month letters F, G, H, J, K, M, N, Q, U, V, X, Z for January to
// December, their three-letter abbreviations, and the month of a contract
// code such as "2012Z". All lookups are exact and case-sensitive.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orva::marketdata {

/// The process-wide, read-only table of futures month codes.
class VMonthCodeTable {
public:
    /// The one table, built on first use and never changed.
    static const VMonthCodeTable& Instance();

    /// Letter of an abbreviation ("May" gives 'K'); ' ' when it is not one of the twelve.
    char GetMonthLetter(std::string_view abbreviation) const;
    /// Letter of month 1 to 12; ' ' outside that range.
    char GetMonthLetterFromNumber(int month) const;
    /// Month 1 to 12 of a letter; 0 when the character is not a month letter.
    int GetMonthNumber(char letter) const;
    /// Last character of the code when it is a month letter, else ' ' (also for "").
    char GetContractMonthLetter(std::string_view contractCode) const;
    /// Month of the code's last letter; 0 when there is none.
    int GetContractMonthNumber(std::string_view contractCode) const;

private:
    VMonthCodeTable();
    std::map<char, int> letterToIndex_;
    std::map<std::string, char, std::less<>> abbreviationToLetter_;
    std::vector<std::string> abbreviations_;
};

/// Contract code of a year and month: the year in decimal followed by the
/// month letter, e.g. 2012 and 3 give "2012H" (a month outside 1 to 12 gives a blank letter).
std::string MakeContractCode(int year, int month);

}  // namespace orva::marketdata
