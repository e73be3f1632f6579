#pragma once
// Between the reader and its sink: gathers text of one format into a single run, and holds
// each paragraph end back until something follows it, so that the last \par of a document
// ends its last paragraph instead of opening an empty one (as word processors read it).

#include "DocumentSink.h"
#include "FormatCopy.h"
#include "Tables.h"
#include "Utf8.h"

#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// What the font table says of the font that a group's font number names.
struct FontFace
{
    std::string_view family; // empty for the view's default face
    FontKind kind = FontKind::Unknown;
    bool fixedPitch = false;
    bool symbolCharset = false;
};

// `to` becomes `format` set in `face`: the format's own fields, and the face's in place of its.
inline void CopyInFace(CharacterFormat& to, const CharacterFormat& format,
                       const FontFace& face) noexcept
{
    CopyFieldByField(to, format);
    to.fontFamily = face.family;
    to.fontKind = face.kind;
    to.fixedPitch = face.fixedPitch;
    to.symbolCharset = face.symbolCharset;
}

class RunWriter
{
public:
    explicit RunWriter(TableBuilder& sink) : sink_(&sink) {}

    // Makes `format`, set in `face`, the format of the text appended next; a change ends the
    // current run.
    void SetFormat(const CharacterFormat& format, const FontFace& face)
    {
        if (SameFormat(format, face, runFormat_)) return;
        FlushRun();
        CopyInFace(runFormat_, format, face);
    }
    // Text in the current format, after any paragraph end that was held back.
    void AppendText(std::string_view utf8)
    {
        BeforeText();
        run_.append(utf8);
    }
    void AppendCharacter(char32_t c)
    {
        BeforeText();
        AppendUtf8(run_, c);
    }

    void Tab(const CharacterFormat& format);
    void LineBreak(const CharacterFormat& format);
    void ParagraphEnd(const ParagraphFormat& format);
    void ParagraphMark(const CharacterFormat& format);
    // `format` is the format of the paragraph still open at the end of the bytes; `notes`
    // follow the body.
    void DocumentEnd(const ParagraphFormat& format, const RecordedEvents& notes);

    // The table depth of what follows (0: outside tables).
    void SetTableDepth(int depth) noexcept { wantedDepth_ = depth; }
    // \cell and \row at `depth`, ending the paragraph in `format`.
    void EndCell(int depth, const ParagraphFormat& format);
    void EndRow(int depth);
    void PictureAt(const Picture& picture, const CharacterFormat& format);
    // After a paragraph end held back, the shape waits for it: it is of the next paragraph.
    // One in a table is left out.
    void ShapeAt(const Shape& shape);
    void LinkBegin(std::string_view target);
    void LinkEnd();
    // A note's text goes to `notes` until EndNote, which ends its last paragraph in `format`;
    // the text around it goes on where it was, a held paragraph end still held.
    void BeginNote(TableBuilder& notes);
    void EndNote(const ParagraphFormat& format);

private:
    // Equality of formats, but with font names compared by where they are stored: the
    // reader's names stay put, and this is asked at every change of group. `format`'s own
    // face is not looked at.
    static bool SameFormat(const CharacterFormat& a, const FontFace& face,
                           const CharacterFormat& b) noexcept
    {
        return face.family.data() == b.fontFamily.data() &&
               face.family.size() == b.fontFamily.size() && face.kind == b.fontKind &&
               face.fixedPitch == b.fixedPitch && face.symbolCharset == b.symbolCharset &&
               SameBesidesFace(a, b);
    }

    void FlushRun()
    {
        if (!run_.empty()) {
            sink_->Text(run_, runFormat_);
            run_.clear();
        }
    }
    void BeforeText()
    {
        if (paragraphEndHeld_ || depth_ != wantedDepth_) [[unlikely]] {
            EnterWantedDepth();
            if (paragraphEndHeld_) ReleaseParagraphEnd();
        }
    }
    // Makes the table depth asked for the builder's, what came before being at the old one.
    void EnterWantedDepth()
    {
        if (depth_ == wantedDepth_) return;
        FlushRun();
        if (paragraphEndHeld_) ReleaseParagraphEnd();
        depth_ = wantedDepth_;
        sink_->Enter(depth_);
    }
    void FlushAll()
    {
        FlushRun();
        if (paragraphEndHeld_) ReleaseParagraphEnd();
    }
    void ReleaseParagraphEnd();
    void ReleaseShapes();

    TableBuilder* sink_;
    std::string run_;
    CharacterFormat runFormat_;
    bool paragraphEndHeld_ = false;
    ParagraphFormat heldParagraph_;
    std::vector<Shape> heldShapes_; // of the paragraph after the held end
    int depth_ = 0;
    int wantedDepth_ = 0;
    // Where the text around a note goes on once the note ends.
    struct Resumed
    {
        TableBuilder* sink = nullptr;
        bool paragraphEndHeld = false;
        ParagraphFormat heldParagraph;
        int depth = 0;
    } resumed_;
};

} // namespace rtf
