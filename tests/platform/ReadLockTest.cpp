// The read lock of a file load is held while the bytes are read, not only taken before
// or after: a writer that respects locks is refused at the moment of the read. To see
// that moment, this test binary puts its own `read` in front of the C library's; it
// looks only at the file under test and passes every call on unchanged.

#include "FileReading.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The file whose reads are watched, and what a writer met during them.
struct Watch
{
    ino_t inode = 0;
    dev_t device = 0;
    std::string path;
    int readsSeen = 0;
    int writerRefused = 0;
};
Watch* watch = nullptr;

// Whether another open of the file could take a write lock right now, as a writer
// that respects locks would ask before writing.
bool WriterWouldBeRefused(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool refused = ::fcntl(fd, F_OFD_SETLK, &lock) != 0;
    ::close(fd);
    return refused;
}

bool IsWatched(int fd)
{
    struct stat status
    {
    };
    return watch != nullptr && ::fstat(fd, &status) == 0 && status.st_ino == watch->inode &&
           status.st_dev == watch->device;
}

// A file of this run's own, so that runs side by side never lock each other's.
std::string MakeFile(const std::string& bytes)
{
    std::string path = ::testing::TempDir() + "read-lock-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(ReadLock, WritersAreRefusedWhileTheFileIsRead)
{
    const std::string path = MakeFile("{\\rtf1 verrou}");
    ASSERT_FALSE(path.empty());
    struct stat status
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    Watch seen{status.st_ino, status.st_dev, path};
    ASSERT_FALSE(WriterWouldBeRefused(path));

    watch = &seen;
    const std::string bytes = ReadWholeFile(path);
    watch = nullptr;

    EXPECT_EQ(bytes, "{\\rtf1 verrou}");
    ASSERT_GT(seen.readsSeen, 0);
    EXPECT_EQ(seen.writerRefused, seen.readsSeen);
    // The lock goes with the file's closing.
    EXPECT_FALSE(WriterWouldBeRefused(path));
    ::unlink(path.c_str());
}

// A mapped file is read as long as its bytes are in use: the lock lasts as long.
TEST(ReadLock, WritersAreRefusedWhileAMappedFileIsInUse)
{
    const std::string path = MakeFile("{\\rtf1 carte}");
    ASSERT_FALSE(path.empty());
    {
        FileBytes file = FileBytes::OfFile(path);
        EXPECT_TRUE(file.Mapped());
        EXPECT_EQ(file.Bytes(), "{\\rtf1 carte}");
        EXPECT_TRUE(WriterWouldBeRefused(path));
        // Moved, the bytes and the lock go with it.
        const FileBytes moved(std::move(file));
        EXPECT_EQ(moved.Bytes(), "{\\rtf1 carte}");
        EXPECT_TRUE(WriterWouldBeRefused(path));
    }
    EXPECT_FALSE(WriterWouldBeRefused(path));
    ::unlink(path.c_str());
}

// What has no size to map is read, and a descriptor is taken from where it stands.
TEST(ReadLock, WhatCannotBeMappedIsRead)
{
    const std::string empty = MakeFile("");
    ASSERT_FALSE(empty.empty());
    const FileBytes none = FileBytes::OfFile(empty);
    EXPECT_FALSE(none.Mapped());
    EXPECT_EQ(none.Bytes(), "");
    ::unlink(empty.c_str());

    const std::string path = MakeFile("skip:{\\rtf1 rest}");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 5, SEEK_SET), 5);
    {
        const FileBytes rest = FileBytes::OfDescriptor(fd, "-");
        EXPECT_TRUE(rest.Mapped());
        EXPECT_EQ(rest.Bytes(), "{\\rtf1 rest}");
    }
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ASSERT_EQ(::write(pipeEnds[1], "piped", 5), 5);
    ::close(pipeEnds[1]);
    const FileBytes piped = FileBytes::OfDescriptor(pipeEnds[0], "-");
    EXPECT_FALSE(piped.Mapped());
    EXPECT_EQ(piped.Bytes(), "piped");
    ::close(pipeEnds[0]);
    ::close(fd);
    ::unlink(path.c_str());
}

} // namespace

// Every read of this process comes here first.
extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto next = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    if (IsWatched(fd)) {
        ++watch->readsSeen;
        watch->writerRefused += WriterWouldBeRefused(watch->path);
    }
    return next(fd, buffer, size);
}
