#pragma once
// Between the reader and its sink: gathers text of one format into a single run, and holds
// each paragraph end back until something follows it, so that the last \par of a document
// ends its last paragraph instead of opening an empty one (as word processors read it).

#include "DocumentSink.h"
#include "FormatCopy.h"
#include "Utf8.h"

#include <string>
#include <string_view>

namespace rtf {

// What the font table says of the font that a group's font number names.
struct FontFace
{
    std::string_view family; // empty for the view's default face
    FontKind kind = FontKind::Unknown;
    bool fixedPitch = false;
};

class RunWriter
{
public:
    explicit RunWriter(DocumentSink& sink) : sink_(sink) {}

    // Makes `format`, set in `face`, the format of the text appended next; a change ends the
    // current run.
    void SetFormat(const CharacterFormat& format, const FontFace& face)
    {
        if (SameFormat(format, face, runFormat_)) return;
        FlushRun();
        CopyFieldByField(runFormat_, format);
        runFormat_.fontFamily = face.family;
        runFormat_.fontKind = face.kind;
        runFormat_.fixedPitch = face.fixedPitch;
    }
    // Text in the current format, after any paragraph end that was held back.
    void AppendText(std::string_view utf8)
    {
        if (paragraphEndHeld_) ReleaseParagraphEnd();
        run_.append(utf8);
    }
    void AppendCharacter(char32_t c)
    {
        if (paragraphEndHeld_) ReleaseParagraphEnd();
        AppendUtf8(run_, c);
    }

    void Tab(const CharacterFormat& format);
    void LineBreak(const CharacterFormat& format);
    void ParagraphEnd(const ParagraphFormat& format);
    // `format` is the format of the paragraph still open at the end of the bytes.
    void DocumentEnd(const ParagraphFormat& format);

private:
    // Equality of formats, but with font names compared by where they are stored: the
    // reader's names stay put, and this is asked at every change of group. `format`'s own
    // face is not looked at.
    static bool SameFormat(const CharacterFormat& a, const FontFace& face,
                           const CharacterFormat& b) noexcept
    {
        return face.family.data() == b.fontFamily.data() &&
               face.family.size() == b.fontFamily.size() && face.kind == b.fontKind &&
               face.fixedPitch == b.fixedPitch && a.bold == b.bold && a.italic == b.italic &&
               a.strikeThrough == b.strikeThrough &&
               a.doubleStrikeThrough == b.doubleStrikeThrough && a.underline == b.underline &&
               a.verticalPosition == b.verticalPosition &&
               a.baselineOffsetHalfPoints == b.baselineOffsetHalfPoints &&
               a.capitals == b.capitals && a.fontSizeHalfPoints == b.fontSizeHalfPoints &&
               a.effect == b.effect && a.letterSpacingTwips == b.letterSpacingTwips &&
               a.kerningHalfPoints == b.kerningHalfPoints && a.textColor == b.textColor &&
               a.backgroundColor == b.backgroundColor;
    }

    void FlushRun()
    {
        if (!run_.empty()) {
            sink_.Text(run_, runFormat_);
            run_.clear();
        }
    }
    void FlushAll()
    {
        FlushRun();
        if (paragraphEndHeld_) ReleaseParagraphEnd();
    }
    void ReleaseParagraphEnd();

    DocumentSink& sink_;
    std::string run_;
    CharacterFormat runFormat_;
    bool paragraphEndHeld_ = false;
    ParagraphFormat heldParagraph_;
};

} // namespace rtf
