/*
 * Keeps the address and account key that requests to the data service need, and sends those
 * requests over HTTP. The key lives in one process-wide string, read and changed under one mutex
 * and never put in the registry. The address and the way the key is kept are stored for the
 * current user, and an address given for the run goes before the stored one. A connection takes
 * its address when it is made, so later changes to the settings do not reach it.
 */
#include "dataservice/ServiceConnection.h"

#include <mutex>

#include "platform/Registry.h"
#include "platform/UserSwitch.h"

namespace orva::dataservice {

namespace {

// A function static, so the mutex exists before its first use, whatever the order in which the
// program's globals are built.
std::mutex& SessionKeyMutex() {
    static std::mutex mutex;
    return mutex;
}
// This run's key: ORVA_DATA_SERVICE_KEY until the user types one, or the key
// is refused or let go (then it is not used again in this run).
std::string& SessionKey() {
    // Read once, at the first call; a later change of the switch has no effect. Callers must hold
    // SessionKeyMutex, since the reference returned is to the shared string itself.
    static std::string key = orva::platform::UserSwitchValue(orva::platform::UserSwitch::DataServiceKey);
    return key;
}

}  // namespace

std::string SessionAccountKey() {
    // The return value is copied while the lock is held, so the caller's text cannot change under
    // it.
    std::lock_guard lock(SessionKeyMutex());
    return SessionKey();
}

void SetSessionAccountKey(std::string key) {
    std::lock_guard lock(SessionKeyMutex());
    SessionKey() = std::move(key);
}

void ForgetSessionAccountKey() {
    std::lock_guard lock(SessionKeyMutex());
    SessionKey().clear();
}

void ForgetRefusedAccountKey(const std::string& refused) {
    // Compare and clear under one lock: if "K1" was refused and "K2" has been set since, "K2"
    // stays.
    std::lock_guard lock(SessionKeyMutex());
    if (SessionKey() == refused) SessionKey().clear();
}

KeyKeeping AccountKeyKeeping() {
    orva::platform::RegValue value;
    // A value that is absent, of another type or shorter than four bytes counts as ForTheRun.
    if (orva::platform::GetRegistry().GetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey, kKeyKeepingValue,
                                               value) != 0 ||
        value.type != orva::platform::RegType::Number || value.data.size() < 4)
        return KeyKeeping::ForTheRun;
    return value.data[0] == 1 ? KeyKeeping::NotKept : KeyKeeping::ForTheRun;
}

std::string ApplyDataServiceSettings(const std::string& address, KeyKeeping keeping) {
    // Checked before anything is stored, so a refused address leaves the old address, the keeping
    // and the key as they were. An empty address passes.
    if (!address.empty() && !orva::platform::IsAllowedServiceAddress(address))
        return "The data service's address \"" + address +
               "\" is not used: only https addresses are, or http on this computer.";
    const std::uint32_t kept = keeping == KeyKeeping::NotKept ? 1 : 0;
    auto& registry = orva::platform::GetRegistry();
    if (registry.SetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey, kKeyKeepingValue,
                          orva::platform::RegType::Number, &kept, sizeof kept) != 0 ||
        !SetDataServiceAddress(address))
        return "The data download settings could not be stored in the settings store.";
    // Done only after both values are stored; a failed store leaves the key in use.
    if (keeping == KeyKeeping::NotKept) ForgetSessionAccountKey();
    return {};
}

std::string RunDataServiceAddress() {
    return orva::platform::UserSwitchValue(orva::platform::UserSwitch::DataServiceAddress);
}

std::string DataServiceAddress() {
    std::string address = RunDataServiceAddress();
    return address.empty() ? StoredDataServiceAddress() : address;
}

std::string StoredDataServiceAddress() {
    orva::platform::RegValue value;
    if (orva::platform::GetRegistry().GetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey,
                                               kDataServiceAddressValue, value) != 0 ||
        value.type != orva::platform::RegType::Text)
        return {};
    // The text is stored with its closing NUL, which must go before a path is appended to the
    // address.
    std::string text = value.data;
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool SetDataServiceAddress(const std::string& address) {
    // The size counts the closing NUL: "abc" is stored as four bytes.
    return orva::platform::GetRegistry().SetValue(orva::platform::RegRoot::CurrentUser, kDataServiceKey,
                                                  kDataServiceAddressValue, orva::platform::RegType::Text,
                                                  address.c_str(), static_cast<std::uint32_t>(address.size() + 1)) == 0;
}

std::string ServiceForm(const std::string& accountKey, const std::string& installNumber, const std::string& more) {
    // Both values are encoded, so an "&" or "=" in a key cannot start another field. `more` goes
    // in as it is and must already be encoded.
    std::string form = "keyNumber=" + orva::platform::UrlEncode(accountKey) +
                       "&installNumber=" + orva::platform::UrlEncode(installNumber);
    if (!more.empty()) form += "&" + more;
    return form;
}

HttpServiceConnection::HttpServiceConnection(std::string baseAddress, orva::platform::HttpLimits limits)
    : base_(std::move(baseAddress)), client_(limits) {
    // Paths are appended directly, so they are given without a leading "/".
    if (base_.empty() || base_.back() != '/') base_ += '/';
}

orva::platform::HttpReply HttpServiceConnection::Get(const std::string& path,
                                                     const orva::platform::HttpProgress& progress) {
    return client_.Get(base_ + path, progress);
}

orva::platform::HttpReply HttpServiceConnection::Post(const std::string& path, const std::string& form,
                                                      const orva::platform::HttpProgress& progress) {
    return client_.Post(base_ + path, form, progress);
}

}  // namespace orva::dataservice
