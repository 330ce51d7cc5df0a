/*
 * Holds the fixed wording of the confirmation prompts and of the document template, and hands out
 * copies of it by index. Caption and text lookups go through one bounds-checked table access, so
 * both give the same question or both fall back to the placeholder. The template wording is one
 * newline-separated string that is cut into lines on request.
 */
#include "document/BookQuestions.h"

#include <array>

namespace orva::document {

namespace {

struct Question {
    const wchar_t* caption;
    const wchar_t* text;
};

constexpr Question kPlaceholder{L"Question Title", L"Question Text"};

constexpr std::array<Question, 5> kQuestions{{
    {L"Confirm Chart Deletion",
     L"Deleting this chart will remove it from your active charts.\n\nIf they exist, the chart's orders, drawings "
     L"and notes are deleted.\n\nAre you sure that you want to delete this chart?"},
    {L"Confirm Spread Order Deletion",
     L"This order is part of a spread, and as such cannot be deleted by itself. If you delete this order, it will "
     L"also delete the other order in the spread.\n\nAre you sure you want to delete the two orders that make this "
     L"spread trade?"},
    {L"Confirm Database Changes",
     L"You are about to commit changes to the database file. These changes will stay until you change them again, "
     L"or Velmor Software, Inc. updates the same record.\n\nAre you sure you want to save the changes?"},
    {L"Possible Margin Call",
     L"Your account does not have sufficient balance to support the margin and brokerage fees required to open a "
     L"new position in this market. If this order creates a new position, you may get a margin call when the order "
     L"is filled."},
    {L"Confirm Option Order Deletion",
     L"The order you are about to delete is an option order. If you continue and delete this option, any orders "
     L"placed as a result of excercising this option will also be deleted.\n\nAre you sure you want to do this?"},
}};

// The index is tested while it is still signed, so -1 gives the placeholder and is not cast to a
// huge position. With five entries, 4 is the last real question and 5 gives the placeholder.
const Question& QuestionAt(int index) {
    if (index >= 0 && index < static_cast<int>(kQuestions.size())) return kQuestions[static_cast<std::size_t>(index)];
    return kPlaceholder;
}

}  // namespace

std::wstring QuestionCaption(int index) { return QuestionAt(index).caption; }
std::wstring QuestionText(int index) { return QuestionAt(index).text; }

const std::wstring& DocTemplateString() {
    static const std::wstring text =
        L"Quorvane Commodities & Futures\nUntitled Book File\nQuorvane Commodities & Futures\n"
        L"Quorvane Commodities & Futures Files (*.qvn)\n.qvn\nQvN5.Document\nQuorvane Commodities & Futures Document";
    return text;
}

std::wstring DocTemplateLine(int line) {
    const std::wstring& all = DocTemplateString();
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start = all.find(L'\n', start);
        if (start == std::wstring::npos) return {};
        ++start;
    }
    if (line < 0) return {};
    const std::size_t end = all.find(L'\n', start);
    return all.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

}  // namespace orva::document
