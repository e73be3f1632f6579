#include "FileReading.h"

#include "Exceptions.h"
#include "Messages.h"
#include "Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Closes the descriptor on every way out; closing drops the open-file-description lock.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    int get() const { return fd_; }
    // Hands the descriptor on, still open.
    int Release() noexcept { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Converts text in the locale's character set to Windows-1252.
std::string LocaleToWindows1252(const std::string& text)
{
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 ||
        std::strcmp(codeset, "ANSI_X3.4-1968") == 0)
        return windows1252::FromUtf8(text);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == iconv_t(-1)) return windows1252::FromUtf8(text);
    std::string utf8(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (result == std::size_t(-1)) return windows1252::FromUtf8(text);
    utf8.resize(utf8.size() - outLeft);
    return windows1252::FromUtf8(utf8);
}

// File names are bytes; they are shown as UTF-8 text would be.
std::string PathForMessage(const std::string& path)
{
    return windows1252::FromUtf8(path);
}

std::string FileErrorMessage(const char* format, const std::string& path, int errorCode)
{
    return messages::Format(format, {PathForMessage(path), SystemErrorText(errorCode)});
}

// Reads the file to its end into `out`, which has room made for the `expected` bytes that
// the file was measured to hold and grows if it grew since. Returns 0 or the error code.
// The bytes pass through a small buffer that stays in the cache: a string's room cannot be
// had unfilled, and filling it first would cost a pass over all of it.
int ReadAll(int fd, std::string& out, std::size_t expected)
{
    out.clear();
    out.reserve(expected);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(chunk, std::size_t(n));
    }
}

} // namespace

std::string SystemErrorText(int errorCode)
{
    char buffer[512];
    // The GNU form returns a pointer that may or may not be the buffer.
    const char* text = strerror_r(errorCode, buffer, sizeof buffer);
    return LocaleToWindows1252(text != nullptr ? text : "");
}

EFOpenError FileOpenError(const std::string& path, int errorCode)
{
    return EFOpenError(FileErrorMessage(messages::kCannotOpenFile, path, errorCode));
}

EReadError FileReadError(const std::string& path, int errorCode)
{
    return EReadError(FileErrorMessage(messages::kCannotReadFile, path, errorCode));
}

namespace {

// Opens the file at `path` the way both views do: refuses what is not a regular file and
// takes the shared read lock, which lasts until the descriptor is closed.
Descriptor OpenLocked(const std::string& path, struct stat& status)
{
    // Non-blocking, so that opening a FIFO or a device never waits for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) throw FileOpenError(path, errno);

    if (::fstat(fd.get(), &status) != 0) throw FileOpenError(path, errno);
    if (S_ISDIR(status.st_mode)) throw FileOpenError(path, EISDIR);
    if (!S_ISREG(status.st_mode)) throw FileOpenError(path, EINVAL);

    // Deny other writers while the file is read: a writer holding a write lock
    // keeps us out, and our read lock keeps lock-respecting writers out.
    struct flock lock
    {
    };
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    if (::fcntl(fd.get(), F_OFD_SETLK, &lock) != 0) throw FileOpenError(path, errno);
    return fd;
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    struct stat status
    {
    };
    const Descriptor fd = OpenLocked(path, status);
    std::string bytes;
    if (const int error = ReadAll(fd.get(), bytes, std::size_t(status.st_size)); error != 0)
        throw FileReadError(path, error);
    return bytes;
}

FileBytes FileBytes::OfFile(const std::string& path)
{
    struct stat status
    {
    };
    Descriptor fd = OpenLocked(path, status);
    FileBytes file;
    if (!file.Map(fd.get(), std::size_t(status.st_size), 0)) {
        if (const int error = ReadAll(fd.get(), file.read_, std::size_t(status.st_size));
            error != 0)
            throw FileReadError(path, error);
        file.bytes_ = file.read_;
    }
    file.descriptor_ = fd.Release();
    return file;
}

FileBytes FileBytes::OfDescriptor(int descriptor, const std::string& name)
{
    FileBytes file;
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
        if (position >= 0 && position < status.st_size &&
            file.Map(descriptor, std::size_t(status.st_size), std::size_t(position)))
            return file;
    }
    file.read_ = ReadWholeDescriptor(descriptor, name);
    file.bytes_ = file.read_;
    return file;
}

bool FileBytes::Map(int descriptor, std::size_t size, std::size_t position) noexcept
{
    // An empty size may still have bytes to read (the files of /proc): those are read.
    if (size == 0) return false;
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (mapping == MAP_FAILED) return false;
    // Advice only: the reading goes on as well without it.
    (void)::madvise(mapping, size, MADV_SEQUENTIAL);
    mapping_ = mapping;
    mappingSize_ = size;
    bytes_ = std::string_view(static_cast<const char*>(mapping) + position, size - position);
    return true;
}

FileBytes::Pages FileBytes::PagesOf(std::size_t begin, std::size_t end, bool partly) const noexcept
{
    static const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(mapping_);
    const auto first =
        reinterpret_cast<std::uintptr_t>(bytes_.data()) + std::min(begin, bytes_.size());
    const auto last =
        reinterpret_cast<std::uintptr_t>(bytes_.data()) + std::min(end, bytes_.size());
    const std::size_t roundUp = page - 1;
    const std::uintptr_t from = start + (first - start + (partly ? 0 : roundUp)) / page * page;
    const std::uintptr_t to = start + (last - start + (partly ? roundUp : 0)) / page * page;
    return {reinterpret_cast<void*>(from), from < to ? to - from : 0};
}

void FileBytes::Release(std::size_t begin, std::size_t end) const noexcept
{
    if (mapping_ == nullptr) return;
    // The pages of a private mapping never written to come back from the file unchanged.
    const Pages pages = PagesOf(begin, end, false);
    if (pages.size > 0) (void)::madvise(pages.start, pages.size, MADV_DONTNEED);
}

void FileBytes::Populate(std::size_t begin, std::size_t end) const noexcept
{
    if (mapping_ == nullptr) return;
    const Pages pages = PagesOf(begin, end, true);
    if (pages.size > 0) (void)::madvise(pages.start, pages.size, MADV_POPULATE_READ);
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)), read_(std::move(other.read_)),
      bytes_(mapping_ != nullptr ? std::exchange(other.bytes_, {}) : std::string_view(read_))
{
    other.bytes_ = {};
}

FileBytes::~FileBytes()
{
    if (mapping_ != nullptr) ::munmap(mapping_, mappingSize_);
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::string ReadWholeDescriptor(int descriptor, const std::string& name)
{
    std::string bytes;
    struct stat status
    {
    };
    std::size_t expected = 0;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t position = ::lseek(descriptor, 0, SEEK_CUR);
        if (position >= 0 && position < status.st_size)
            expected = std::size_t(status.st_size - position);
    }
    if (const int error = ReadAll(descriptor, bytes, expected); error != 0)
        throw FileReadError(name, error);
    return bytes;
}
