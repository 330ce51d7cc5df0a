#pragma once
// The operations that every settings record shares, written once over the
// record's field list. A record derives from PrefsRecord<Record> and gives
//
//   template <class V> void Fields(V& v);  // every persisted field, once
//   void Validate() override;              // its repairs
//
// and, where it differs from the common case, the hooks and constants below
// (declared in the record, which befriends its base). The operations are
// defined in chart/PrefsRecordOperations.h, included by each record's source
// file with the explicit instantiation of its base.
#include <cstdint>
#include <limits>
#include <string>

#include "chart/IPreference.h"

namespace orva::chart {

template <class Record>
class PrefsRecord : public IPreference {
public:
    void LoadFactoryDefaults(bool keepShown) override;
    void LoadUserDefaults(bool keepShown) override;
    void SaveUserDefaults(bool keepShown) override;
    void CopyFrom(const IPreference& other) override;
    void ReadTags(const std::string& text, int& cursor, std::int32_t version) override;
    std::string WriteTags() override;

protected:
    /// Book version from which ReadTags reads the record's own elements (older text is left alone).
    static constexpr std::int32_t kFirstVersion = std::numeric_limits<std::int32_t>::min();
    /// Whether Validate runs after a factory load.
    static constexpr bool kRepairFactoryLoad = true;
    /// Whether Validate runs after ReadTags and before WriteTags and SaveUserDefaults.
    static constexpr bool kRepairAroundText = true;

    /// After the user profile was read, before Validate.
    void AfterUserLoad() {}
    /// After the record's elements were read from a book.
    void AfterTagRead() {}
    /// Copies every persisted field of another record of the class.
    void CopyPersisted(const Record& other) { static_cast<Record&>(*this) = other; }

private:
    Record& Self() { return static_cast<Record&>(*this); }
};

}  // namespace orva::chart
