// libFuzzer driver: any bytes read as a Windows metafile and as an enhanced metafile, and
// drawn as the view draws a metafile picture.
#include "OffscreenApplication.h"

#include "MetafileImages.h"
#include "Metafiles.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& drawing :
         {metafile::ReadWindowsMetafile(bytes), metafile::ReadEnhancedMetafile(bytes)})
        if (drawing && (drawing->shapes.empty() || drawing->shapes.size() > metafile::kMaxShapes))
            std::abort();
    for (const rtf::PictureKind kind :
         {rtf::PictureKind::WindowsMetafile, rtf::PictureKind::EnhancedMetafile}) {
        rtf::Picture picture;
        picture.kind = kind;
        picture.data = bytes;
        const QImage image = DrawnMetafile(picture, QSize(64, 48));
        if (!image.isNull() && image.size() != QSize(64, 48)) std::abort();
    }
    return 0;
}
