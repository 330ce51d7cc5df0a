#include "app/SymbolDatabaseServices.h"

#include "app/StartupSequence.h"
#include "marketdata/VSymbolDatabase.h"

namespace orva::app {

void AddSymbolDatabaseServices(StartupServices& services) {
    services.initSymbolDatabase = [](const std::filesystem::path& dataFolder) {
        return orvadb::TheSymbolDatabase().Init(dataFolder);
    };
    services.loadSymbolDatabase = [] { return orvadb::TheSymbolDatabase().Load(); };
    services.setSymbolDatabaseHedging = [](bool on) { orvadb::TheSymbolDatabase().SetHedgingEnabled(on); };
    services.symbolDatabase = [] { return &orvadb::TheSymbolDatabase(); };
}

}  // namespace orva::app
