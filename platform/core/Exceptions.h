#pragma once
// The platform's exception classes. Every error that the user sees is one of
// these; its message is 8-bit text in Windows-1252, the system's code page.

#include <exception>
#include <string>

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A file that cannot be opened for reading (missing, no access, locked, not a regular file).
class EFOpenError : public Exception
{
public:
    using Exception::Exception;
};

// A file that opened but could not be read to its end.
class EReadError : public Exception
{
public:
    using Exception::Exception;
};

// A stream that a view cannot take in, neither as RTF nor as plain text.
class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

// Text beyond what a pane can hold.
class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
};

// The platform's own form of running out of memory, for the error box.
class EOutOfMemory : public Exception
{
public:
    using Exception::Exception;
};
