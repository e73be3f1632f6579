#pragma once
// The pictures of the view's document in their order: the format each is shown in and the
// image the document holds for it.

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <vector>

struct ShownImage
{
    QTextImageFormat format;
    QImage image;
};

inline std::vector<ShownImage> DocumentImages(const QTextDocument& document)
{
    std::vector<ShownImage> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QTextImageFormat image = format.toImageFormat();
            images.push_back(
                {image, document.resource(QTextDocument::ImageResource, QUrl(image.name()))
                            .value<QImage>()});
        }
    return images;
}
