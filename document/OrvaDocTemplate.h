#pragma once
// The book document's template: the book file type that the application
// registers, and the opening of a book file or a new book into the one
// document of the program, after which the views hear that a file was opened.
#include <filesystem>
#include <string>

namespace orva::document {

class COrvaDoc;

class OrvaDocTemplate {
public:
    /// The template works on the program's one document; the caller keeps it alive.
    explicit OrvaDocTemplate(COrvaDoc& document) : document_(document) {}

    /// Lets the user save the open book when modified, then opens the book
    /// file at `path`, or a new book when `path` is empty. After a file was
    /// opened the views receive hint 0xFFF1. Null when the user cancelled or
    /// the file could not be opened.
    COrvaDoc* OpenDocumentFile(const std::filesystem::path& path);
    /// Opens the auto recovery file that crash recovery kept as an untitled,
    /// modified book (COrvaDoc::OpenRecoveredAutosave); a new book when it
    /// cannot be read. After it was opened the views receive hint 0xFFF1.
    COrvaDoc* OpenRecoveredAutosave(const std::filesystem::path& file);

    /// The template string (seven lines) and its parts.
    static const std::wstring& String();
    static std::wstring WindowTitle();  ///< "Quorvane Commodities & Futures"
    static std::wstring FilterName();   ///< "Quorvane Commodities & Futures Files (*.qvn)"
    static std::wstring Extension();    ///< ".qvn"
    static std::wstring FileTypeId();   ///< "QvN5.Document"
    static std::wstring FileTypeName(); ///< "Quorvane Commodities & Futures Document"

private:
    COrvaDoc& document_;
};

}  // namespace orva::document
