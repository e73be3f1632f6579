#include "ParagraphSpaces.h"

#include "QtBorders.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// Whether some block has a space before and some one a space after, without a walk through
// the blocks: most documents space their paragraphs on one side only.
bool SpacesOnBothSides(const QTextDocument& document)
{
    const QList<QTextFormat> formats = document.allFormats();
    const auto has = [&formats](qreal (QTextBlockFormat::*margin)() const) {
        return std::any_of(formats.begin(), formats.end(), [margin](const QTextFormat& format) {
            return format.isBlockFormat() && (format.toBlockFormat().*margin)() > 0;
        });
    };
    return has(&QTextBlockFormat::topMargin) && has(&QTextBlockFormat::bottomMargin);
}

} // namespace

void AddSpacesBetweenParagraphs(QTextDocument& document)
{
    if (!SpacesOnBothSides(document)) return;
    QTextBlock above = document.begin();
    qreal aboveSpace = above.blockFormat().bottomMargin();
    for (QTextBlock below = above.next(); below.isValid(); above = below, below = below.next()) {
        QTextBlockFormat format = below.blockFormat();
        // Where either space is none, the larger of the two is already their sum.
        if (aboveSpace > 0 && format.topMargin() > 0 && PlaceOf(above) == PlaceOf(below)) {
            format.setTopMargin(format.topMargin() + aboveSpace);
            QTextCursor(below).setBlockFormat(format);
        }
        aboveSpace = format.bottomMargin();
    }
}
