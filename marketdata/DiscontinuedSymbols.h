#pragma once
// Fixed tables of symbols that exchanges closed or retired: the closed pit
// (open-outcry) symbols, whose options data no longer exists; every
// discontinued symbol (the closed pit symbols included), which the downloads
// skip and the symbol database can remove; and display names for ids that the
// database no longer holds, for messages about old books.
#include <filesystem>
#include <string>

namespace orva::marketdata {

/// True for the closed pit symbols.
bool IsClosedPitSymbol(int id);

/// True for every discontinued symbol, the closed pit symbols included.
bool IsDiscontinuedSymbol(int id);

/// The display name of a symbol the database may no longer hold, else the id
/// in decimal ("-7" for -7).
std::string DiscontinuedSymbolName(int id);

/// Deletes the symbol file "<id>.sym" of a symbol-database folder when a
/// discontinued symbol is removed (its data files stay). A missing file is no
/// error. Any other failure writes "Trouble removing <path>, error:
/// <category>:<number>; <text>" and a line end to the standard error stream
/// and returns false. An empty folder removes nothing and returns false.
bool RemoveSymbolFile(const std::filesystem::path& folder, int id);

}  // namespace orva::marketdata
