#pragma once
// The list of spread margins kept by the symbol database and stored in its
// folder as "spreads.dat". An older version kept them in "Margins.TT", which is
// still read (never written) until the list is first saved. With neither file
// the list is filled from a built-in table.
//
// "spreads.dat": per record a marker byte 1 and the 24 bytes of
// SpreadMargin::Write, in list order; then one byte 0 (25 n + 1 bytes).
#include <cstddef>
#include <filesystem>
#include <list>

#include "marketdata/SpreadMargin.h"

namespace orva::marketdata {

class SpreadMarginList {
public:
    using iterator = std::list<SpreadMargin>::iterator;
    using const_iterator = std::list<SpreadMargin>::const_iterator;

    SpreadMarginList() = default;
    ~SpreadMarginList() = default;

    iterator Begin() { return records_.begin(); }
    iterator End() { return records_.end(); }
    const_iterator Begin() const { return records_.begin(); }
    const_iterator End() const { return records_.end(); }

    /// The first record with the same legs (in either order), else End().
    iterator Find(const SpreadMargin& record);
    /// Appends a copy.
    void Add(const SpreadMargin& record);
    /// Overwrites the record with the same legs (taking the given leg order and
    /// margins), or appends a copy when there is none.
    void AddOrReplace(const SpreadMargin& record);
    /// Removes every record with the same legs.
    void Remove(const SpreadMargin& record);
    /// Removes the records with the legs of the record at a zero-based position;
    /// nothing for a position outside the list.
    void RemoveAt(std::size_t position);
    void Clear() { records_.clear(); }
    bool IsEmpty() const { return records_.empty(); }
    std::size_t GetCount() const { return records_.size(); }
    /// The record at a zero-based position; nullptr outside the list.
    SpreadMargin* GetAt(std::size_t position);
    const SpreadMargin* GetAt(std::size_t position) const;
    /// Zero-based position of an iterator.
    std::size_t IndexOf(const_iterator place) const;

    /// Loads "spreads.dat" of the folder, else "Margins.TT", else the built-in
    /// table (then returns false). An empty folder means the file last read or
    /// written (false when there is none). A list that is already loaded and not
    /// empty is kept and true returned.
    bool Load(const std::filesystem::path& folder);
    /// Writes "spreads.dat" into the folder (an empty folder: beside the file
    /// last read or written) by atomic replacement; false when it cannot be written.
    bool Save(const std::filesystem::path& folder);
    /// Replaces the contents by the built-in table; rows whose symbol codes the
    /// symbol directory doesn't know are left out.
    void BuildDefaults();

    bool IsLoaded() const { return loaded_; }
    /// What the last Load found damaged in the file and left out, in words for
    /// the user ("3 of its records could not be read and were left out"); empty when nothing.
    const std::string& GetDamage() const { return damage_; }
    const std::filesystem::path& GetFilePath() const { return filePath_; }

private:
    std::list<SpreadMargin> records_;
    bool loaded_ = false;
    std::filesystem::path filePath_;
    std::string damage_;
};

}  // namespace orva::marketdata
