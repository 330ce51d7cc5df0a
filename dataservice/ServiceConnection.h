#pragma once
// The road to the data service: requests by path relative to the service's
// base address. The HTTP connection is the program's; tests answer with
// their own replies.
#include <memory>
#include <string>

#include "platform/HttpClient.h"

namespace orva::dataservice {

class ServiceConnection {
public:
    virtual ~ServiceConnection() = default;
    virtual orva::platform::HttpReply Get(const std::string& path, const orva::platform::HttpProgress& progress = {}) = 0;
    virtual orva::platform::HttpReply Post(const std::string& path, const std::string& form,
                                           const orva::platform::HttpProgress& progress = {}) = 0;
};

/// Registry key and value of the service's base address.
inline constexpr const char* kDataServiceKey = "Software\\Velmor Software\\QVN5\\Data Service";
inline constexpr const char* kDataServiceAddressValue = "Address";

/// The base address: ORVA_DATA_SERVICE_ADDRESS when set (another service for
/// one run), else the one the user set (empty when none is set).
std::string DataServiceAddress();
/// The address ORVA_DATA_SERVICE_ADDRESS gives for this run; empty when unset.
std::string RunDataServiceAddress();
/// Stores the base address; false when the settings store refused it.
bool SetDataServiceAddress(const std::string& address);

/// The account key for this run: the one the user typed in this run, else
/// ORVA_DATA_SERVICE_KEY when set. It is kept in memory only, never stored.
std::string SessionAccountKey();
void SetSessionAccountKey(std::string key);
/// Forgets this run's key after the service refused it (or when the user
/// keeps none): the next download asks for it again. A key that
/// ORVA_DATA_SERVICE_KEY gave is not used again in this run either.
void ForgetSessionAccountKey();
/// Forgets this run's key when it is `refused`, the key a request that the
/// service refused was made with; a key the user typed since is kept.
void ForgetRefusedAccountKey(const std::string& refused);

/// How the account key is kept between the downloads of a run (the settings
/// store's value beside the address). It is never stored.
enum class KeyKeeping {
    ForTheRun = 0,  ///< asked at the first download, kept in memory until the program ends
    NotKept = 1,    ///< asked at every download, forgotten after it
};
inline constexpr const char* kKeyKeepingValue = "Key Kept";
KeyKeeping AccountKeyKeeping();

/// The Data Download Settings as the user enters them: the service's base
/// address (empty: asked at the next download) and how the key is kept.
/// Stores both and returns an empty text, or returns why nothing was stored.
std::string ApplyDataServiceSettings(const std::string& address, KeyKeeping keeping);
/// The address as the user set it in the settings store (not the one
/// ORVA_DATA_SERVICE_ADDRESS gives for a run).
std::string StoredDataServiceAddress();

/// The form fields every request carries (the account key and the
/// installation number), followed by `more` when given.
std::string ServiceForm(const std::string& accountKey, const std::string& installNumber, const std::string& more = {});

class HttpServiceConnection : public ServiceConnection {
public:
    /// `baseAddress` such as "https://data.example/" (a missing final "/" is added).
    explicit HttpServiceConnection(std::string baseAddress, orva::platform::HttpLimits limits = {});

    orva::platform::HttpReply Get(const std::string& path, const orva::platform::HttpProgress& progress) override;
    orva::platform::HttpReply Post(const std::string& path, const std::string& form,
                                   const orva::platform::HttpProgress& progress) override;

    const std::string& BaseAddress() const { return base_; }

private:
    std::string base_;
    orva::platform::HttpClient client_;
};

}  // namespace orva::dataservice
