#include "document/OrvaDocTemplate.h"

#include "document/BookQuestions.h"
#include "document/COrvaDoc.h"

namespace orvadoc {

COrvaDoc* OrvaDocTemplate::OpenDocumentFile(const std::filesystem::path& path) {
    if (!document_.SaveModified()) return nullptr;
    if (path.empty()) return document_.OnNewDocument() ? &document_ : nullptr;
    if (!document_.OpenBookFile(path)) return nullptr;
    document_.UpdateAllViews(hint::kBookOpened);
    return &document_;
}

const std::wstring& OrvaDocTemplate::String() { return DocTemplateString(); }
std::wstring OrvaDocTemplate::WindowTitle() { return DocTemplateLine(0); }
std::wstring OrvaDocTemplate::FilterName() { return DocTemplateLine(3); }
std::wstring OrvaDocTemplate::Extension() { return DocTemplateLine(4); }
std::wstring OrvaDocTemplate::FileTypeId() { return DocTemplateLine(5); }
std::wstring OrvaDocTemplate::FileTypeName() { return DocTemplateLine(6); }

}  // namespace orvadoc
