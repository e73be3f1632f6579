#pragma once
// A laid-out document drawn as the view draws it: the decorations under the text, Qt's own
// drawing of the document, the decorations over the text, on white.

#include "BlockDecorations.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

inline QImage DrawDecorated(QTextDocument& document, int width)
{
    const QSizeF size = document.documentLayout()->documentSize();
    QImage image(width, int(size.height()) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF area(0, 0, image.width(), image.height());
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::UnderText);
    document.drawContents(&painter, area);
    PaintBlockDecorations(painter, document, area, Qt::black, DecorationLayer::OverText);
    return image;
}
