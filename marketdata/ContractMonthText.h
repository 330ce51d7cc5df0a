#pragma once
// Month words of the contract month descriptions, by futures month letter.
namespace orva::marketdata {

struct MonthWords {
    char letter;
    const char* shortWord;
    const char* fullWord;
    const char* longTermShort;
    const char* longTermFull;
    const char* dotForm;
};

/// The words of a month letter; nullptr for any other character.
const MonthWords* MonthWordsForLetter(char letter);

}  // namespace orva::marketdata
