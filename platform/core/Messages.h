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

// rtfstrip: a command line it cannot take, with what is wrong and the short usage.
inline constexpr const char* kBadCommandLine = "%s (%s)";
inline constexpr const char* kOnlyOneFile = "only one FILE may be given";
inline constexpr const char* kMaxLenNeedsNumber = "option '--max-len' requires a number";
inline constexpr const char* kMaxLenInvalidNumber = "invalid number for '--max-len': '%s'";
inline constexpr const char* kUnrecognizedOption = "unrecognized option '%s'";
inline constexpr const char* kRtfstripUsage =
    "usage: rtfstrip [--single-line] [--max-len N] [--utf8] [--view | --view-text] [FILE]";

// rtfstrip: its answers to --help and to --version, with the program's version.
inline constexpr const char* kRtfstripHelp =
    "Usage: rtfstrip [OPTION]... [FILE]\n"
    "Strip RTF markup from FILE (standard input when FILE is absent or -) and write\n"
    "the plain text to standard output, byte for byte.\n"
    "\n"
    "      --single-line  write a paragraph or line break as one space\n"
    "      --max-len N    cut a longer result to N bytes followed by \"...\"\n"
    "                     (0 or below: no limit, the default)\n"
    "      --utf8         write the result as UTF-8 rather than Windows-1252\n"
    "      --view         load FILE as the rich-text view does and strip the view's\n"
    "                     plain text, as the window's third pane shows it\n"
    "      --view-text    write the rich-text view's plain text of FILE\n"
    "      --help         display this help and exit\n"
    "      --version      output version information and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or the output cannot be\n"
    "written, 2 on a bad command line.\n";
inline constexpr const char* kRtfstripVersion = "rtfstrip (rtfprism) %s\n";

// `format` with each "%s" replaced by the next field; a field's own "%s" stays as it is, and
// a "%s" left without a field becomes nothing.
std::string Format(std::string_view format, std::initializer_list<std::string_view> fields);

} // namespace messages
