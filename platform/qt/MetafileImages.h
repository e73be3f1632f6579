#pragma once
// A Windows metafile or an enhanced metafile drawn in Qt: what the Qt-free reading of its
// records says it draws, scaled from its frame onto an image of the size it is shown at.

#include "DocumentSink.h"

#include <QImage>
#include <QSize>

// The metafile `picture` drawn onto `size` pixels, or a null image when it is not a metafile
// or draws nothing.
QImage DrawnMetafile(const rtf::Picture& picture, QSize size);
