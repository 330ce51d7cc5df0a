/*
 * Maps between month numbers, futures month letters and three-letter abbreviations, all derived
 * from one January-to-December array. The constructor fills two maps and a list from it, and the
 * lookups then only read them. Contract codes are built by appending a month letter to the year
 * and read back by looking at the last character alone. Unknown input gives a blank letter or
 * month 0, not an error.
 */
#include "marketdata/VMonthCodeTable.h"

#include <array>

namespace orva::marketdata {
namespace {

struct MonthRow {
    char letter;
    const char* abbreviation;
};

// The order matters: a row's position plus one is its month number.
constexpr std::array<MonthRow, 12> kMonths = {{{'F', "Jan"},
                                               {'G', "Feb"},
                                               {'H', "Mar"},
                                               {'J', "Apr"},
                                               {'K', "May"},
                                               {'M', "Jun"},
                                               {'N', "Jul"},
                                               {'Q', "Aug"},
                                               {'U', "Sep"},
                                               {'V', "Oct"},
                                               {'X', "Nov"},
                                               {'Z', "Dec"}}};

}  // namespace

VMonthCodeTable::VMonthCodeTable() {
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        letterToIndex_[kMonths[i].letter] = static_cast<int>(i);
        abbreviationToLetter_[kMonths[i].abbreviation] = kMonths[i].letter;
        abbreviations_.emplace_back(kMonths[i].abbreviation);
    }
}

const VMonthCodeTable& VMonthCodeTable::Instance() {
    // Built on the first call; the language guarantees that concurrent first calls construct it
    // once.
    static const VMonthCodeTable table;
    return table;
}

char VMonthCodeTable::GetMonthLetter(std::string_view abbreviation) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    const auto it = abbreviationToLetter_.find(abbreviation);
    return it == abbreviationToLetter_.end() ? ' ' : it->second;
}

char VMonthCodeTable::GetMonthLetterFromNumber(int month) const {
    // Must come before the indexing below, as month 0 would turn into a huge unsigned index.
    if (month < 1 || month > 12) return ' ';
    return GetMonthLetter(abbreviations_[static_cast<std::size_t>(month - 1)]);
}

int VMonthCodeTable::GetMonthNumber(char letter) const {
    const auto it = letterToIndex_.find(letter);
    // Indexes are stored from 0, so adding 1 leaves 0 free to mean "no such letter".
    return it == letterToIndex_.end() ? 0 : it->second + 1;
}

char VMonthCodeTable::GetContractMonthLetter(std::string_view contractCode) const {
    if (contractCode.empty()) return ' ';
    const char last = contractCode.back();
    // "2012Z" gives 'Z'; "2012" ends in a digit, which is not a key, and gives a blank.
    return letterToIndex_.count(last) != 0 ? last : ' ';
}

int VMonthCodeTable::GetContractMonthNumber(std::string_view contractCode) const {
    const char letter = GetContractMonthLetter(contractCode);
    return letter == ' ' ? 0 : GetMonthNumber(letter);
}

// The year is not padded or checked, and a bad month still yields a code, such as "2012 " for
// month 13, which reads back as month 0.
std::string MakeContractCode(int year, int month) {
    std::string code = std::to_string(year);
    code += VMonthCodeTable::Instance().GetMonthLetterFromNumber(month);
    return code;
}

}  // namespace orva::marketdata
