#include "app/SymbolDatabaseServices.h"

#include "app/StartupSequence.h"

namespace orva::app {

void AddSymbolDatabaseServices(StartupServices& services) {
    // The process-wide symbol database is not part of the program yet: the
    // entries stay empty and start-up runs without market data until it is.
    (void)services;
}

}  // namespace orva::app
