#pragma once
// A view of the book document: it receives the document's update hints.
namespace orva::document {

class DocObserver {
public:
    virtual ~DocObserver() = default;
    /// One update hint: its number and, for some hints, a pointer argument.
    virtual void OnDocUpdate(int hint, void* argument) = 0;
};

}  // namespace orva::document
