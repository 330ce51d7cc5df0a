#pragma once
// The confirmation questions that the user can silence ("Don't ask me
// again."), and the strings and file type of the book document.
#include <string>

namespace orva::document {

/// Caption and text of question `index`; questions outside the table get the placeholder texts.
std::wstring QuestionCaption(int index);
std::wstring QuestionText(int index);
/// The number of question indexes whose answers are stored ("USERS_ANSWERS").
inline constexpr int kAnswerCount = 255;

/// The document template's string: seven lines joined by "\n" (window title,
/// document name, new-file type, filter name, extension, file type id and name).
const std::wstring& DocTemplateString();
/// One line of it, 0-based; empty outside 0 to 6.
std::wstring DocTemplateLine(int line);
/// The title of a new book ("Untitled Book File").
inline constexpr const wchar_t* kUntitledBook = L"Untitled Book File";
/// The extension of book files.
inline constexpr const wchar_t* kBookExtension = L".qvn";

}  // namespace orva::document
