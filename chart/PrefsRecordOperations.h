/*
 * Loads, saves, reads and writes a record by handing its Fields a visitor for the job; copying
 * goes through CopyPersisted instead. Constants and hooks are looked up in Record, so a
 * declaration there hides the default of PrefsRecord. Hooks run before Validate, so the repair
 * sees the mapped values.
 */
#pragma once
// The definitions of PrefsRecord's operations. Included only by the source
// file of each settings record, followed by `template class PrefsRecord<Record>;`.
#include "chart/PrefsFields.h"
#include "chart/PrefsRecord.h"

namespace orva::chart {

template <class Record>
void PrefsRecord<Record>::LoadFactoryDefaults(bool keepShown) {
    prefs::PrefsLoader l(prefs::PrefsLoader::Source::Factory, keepShown);
    Self().Fields(l);
    if constexpr (Record::kRepairFactoryLoad) Self().Validate();
}

template <class Record>
void PrefsRecord<Record>::LoadUserDefaults(bool keepShown) {
    prefs::PrefsLoader l(prefs::PrefsLoader::Source::User, keepShown);
    Self().Fields(l);
    Self().AfterUserLoad();
    Self().Validate();
}

template <class Record>
void PrefsRecord<Record>::SaveUserDefaults(bool keepShown) {
    if constexpr (Record::kRepairAroundText) Self().Validate();
    prefs::PrefsSaver s(keepShown);
    Self().Fields(s);
    s.Finish();
}

template <class Record>
void PrefsRecord<Record>::CopyFrom(const IPreference& other) {
    // A record of another class casts to null and is not copied, nor is the record onto itself;
    // Validate runs in each case.
    if (const auto* o = dynamic_cast<const Record*>(&other); o && o != this) Self().CopyPersisted(*o);
    Self().Validate();
}

template <class Record>
void PrefsRecord<Record>::ReadTags(const std::string& text, int& cursor, std::int32_t version) {
    if (version < Record::kFirstVersion) return;
    prefs::PrefsTagReader r(text, cursor, version);
    Self().Fields(r);
    Self().AfterTagRead();
    if constexpr (Record::kRepairAroundText) Self().Validate();
}

template <class Record>
std::string PrefsRecord<Record>::WriteTags() {
    // Repairs the record itself, so writing text can change its fields.
    if constexpr (Record::kRepairAroundText) Self().Validate();
    prefs::PrefsTagWriter w;
    Self().Fields(w);
    return w.Take();
}

}  // namespace orva::chart
