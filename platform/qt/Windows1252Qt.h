#pragma once
// Windows-1252 text in and out of Qt's strings, for the components that show it.

#include <QString>

#include <string>
#include <string_view>

namespace windows1252 {

QString ToQString(std::string_view bytes);

// Characters that the code page lacks become "?".
std::string FromQString(const QString& text);

} // namespace windows1252
