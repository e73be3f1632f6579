#pragma once
// How tall a paragraph's lines are. A word processor makes a face's single line as tall as
// the face's own table says (the OS/2 table's Windows ascent and descent, with the gap that
// the hhea table adds beyond them, or its typographic metrics when the face asks for those);
// Qt adds the hhea gap to the Windows ascent and descent, which makes the lines of a face such
// as Carlito a fifth taller. The block's line height brings Qt's lines to the word processor's.

#include <QHash>
#include <QString>
#include <QTextBlockFormat>

class QFont;

// A face's single line, in pixels: as a word processor has it, and as Qt lays it out (its
// ascent, descent and leading, rounded up as its layout does). Both 0 when the face gives no
// metrics to go by; Qt's own line heights are kept then.
struct FaceLineHeights
{
    double word = 0;
    double qt = 0;
    bool operator==(const FaceLineHeights&) const = default;
};

// Each face and size measured once.
class LineHeightLookup
{
public:
    FaceLineHeights Of(const QFont& font);

private:
    QHash<QString, FaceLineHeights> known_;
};

// Sets the block's line height for \sl (`spacingTwips`: 0 single, positive "at least",
// negative "exactly"; with `multiple` a multiple of single spacing, 240 being one line) in a
// paragraph whose text is in the face of `lines`.
void SetLineSpacing(QTextBlockFormat& block, int spacingTwips, bool multiple,
                    FaceLineHeights lines);
