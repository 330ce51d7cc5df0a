#pragma once
// An order behind a marker for headless tests: the account no longer holds
// it, it has no account, cannot move and is no physical transaction with a
// hedge record. Tests derive from it and override what they script.
#include <optional>

#include "tools/MarkedOrder.h"

namespace orva::test {

class NullMarkedOrder : public orva::tools::MarkedOrder {
public:
    bool Read(orva::tools::MarkedOrderValues&) const override { return false; }
    orva::tools::MarkerLook GetLook() const override { return {}; }
    void SetLook(const orva::tools::MarkerLook&) override {}
    void Select(bool) override {}
    bool HasAccount() const override { return false; }
    bool MovableOnChart() const override { return false; }
    bool Move(float, const orva::marketdata::VDate&) override { return false; }
    std::optional<orva::tools::MarkedHedge> FindHedge() const override { return std::nullopt; }
    void SetHedgeBasis(double) override {}
    bool HedgingEnabled() const override { return false; }
    const void* OrderIdentity() const override { return this; }
};

}  // namespace orva::test
