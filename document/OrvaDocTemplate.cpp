#include "document/OrvaDocTemplate.h"

#include "document/BookQuestions.h"
#include "document/COrvaDoc.h"
#include "document/DocObserver.h"

namespace orva::document {

namespace {

// Notes whether the book was emptied (hint 0xFFF5) while it watched.
class UnloadWatch : public DocObserver {
public:
    explicit UnloadWatch(COrvaDoc& doc) : doc_(doc) { doc_.AddObserver(this); }
    ~UnloadWatch() override { doc_.RemoveObserver(this); }
    UnloadWatch(const UnloadWatch&) = delete;
    UnloadWatch& operator=(const UnloadWatch&) = delete;
    void OnDocUpdate(int hintNumber, void*) override {
        if (hintNumber == hint::kBookUnloaded) unloaded = true;
    }
    bool unloaded = false;

private:
    COrvaDoc& doc_;
};

}  // namespace

COrvaDoc* OrvaDocTemplate::OpenDocumentFile(const std::filesystem::path& path) {
    if (!document_.SaveModified()) return nullptr;
    if (path.empty()) return document_.OnNewDocument() ? &document_ : nullptr;
    const bool wasModified = document_.IsModified();
    UnloadWatch watch(document_);
    if (!document_.OpenBookFile(path)) {
        // The reader has told the user what failed. A book that reading has
        // already emptied is no longer the book of its file: it becomes a new
        // untitled book, so that a save never writes the empty book over the
        // file it came from. A book the reader never touched stays as it was.
        if (watch.unloaded)
            document_.OnNewDocument();
        else
            document_.SetModifiedFlag(wasModified);
        return nullptr;
    }
    document_.UpdateAllViews(hint::kBookOpened);
    return &document_;
}

COrvaDoc* OrvaDocTemplate::OpenRecoveredAutosave(const std::filesystem::path& file) {
    if (!document_.SaveModified()) return nullptr;
    if (!document_.OpenRecoveredAutosave(file)) {
        document_.OnNewDocument();
        return nullptr;
    }
    document_.UpdateAllViews(hint::kBookOpened);
    return &document_;
}

const std::wstring& OrvaDocTemplate::String() { return DocTemplateString(); }
std::wstring OrvaDocTemplate::WindowTitle() { return DocTemplateLine(0); }
std::wstring OrvaDocTemplate::FilterName() { return DocTemplateLine(3); }
std::wstring OrvaDocTemplate::Extension() { return DocTemplateLine(4); }
std::wstring OrvaDocTemplate::FileTypeId() { return DocTemplateLine(5); }
std::wstring OrvaDocTemplate::FileTypeName() { return DocTemplateLine(6); }

}  // namespace orva::document
