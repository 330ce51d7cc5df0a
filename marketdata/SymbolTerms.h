#pragma once
// The contract terms of one futures symbol (size, tick, margins, hours) as the data service sends
// it, from which a new VSymbolFutures is built.
#include <string>

namespace orva::marketdata {

struct SymbolTerms {
    std::string code;
    std::string name;
    std::string exchange;
    std::string group;
    std::string comment;
    std::string units;
    std::string ticUnits;
    std::string spareText1;
    std::string spareText2;
    float contractSize = 0;
    float pointValue = 0;
    float initialMargin = 0;
    float maintenanceMargin = 0;
    float tickSize = 0;
    float optionsStrikeInterval = 0;  ///< 0 or less: 25 x the options minimum move
    float optionsMinMove = 0;         ///< 0 or less: 2 x the tick size
    int strikesAboveBelow = 0;        ///< 0 or less: 6
    int specRevision = 0;
    int id = 0;
    std::string altCode;
    std::string auxText;
    int marketOpen = -1;   ///< seconds after midnight, stored unchanged
    int marketClose = -1;  ///< seconds after midnight, stored unchanged
    int familyNumber = 0;
    std::string extraText;
};

}  // namespace orva::marketdata
