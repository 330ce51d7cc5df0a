/*
 * Finds the month words of a futures month letter by scanning a fixed table of twelve rows. The
 * returned pointer refers to static storage, so callers may keep it and must not free it.
 */
#include "marketdata/ContractMonthText.h"

namespace orva::marketdata {

namespace {
constexpr MonthWords kMonthWords[] = {
    {'F', "Jan", "January", "Jan ", " (January)", " - Jan."},
    {'G', "Feb", "February", "Feb ", " (February)", " - Feb."},
    {'H', "Mar", "March", "Mar ", " (March)", " - Mar."},
    {'J', "Apr", "April", "Apr ", " (April)", " - Apr."},
    {'K', "May", "May", "May ", " (May)", " - May."},
    {'M', "Jun", "June", "Jun ", " (June)", " - Jun."},
    {'N', "Jul", "July", "Jul ", " (July)", " - Jul."},
    {'Q', "Aug", "August", "Aug ", " (August)", " - Aug."},
    {'U', "Sep", "September", "Sep ", " (September)", " - Sep."},
    {'V', "Oct", "October", "Oct ", " (October)", " - Oct."},
    {'X', "Nov", "November", "Nov ", " (November)", " - Nov."},
    {'Z', "Dec", "December", "Dec ", " (December)", " - Dec."},
};
}  // namespace

const MonthWords* MonthWordsForLetter(char letter) {
    // The comparison is case-sensitive: 'f' matches no row and gives nullptr.
    for (const MonthWords& words : kMonthWords)
        if (words.letter == letter) return &words;
    return nullptr;
}

}  // namespace orva::marketdata
