#pragma once
// Connects start-up to the process-wide symbol database.
namespace orva::app {

struct StartupServices;

/// Fills the symbol database entries of the start-up services (Init on the
/// data folder, Load, the hedging switch) with the process-wide database.
void AddSymbolDatabaseServices(StartupServices& services);

}  // namespace orva::app
