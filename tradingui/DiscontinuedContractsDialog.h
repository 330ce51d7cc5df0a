#pragma once
// "Delete Discontinued Contracts?": the program's symbol database holds
// contracts of trading sessions that have closed for good; OK deletes them,
// Cancel keeps them. "Don't Ask Again" is read after either button (the main
// frame stores it after Cancel, so the question does not come back).
#include <wx/dialog.h>

#include <functional>

class wxCheckBox;

namespace orva::marketdata {
class VSymbolDatabase;
}  // namespace orva::marketdata

namespace orva::tradingui {

class DiscontinuedContractsDialog : public wxDialog {
public:
    enum ControlId { kDontAskId = 973 };
    static constexpr const char* kWindowName = "discontinuedContractsDialog";

    explicit DiscontinuedContractsDialog(wxWindow* parent);
    /// 1 when "Don't Ask Again" is ticked, else 0.
    int DontAskAgain() const;
    wxCheckBox* DontAskCtrl() const { return dontAsk_; }

private:
    wxCheckBox* dontAsk_ = nullptr;
};

/// When the main frame is activated: asks the question when the database
/// holds discontinued contracts and "Don't Ask Again" was never ticked
/// (setting 695 is 0). OK removes them and runs `afterDelete` (the views
/// reload their data); Cancel stores the box's state in setting 695. `run`
/// runs the dialog and gives its result (ShowModal unless a test scripts it).
/// True when the question was asked.
bool OfferToDeleteDiscontinued(wxWindow* parent, orva::marketdata::VSymbolDatabase& database,
                               const std::function<void()>& afterDelete,
                               const std::function<int(DiscontinuedContractsDialog&)>& run = {});

}  // namespace orva::tradingui
