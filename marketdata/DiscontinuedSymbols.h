#pragma once
// Fixed tables of symbols that exchanges closed or retired: the closed pit
// (open-outcry) symbols, whose options data no longer exists; every
// discontinued symbol (the closed pit symbols included), which the downloads
// skip and the symbol database can remove; and display names for ids that the
// database no longer holds, for messages about old books.
#include <string>

namespace orvadb {

/// True for the closed pit symbols.
bool IsClosedPitSymbol(int id);

/// True for every discontinued symbol, the closed pit symbols included.
bool IsDiscontinuedSymbol(int id);

/// The display name of a symbol the database may no longer hold, else the id
/// in decimal ("-7" for -7).
std::string DiscontinuedSymbolName(int id);

}  // namespace orvadb
