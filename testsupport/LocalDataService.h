#pragma once
// The local data service (scripts/data-service.py) started for one test on a
// free port of this computer, serving a data folder; stopped with the object.
#include <filesystem>
#include <string>
#include <vector>

namespace orva::test {

class LocalDataService {
public:
    /// Starts the service on `folder` with the extra arguments (e.g. "--until", "20251201").
    explicit LocalDataService(const std::filesystem::path& folder, const std::vector<std::string>& extra = {});
    ~LocalDataService();
    LocalDataService(const LocalDataService&) = delete;
    LocalDataService& operator=(const LocalDataService&) = delete;

    /// "http://127.0.0.1:<port>/", empty when the service did not start.
    const std::string& Address() const { return address_; }

private:
    int pid_ = -1;
    std::string address_;
};

}  // namespace orva::test
