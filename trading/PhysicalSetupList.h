#pragma once
// The "Physical Commodities Setup" list without its window: one row per hedge
// position of the account in the positions' own order, the eleven columns a
// user may hide or reorder (each cell chosen by its column's data id), and
// the row of a position.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/ContractKey.h"
#include "trading/HedgeInfo.h"

namespace orva::trading {

class OrvaAccount;

struct PhysicalSetupColumn {
    const wchar_t* title;
    int dataId;  ///< the field the column shows
    int share;   ///< of 1168 parts of the list's width
    int align;   ///< 0 left, 1 centred
};
inline constexpr int kPhysicalSetupShares = 1168;
/// The columns in their first order: "Description" to "Basis".
const std::array<PhysicalSetupColumn, 11>& PhysicalSetupColumns();
/// A column's first width: (client width - 1) x share / 1168, truncated.
int PhysicalSetupColumnWidth(int clientWidth, int share);

/// The account's positions, one per row.
std::vector<const HedgeInfo*> PhysicalSetupRows(const OrvaAccount& account);
/// The text of a position's field by data id; `remaining` is its remaining quantity.
std::wstring PhysicalSetupCell(const HedgeInfo& position, int dataId, std::int32_t remaining);
/// What the position still holds: |signed quantity + the signed total of its transactions|.
std::int32_t PhysicalRemainingQuantity(const OrvaAccount& account, const HedgeInfo& position);
/// The row of the position with that contract and description (-1 when none).
int PhysicalSetupRowOf(const OrvaAccount& account, const orva::marketdata::ContractKey& contract,
                       const std::wstring& description);

}  // namespace orva::trading
