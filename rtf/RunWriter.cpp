/*
 * Feeds the reader's events to the current TableBuilder, while the run's text, the paragraph end
 * and the table depth each wait for a later call. An event such as a tab first settles the depth,
 * then sends the run and the held end, and only then itself. The run is empty while an end is
 * held, since new text releases the end first. A note swaps the builder and puts the old state
 * back afterwards.
 */
#include "RunWriter.h"

namespace rtf {

void RunWriter::ReleaseParagraphEnd()
{
    paragraphEndHeld_ = false;
    sink_->ParagraphEnd(heldParagraph_);
    // Sent after the end they waited for, so that they land in the next paragraph.
    if (!heldShapes_.empty()) [[unlikely]]
        ReleaseShapes();
}

void RunWriter::ReleaseShapes()
{
    for (const Shape& shape : heldShapes_)
        sink_->ShapeAt(shape);
    heldShapes_.clear();
}

void RunWriter::ShapeAt(const Shape& shape)
{
    // A shape in a table's cell is not drawn, and opens no cell for itself.
    if (wantedDepth_ != 0) return;
    EnterWantedDepth();
    FlushRun();
    if (paragraphEndHeld_)
        heldShapes_.push_back(shape);
    else
        sink_->ShapeAt(shape);
}

void RunWriter::Tab(const CharacterFormat& format)
{
    EnterWantedDepth();
    FlushAll();
    sink_->Tab(format);
}

void RunWriter::LineBreak(const CharacterFormat& format)
{
    EnterWantedDepth();
    FlushAll();
    sink_->LineBreak(format);
}

void RunWriter::ParagraphMark(const CharacterFormat& format)
{
    EnterWantedDepth();
    FlushAll();
    sink_->ParagraphMark(format);
}

void RunWriter::ParagraphEnd(const ParagraphFormat& format)
{
    EnterWantedDepth();
    // With two \par in a row the first end is sent here and the second held, so only one waits at
    // a time.
    FlushAll();
    CopyFieldByField(heldParagraph_, format);
    paragraphEndHeld_ = true;
}

void RunWriter::DocumentEnd(const ParagraphFormat& format, const RecordedEvents& notes)
{
    FlushRun();
    // Shapes after the last paragraph's end are the last paragraph's, there being no other.
    ReleaseShapes();
    // After `a\par` the held format ends the document; `format` serves when no end is held.
    const ParagraphFormat& last = paragraphEndHeld_ ? heldParagraph_ : format;
    if (!notes.Empty()) {
        // The body's last paragraph ends, and the notes follow it outside any table.
        sink_->ParagraphEnd(last);
        paragraphEndHeld_ = false;
        sink_->Enter(0);
        notes.ReplayInto(*sink_);
        sink_->DocumentEnd(ParagraphFormat());
        return;
    }
    paragraphEndHeld_ = false;
    sink_->DocumentEnd(last);
}

void RunWriter::EndCell(int depth, const ParagraphFormat& format)
{
    // Put back below, while the builder stays at `depth` until a later event needs the change.
    const int following = wantedDepth_;
    wantedDepth_ = depth;
    EnterWantedDepth();
    FlushAll();
    sink_->EndCell(format);
    wantedDepth_ = following;
}

void RunWriter::EndRow(int depth)
{
    const int following = wantedDepth_;
    wantedDepth_ = depth;
    EnterWantedDepth();
    FlushAll();
    sink_->EndRow();
    wantedDepth_ = following;
}

void RunWriter::PictureAt(const Picture& picture, const CharacterFormat& format)
{
    EnterWantedDepth();
    FlushAll();
    sink_->PictureAt(picture, format);
}

void RunWriter::LinkBegin(std::string_view target)
{
    EnterWantedDepth();
    FlushAll();
    sink_->LinkBegin(target);
}

void RunWriter::LinkEnd()
{
    // A paragraph end held stays held: the document may end after the link.
    FlushRun();
    sink_->LinkEnd();
}

void RunWriter::BeginNote(TableBuilder& notes)
{
    // Must go out before the builder changes, or the body's text would land in the note.
    FlushRun();
    // There is one slot, so a note has to end before the next begins.
    resumed_ = {sink_, paragraphEndHeld_, heldParagraph_, depth_};
    sink_ = &notes;
    paragraphEndHeld_ = false;
    depth_ = 0;
    sink_->NoteBegin();
}

void RunWriter::EndNote(const ParagraphFormat& format)
{
    FlushRun();
    sink_->Enter(0);
    sink_->NoteEnd(paragraphEndHeld_ ? heldParagraph_ : format);
    sink_ = resumed_.sink;
    paragraphEndHeld_ = resumed_.paragraphEndHeld;
    // A \par inside the note overwrites this format.
    CopyFieldByField(heldParagraph_, resumed_.heldParagraph);
    depth_ = resumed_.depth;
}

} // namespace rtf
