#include "ViewFill.h"

#include "ViewLoad.h"

#include <QTextDocument>

#include <algorithm>

namespace {
// Events told between two looks at the clock: a few microseconds' work.
constexpr std::size_t kEventsBetweenLooks = 256;
} // namespace

ViewFill::ViewFill(std::unique_ptr<RecordedView> recorded, std::unique_ptr<QTextDocument> document,
                   std::size_t capacityCharacters)
    : recorded_(std::move(recorded)), document_(std::move(document)),
      sink_(std::make_unique<QtDocumentSink>(*document_, capacityCharacters))
{
}

ViewFill::~ViewFill()
{
    // A fill given up leaves a document that nobody shows: nothing of it is completed.
    if (sink_) sink_->Abandon();
}

bool ViewFill::ReplayUntil(std::chrono::steady_clock::time_point deadline)
{
    const rtf::RecordedEvents& events = recorded_->events;
    while (next_ < events.Size()) {
        const std::size_t end = std::min(events.Size(), next_ + kEventsBetweenLooks);
        events.ReplayInto(*sink_, next_, end);
        next_ = end;
        if (std::chrono::steady_clock::now() >= deadline && next_ < events.Size()) return false;
    }
    return true;
}

bool ViewFill::BuildUntil(std::chrono::steady_clock::time_point deadline)
{
    if (!sink_) return true;
    bool whole = false;
    try {
        AsTheViewsLoad([&] { whole = ReplayUntil(deadline); });
    } catch (...) {
        sink_->Abandon();
        sink_.reset();
        document_.reset();
        throw;
    }
    if (!whole) return false;
    sink_.reset(); // the document's end was the last event: the sink has completed it
    recorded_->WaitForText();
    recorded_->events = rtf::RecordedEvents(rtf::RecordedEvents::WholeDocument{});
    return true;
}
