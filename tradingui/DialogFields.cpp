#include "tradingui/DialogFields.h"

#include <wx/textctrl.h>

#include <cwchar>
#include <string>

namespace orva::tradingui {

wxDateTime ToDateTime(const orva::marketdata::VDate& date) {
    const int ymd = date.GetYyyymmdd();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(ymd % 100),
                      static_cast<wxDateTime::Month>(ymd / 100 % 100 - 1), ymd / 10000);
}

orva::marketdata::VDate FromDateTime(const wxDateTime& date) {
    return orva::marketdata::VDate::FromYmd(date.GetYear(), static_cast<int>(date.GetMonth()) + 1, date.GetDay());
}

double NumberIn(const wxTextCtrl* field) {
    const std::wstring text = field->GetValue().ToStdWstring();
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() ? 0.0 : value;
}

}  // namespace orva::tradingui
