#include "ViewPages.h"

#include <QSizeF>
#include <QTextDocument>

void UseViewPages(QTextDocument& document)
{
    // Tens of thousands of lines of ordinary text to a page: a page's foot comes seldom.
    constexpr qreal kPageHeightPixels = 1 << 20;
    const QSizeF size = document.pageSize();
    if (size.height() != kPageHeightPixels)
        document.setPageSize(QSizeF(size.width(), kPageHeightPixels));
}
