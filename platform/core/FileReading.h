#pragma once
// Reading a whole file the way both views load one: read-only, with other
// writers kept out by a shared lock while it is read, in one piece.

#include <cstddef>
#include <string>
#include <string_view>

// Reads the file at `path` (its bytes as the file system names it) whole.
// Throws EFOpenError when it cannot be opened, locked or is not a regular file,
// and EReadError when it opened but could not be read to its end.
std::string ReadWholeFile(const std::string& path);

// Reads an already open descriptor (a pipe, a terminal, a file) to its end.
// Throws EReadError on failure; `name` names it in the message.
std::string ReadWholeDescriptor(int descriptor, const std::string& name);

// A whole input's bytes for one reading from start to end, without a copy where the system
// allows: a regular file is mapped read-only, with the kernel told that the reading is
// sequential, and stays open under its read lock while the bytes are in use. What cannot be
// mapped (a pipe, a terminal, a file that the system will not map) is read whole instead.
class FileBytes
{
public:
    // The file at `path`, opened, checked and locked as ReadWholeFile does; throws the same.
    static FileBytes OfFile(const std::string& path);
    // An already open descriptor from its current position (standard input); throws
    // EReadError as ReadWholeDescriptor does.
    static FileBytes OfDescriptor(int descriptor, const std::string& name);

    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&&) = delete;
    ~FileBytes();

    std::string_view Bytes() const noexcept { return bytes_; }
    // Whether the bytes are the file's mapping rather than a copy read from it.
    bool Mapped() const noexcept { return mapping_ != nullptr; }
    // Gives back the memory of the whole pages of the mapping between the bytes `begin` and
    // `end`, which a later reading maps again from the file: memory in use then stays what
    // is read at the time, not the whole file. Nothing for bytes that were read.
    void Release(std::size_t begin, std::size_t end) const noexcept;
    // Maps the pages of the bytes between `begin` and `end` ahead of their reading, which then
    // finds them in place. Advice only: nothing for bytes that were read, or that the file no
    // longer holds (the reading faults there as it would have).
    void Populate(std::size_t begin, std::size_t end) const noexcept;

private:
    FileBytes() = default;
    // Maps the file open at `descriptor` from `position`; false when it cannot be mapped.
    bool Map(int descriptor, std::size_t size, std::size_t position) noexcept;
    // The mapping's whole pages between the bytes `begin` and `end`, or, `partly`, every page
    // that holds one of them.
    struct Pages
    {
        void* start;
        std::size_t size;
    };
    Pages PagesOf(std::size_t begin, std::size_t end, bool partly) const noexcept;

    // Held open for the read lock, when the file was opened here.
    int descriptor_ = -1;
    void* mapping_ = nullptr;
    std::size_t mappingSize_ = 0;
    std::string read_;
    std::string_view bytes_;
};

// The error for a file that cannot be opened, from the system's error code.
class EFOpenError;
EFOpenError FileOpenError(const std::string& path, int errorCode);

class EReadError;
EReadError FileReadError(const std::string& path, int errorCode);

// The system's description of an error code, in the user's locale, as Windows-1252.
std::string SystemErrorText(int errorCode);
