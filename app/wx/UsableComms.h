#pragma once
// The Commodity Chooser: every symbol of the database with a box for its
// futures and one for its options, and the estimated size of the download.
// OK writes the choice to the symbol lists.
#include <wx/dialog.h>

#include "dataservice/CommodityChoice.h"

class wxDataViewListCtrl;
class wxDataViewEvent;
class wxStaticText;

namespace orva::app {

class UsableComms : public wxDialog {
public:
    UsableComms(wxWindow* parent, orva::marketdata::VSymbolDatabase& database);

    /// True when the estimated download size of the current choice is above zero.
    bool HasDownloadEstimate() const { return choice_.HasDownloadEstimate(); }
    orva::dataservice::CommodityChoice& Choice() { return choice_; }
    /// Shows the choice's rows and estimate again (after Choice() changed it).
    void ShowChoice();
    /// OK: stores the choice and closes; a failed write keeps the window open with a message.
    void Accept();

private:
    void OnToggle(wxDataViewEvent& event);

    orva::dataservice::CommodityChoice choice_;
    wxDataViewListCtrl* list_ = nullptr;
    wxStaticText* estimate_ = nullptr;
};

}  // namespace orva::app
