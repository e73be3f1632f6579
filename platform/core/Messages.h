#pragma once
// Every text that the user reads, in Windows-1252: the window's error boxes and rtfstrip's
// lines on its standard error and output. A translation changes this file alone. In a
// format, each "%s" stands for one field, filled in order by Format().

#include <initializer_list>
#include <string>
#include <string_view>

namespace messages {

// A file that cannot be opened: its full path, then the system's description of the cause.
inline constexpr const char* kCannotOpenFile = "Impossible d'ouvrir le fichier \"%s\". %s";
// A file that opened but could not be read to its end: the same two fields.
inline constexpr const char* kCannotReadFile = "Erreur de lecture du fichier \"%s\". %s";
// Bytes that the rich-text view can take in neither as RTF nor as plain text.
inline constexpr const char* kCannotLoadStream = "Erreur au chargement du flux";
// Text beyond what a pane can hold.
inline constexpr const char* kBeyondMemoCapacity = "Le texte d\xE9passe la capacit\xE9 du m\xE9mo";
inline constexpr const char* kOutOfMemory = "M\xE9moire insuffisante";

// rtfstrip: the start of each line it writes to its standard error.
inline constexpr const char* kRtfstripErrorPrefix = "rtfstrip: ";
// rtfstrip: its standard output cannot be written, with the system's description of the cause.
inline constexpr const char* kCannotWriteOutput = "Erreur d'\xE9"
                                                  "criture de la sortie. %s";
// rtfstrip: a command line it cannot take, what is wrong and the short usage.
inline constexpr const char* kBadCommandLine = "%s (%s)";
// rtfstrip: its answer to --version, with the program's version.
inline constexpr const char* kRtfstripVersion = "rtfstrip (rtfprism) %s\n";

// `format` with each "%s" replaced by the next field; a field's own "%s" stays as it is, and
// a "%s" left without a field becomes nothing.
std::string Format(std::string_view format, std::initializer_list<std::string_view> fields);

} // namespace messages
