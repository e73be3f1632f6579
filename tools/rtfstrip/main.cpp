// rtfstrip: the converter as a command-line filter.

#include "Options.h"
#include "Strip.h"

#include "Exceptions.h"
#include "FileReading.h"
#include "Messages.h"
#include "ReadingAhead.h"
#include "Version.h"
#include "Windows1252.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <new>
#include <signal.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One line on the standard error, its text as it is.
void WriteErrorLine(const std::string& text)
{
    const std::string line = messages::kRtfstripErrorPrefix + text + "\n";
    std::fputs(line.c_str(), stderr);
}

// Messages are Windows-1252 inside the system; a terminal reads UTF-8.
void Complain(const std::string& message)
{
    WriteErrorLine(windows1252::ToUtf8(message));
}

// A named file is mapped, standard input read (or mapped when it is a regular file).
FileBytes OpenInput(const std::string& file)
{
    if (file.empty() || file == "-") return FileBytes::OfDescriptor(STDIN_FILENO, "-");
    return FileBytes::OfFile(file);
}

// Writes every byte or says why not; a closed pipe or a full disk is a failure.
bool WriteAll(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Complain(messages::Format(messages::kCannotWriteOutput, {SystemErrorText(errno)}));
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// A mapped file that shrinks while it is read (a writer that ignores the read lock), or whose
// disk fails, faults where a read would have failed: the fault ends the run the way a read
// error does, with its message. The line is made before the reading starts, since a signal
// handler can only write it; it lives outside main for the handler's sake alone.
std::string readFailedLine;

void ReadFailed(int)
{
    (void)!::write(STDERR_FILENO, readFailedLine.data(), readFailedLine.size());
    ::_exit(1);
}

void ReportFaultsAsReadErrors(const std::string& file)
{
    const std::string name = file.empty() ? "-" : file;
    readFailedLine = messages::kRtfstripErrorPrefix +
                     windows1252::ToUtf8(FileReadError(name, EIO).Message()) + "\n";
    struct sigaction action
    {
    };
    action.sa_handler = ReadFailed;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // A closed pipe is reported as a write error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    const auto options = ParseStripOptions(argc, argv, error);
    if (!options) {
        // The command line's own bytes, and its messages, are shown as they are.
        WriteErrorLine(
            messages::Format(messages::kBadCommandLine, {error, messages::kRtfstripUsage}));
        return 2;
    }
    if (options->help) return WriteAll(messages::kRtfstripHelp) ? 0 : 1;
    if (options->version)
        return WriteAll(messages::Format(messages::kRtfstripVersion, {kProgramVersion})) ? 0 : 1;

    try {
        const FileBytes input = OpenInput(options->file);
        if (input.Mapped()) ReportFaultsAsReadErrors(options->file);
        // The mapping's pages come and go beside the conversion.
        ReadingAhead ahead(input);
        // The output goes out in pieces as it is made; a piece that cannot be written ends it.
        return StripInPieces(*options, input.Bytes(), WriteAll,
                             [&](std::size_t begin, std::size_t end) { ahead.Read(begin, end); })
                   ? 0
                   : 1;
    } catch (const Exception& failure) {
        Complain(failure.Message());
    } catch (const std::bad_alloc&) {
        Complain(messages::kOutOfMemory);
    }
    return 1;
}
