// The program: the application object of app/OrvaApp.h, started by the
// toolkit's main.
#include <wx/app.h>

#include "app/OrvaApp.h"

wxIMPLEMENT_APP(orva::app::COrvaApp);
