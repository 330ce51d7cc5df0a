/*
 * Fills four start-up callbacks that forward to the object TheSymbolDatabase() returns; each
 * callback asks for it when it is called, so storing them does not touch the database.
 */
#include "app/SymbolDatabaseServices.h"

#include "app/StartupSequence.h"
#include "marketdata/VSymbolDatabase.h"

namespace orva::app {

void AddSymbolDatabaseServices(StartupServices& services) {
    services.initSymbolDatabase = [](const std::filesystem::path& dataFolder) {
        return orva::marketdata::TheSymbolDatabase().Init(dataFolder);
    };
    services.loadSymbolDatabase = [] { return orva::marketdata::TheSymbolDatabase().Load(); };
    services.setSymbolDatabaseHedging = [](bool on) { orva::marketdata::TheSymbolDatabase().SetHedgingEnabled(on); };
    // Returns its address, so callers share that one object.
    services.symbolDatabase = [] { return &orva::marketdata::TheSymbolDatabase(); };
}

}  // namespace orva::app
