// rtfstrip: the converter as a command-line filter.

#include "Options.h"
#include "Strip.h"

#include "Exceptions.h"
#include "FileReading.h"
#include "Messages.h"
#include "Version.h"
#include "ViewText.h"
#include "Windows1252.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <new>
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

std::string ReadInput(const std::string& file)
{
    if (file.empty() || file == "-") return ReadWholeDescriptor(STDIN_FILENO, "-");
    return ReadWholeFile(file);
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

// The output could not be written; the message says so already.
struct OutputFailed
{
};

// The view's text goes out a piece at a time as the reader makes it, never whole.
bool WriteViewTextOfInput(const StripOptions& options, const std::string& input)
{
    try {
        WriteViewText(input, options.utf8, [](std::string_view piece) {
            if (!WriteAll(piece)) throw OutputFailed();
        });
    } catch (const OutputFailed&) {
        return false;
    }
    return true;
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
        const std::string input = ReadInput(options->file);
        if (options->source == StripOptions::Source::RichTextViewText)
            return WriteViewTextOfInput(*options, input) ? 0 : 1;
        return WriteAll(Strip(*options, input)) ? 0 : 1;
    } catch (const Exception& failure) {
        Complain(failure.Message());
    } catch (const std::bad_alloc&) {
        Complain(messages::kOutOfMemory);
    }
    return 1;
}
