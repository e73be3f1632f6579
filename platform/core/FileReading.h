#pragma once
// Reading a whole file the way both views load one: read-only, with other
// writers kept out by a shared lock while it is read, in one piece.

#include <string>

// Reads the file at `path` (its bytes as the file system names it) whole.
// Throws EFOpenError when it cannot be opened, locked or is not a regular file,
// and EReadError when it opened but could not be read to its end.
std::string ReadWholeFile(const std::string& path);

// Reads an already open descriptor (a pipe, a terminal, a file) to its end.
// Throws EReadError on failure; `name` names it in the message.
std::string ReadWholeDescriptor(int descriptor, const std::string& name);

// The error for a file that cannot be opened, from the system's error code.
class EFOpenError;
EFOpenError FileOpenError(const std::string& path, int errorCode);

class EReadError;
EReadError FileReadError(const std::string& path, int errorCode);

// The system's description of an error code, in the user's locale, as Windows-1252.
std::string SystemErrorText(int errorCode);
