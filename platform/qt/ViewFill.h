#pragma once
// The rest of a long document whose first part the rich-text view shows: the whole document
// built from what the reader reported of it, a slice at a time as the event loop idles, in a
// document of its own that no view shows until it is whole.

#include "QtDocumentSink.h"
#include "ViewText.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

class QTextDocument;

class ViewFill
{
public:
    // `document` is empty, in the settings of the view's.
    ViewFill(std::unique_ptr<RecordedView> recorded, std::unique_ptr<QTextDocument> document,
             std::size_t capacityCharacters);
    ~ViewFill();
    ViewFill(const ViewFill&) = delete;
    ViewFill& operator=(const ViewFill&) = delete;

    // The view's plain text of the whole document, as its document will give it.
    std::string Text() { return recorded_->Text(); }

    // Builds on until `deadline` has passed; true once the document is whole. Throws where
    // the build fails, EStreamError ("Erreur au chargement du flux") where memory runs out:
    // the fill is then over, its document not to be shown.
    bool BuildUntil(std::chrono::steady_clock::time_point deadline);

    // The whole document, once built.
    std::unique_ptr<QTextDocument> TakeDocument() { return std::move(document_); }

private:
    // Tells the sink the events until `deadline` has passed; true once all are told.
    bool ReplayUntil(std::chrono::steady_clock::time_point deadline);

    std::unique_ptr<RecordedView> recorded_;
    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<QtDocumentSink> sink_;
    std::size_t next_ = 0; // the first event not yet told to the sink
};
