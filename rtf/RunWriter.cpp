#include "RunWriter.h"

namespace rtf {

void RunWriter::ReleaseParagraphEnd()
{
    paragraphEndHeld_ = false;
    sink_.ParagraphEnd(heldParagraph_);
}

void RunWriter::Tab(const CharacterFormat& format)
{
    FlushAll();
    sink_.Tab(format);
}

void RunWriter::LineBreak(const CharacterFormat& format)
{
    FlushAll();
    sink_.LineBreak(format);
}

void RunWriter::ParagraphEnd(const ParagraphFormat& format)
{
    FlushAll();
    CopyFieldByField(heldParagraph_, format);
    paragraphEndHeld_ = true;
}

void RunWriter::DocumentEnd(const ParagraphFormat& format)
{
    FlushRun();
    if (paragraphEndHeld_) {
        paragraphEndHeld_ = false;
        sink_.DocumentEnd(heldParagraph_);
    } else {
        sink_.DocumentEnd(format);
    }
}

} // namespace rtf
