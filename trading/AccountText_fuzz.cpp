// Fuzz target for the account reader: the "<ACCOUNT>" content of a book over
// a private copy of the sample data, so that orders, options, physical orders
// and hedge records bind real contract months and option chains. The first
// byte chooses the book version (0 to 22); the rest is the content. The
// account read is recomputed, written, and the text written read again.
// Whatever the input, the account read holds no damaged value: its figures
// are finite, its quantities within the largest order, and the text it
// writes reads back without a word of damage.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "marketdata/VSymbolDatabase.h"
#include "platform/Registry.h"
#include "testsupport/FuzzSupport.h"
#include "trading/OrderPriceRules.h"
#include "trading/OrvaAccount.h"

namespace {

struct Setup {
    orva::platform::ScopedMemoryRegistry registry;
    Setup() {
        orva::fuzz::Silence();
        const auto data = orva::fuzz::PrivateFolder() / "data";
        orva::fuzz::CopySampleDatabase(data, [](const std::string&) { return true; });
        auto& database = orva::marketdata::TheSymbolDatabase();
        if (database.Init(data) != 1 || !database.Load()) {
            std::fprintf(stderr, "The sample database could not be loaded.\n");
            std::exit(2);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const int version = data[0] % 23;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    orva::trading::OrvaAccount account;
    account.Serialize(version, text);
    for (const auto& order : account.Orders().Orders())
        if (order->quantity < 0 || order->quantity > orva::trading::kMaxOrderQuantity) std::abort();
    account.ComputeAsOf(orva::marketdata::VDate::FromYmd(2025, 6, 2));
    if (!std::isfinite(account.accountEquity.Cents()) || !std::isfinite(account.marginTotal.Cents())) std::abort();
    const std::string written = account.Serialize(22, "<GET>");
    const std::size_t open = written.find("<ACCOUNT>") + 9;
    orva::trading::OrvaAccount again;
    again.Serialize(22, written.substr(open, written.rfind("</ACCOUNT>") - open));
    // What the account writes is sound: nothing of it reads as damage.
    if (!again.ReadDamage().empty()) std::abort();
    (void)again.Serialize(22, "<GET>").size();
    return 0;
}
