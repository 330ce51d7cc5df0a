#pragma once
// The book's update hints under the document's name: the views above the
// document write document::hint::k..., the account and the chart below it
// chart::hint::k...; both are the one enum of chart/ViewHints.h.
#include "chart/ViewHints.h"

namespace orva::document {
namespace hint = orva::chart::hint;
}  // namespace orva::document
