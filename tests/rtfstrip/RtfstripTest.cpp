// rtfstrip run as a process: exact bytes in and out, exit codes, messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::string_literals;

namespace {

struct ProcessResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// In a child process: becomes rtfstrip with `arguments`, in the C locale.
[[noreturn]] void ExecStrip(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv = {const_cast<char*>(RTFSTRIP_PATH)};
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    setenv("LC_ALL", "C", 1);
    execv(RTFSTRIP_PATH, argv.data());
    _exit(127);
}

// Runs rtfstrip with `arguments`, feeding `input` on standard input.
ProcessResult RunStrip(const std::vector<std::string>& arguments, const std::string& input = "")
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        ExecStrip(arguments);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ProcessResult run;
    std::size_t written = 0;
    pollfd fds[3] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (input.empty()) {
        close(in[1]);
        fds[0].fd = -1;
    }
    while (fds[1].fd >= 0 || fds[2].fd >= 0) {
        if (poll(fds, 3, 10000) <= 0) break;
        if (fds[0].fd >= 0 && (fds[0].revents & (POLLOUT | POLLERR))) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0) written += std::size_t(n);
            if (n < 0 || written == input.size()) {
                close(in[1]);
                fds[0].fd = -1;
            }
        }
        for (int k = 1; k < 3; ++k) {
            if (fds[k].fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP))) {
                char buffer[65536];
                const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fds[k].fd);
                    fds[k].fd = -1;
                } else {
                    (k == 1 ? run.out : run.err).append(buffer, std::size_t(n));
                }
            }
        }
    }
    if (fds[0].fd >= 0) close(in[1]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class Rtfstrip : public testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("rtfstrip-test-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path folder_;
};

TEST_F(Rtfstrip, WritesTheConvertersExactBytes)
{
    // Zero bytes and high bytes pass through untouched; the escape's byte is not recoded.
    const std::string file = WriteFile("a.rtf", "{\\rtf1 caf\\'e9 \\'00x\x80\\par y}"s);
    const ProcessResult run = RunStrip({file});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "caf\xE9 \0x\x80\r\ny"s);
    EXPECT_EQ(run.err, "");
}

// Runs rtfstrip with its standard input open on `path` from `offset`; returns its output.
std::string RunStripOnFile(const std::vector<std::string>& arguments, const std::string& path,
                           off_t offset, const std::string& outputPath)
{
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(path.c_str(), O_RDONLY);
        lseek(in, offset, SEEK_SET);
        dup2(in, 0);
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        ExecStrip(arguments);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream output(outputPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>()};
}

// A document of many pieces: the blanks that start its text, the cut and the early stop are
// decided the same as for a short one, whether the file is named or is standard input.
TEST_F(Rtfstrip, LargeDocumentsGiveTheSameBytes)
{
    constexpr int kParagraphs = 100000;
    std::string body;
    std::string text;
    for (int i = 0; i < kParagraphs; ++i) {
        body += "word{\\b bold}\\par\r\n";
        text += "word\r\n";
    }
    const std::string document = "{\\rtf1\\pard " + body + "\\par\\par}";
    const std::string output = (folder_ / "out.txt").string();
    // The text, without the break that starts it and those that end it.
    const std::string trimmed = text.substr(0, text.size() - 2);
    struct Case
    {
        const char* name;
        std::vector<std::string> arguments;
        std::string source;
        std::string expected;
    } cases[] = {
        {"Trimmed", {}, document, trimmed},
        {"Cut", {"--max-len", "250000"}, document, trimmed.substr(0, 250000) + "..."},
        // Stopped by the malformed escape: nothing trimmed, nothing cut.
        {"Stopped", {"--max-len", "250000"}, document + " x\\'zz", "\r\n" + text + "\r\nx"},
    };
    for (const Case& c : cases) {
        // Named, the file is read from its start; as standard input, from where it stands.
        auto named = c.arguments;
        named.push_back(WriteFile("named.rtf", c.source));
        const std::string fromStart = RunStripOnFile(named, named.back(), 0, output);
        EXPECT_EQ(fromStart.size(), c.expected.size()) << c.name;
        EXPECT_TRUE(fromStart == c.expected) << c.name;
        const std::string skipped = WriteFile("skipped.rtf", "skip" + c.source);
        const std::string fromStdin = RunStripOnFile(c.arguments, skipped, 4, output);
        EXPECT_EQ(fromStdin.size(), c.expected.size()) << c.name;
        EXPECT_TRUE(fromStdin == c.expected) << c.name;
    }
}

// The file is mapped, not copied: when it shrinks under the reading (a writer that ignores the
// read lock), what is gone cannot be read, and the run ends as a read error does.
TEST_F(Rtfstrip, AFileThatShrinksWhileReadIsAReadError)
{
    std::string text = "x";
    while (text.size() < (8u << 20))
        text += "word ";
    const std::string file = WriteFile("shrinks.rtf", text);
    int out[2], err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]})
            close(fd);
        ExecStrip({file});
    }
    close(out[1]);
    close(err[1]);
    // Once the first byte is out, the file is mapped and the rest waits on the full pipe.
    char byte = 0;
    ASSERT_EQ(read(out[0], &byte, 1), 1);
    ASSERT_EQ(truncate(file.c_str(), 0), 0);
    char buffer[65536];
    while (read(out[0], buffer, sizeof buffer) > 0) {
    }
    std::string message;
    for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(message,
              "rtfstrip: Erreur de lecture du fichier \"" + file + "\". Input/output error\n");
}

TEST_F(Rtfstrip, OptionsAndStandardInput)
{
    const std::string document = "{\\rtf1 Hello\\par World caf\\'e9\\'80}";
    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{}, "Hello\r\nWorld caf\xE9\x80"},
        {{"-"}, "Hello\r\nWorld caf\xE9\x80"},
        {{"--single-line"}, "Hello World caf\xE9\x80"},
        {{"--max-len", "5"}, "Hello..."},
        {{"--max-len=-1"}, "Hello\r\nWorld caf\xE9\x80"},
        {{"--utf8", "--single-line"}, "Hello World caf\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunStrip(c.arguments, document);
        EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.out, c.expected) << testing::PrintToString(c.arguments);
    }
}

// After "--" every argument is the file, one whose name starts with a hyphen or is an option's
// included; before it, such a name is an option that does not exist.
TEST_F(Rtfstrip, AfterDoubleHyphenTheArgumentIsTheFile)
{
    WriteFile("-name.rtf", "{\\rtf1 tiret}");
    WriteFile("--single-line", "{\\rtf1 a\\par b}");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        std::string expected;
    } cases[] = {
        {{"--", "-name.rtf"}, 0, "tiret"},
        {{"--", "--single-line"}, 0, "a\r\nb"},
        {{"--single-line", "--", "--single-line"}, 0, "a b"},
        {{"-name.rtf"}, 2, ""},
        {{"--", "-name.rtf", "--single-line"}, 2, ""},
    };
    for (const Case& c : cases) {
        const ProcessResult run = RunStrip(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << testing::PrintToString(c.arguments) << run.err;
        EXPECT_EQ(run.out, c.expected) << testing::PrintToString(c.arguments);
    }
    std::filesystem::current_path(previous);
}

TEST_F(Rtfstrip, ViewOptionsGoThroughTheRichTextView)
{
    // The view decodes the escapes and Unicode; the converter then works on the view's text,
    // where the document's literal braces are markup again.
    const std::string file =
        WriteFile("v.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 caf\\'e9 {\\b bold} \\{x\\} "
                           "\\u8364?\\emdash\\par two\\par}");
    struct Case
    {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"--view-text"}, "caf\xE9 bold {x} \x80\x97\r\ntwo"},
        {{"--view-text", "--utf8"}, "caf\xC3\xA9 bold {x} \xE2\x82\xAC\xE2\x80\x94\r\ntwo"},
        {{"--view"}, "caf\xE9 bold x \x80\x97\r\ntwo"},
        {{"--view", "--max-len", "4", "--utf8"}, "caf\xC3\xA9..."},
    };
    for (const Case& c : cases) {
        auto arguments = c.arguments;
        arguments.push_back(file);
        const ProcessResult run = RunStrip(arguments);
        EXPECT_EQ(run.exitCode, 0) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.out, c.expected) << testing::PrintToString(c.arguments);
        EXPECT_EQ(run.err, "") << testing::PrintToString(c.arguments);
    }
    // Bytes that are not RTF are the view's plain text as they stand, decoded as Windows-1252.
    const ProcessResult plain = RunStrip({"--view-text", "--utf8"}, "not {rtf} \x80");
    EXPECT_EQ(plain.out, "not {rtf} \xE2\x82\xAC");
}

TEST_F(Rtfstrip, Utf8MapsTheUndefinedBytesToControls)
{
    const ProcessResult run = RunStrip({"--utf8"}, "\x81\x8D\x8F\x90\x9D");
    EXPECT_EQ(run.out, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

TEST_F(Rtfstrip, FilesThatCannotBeRead)
{
    const std::string missing = (folder_ / "missing.rtf").string();
    ProcessResult run = RunStrip({missing});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "rtfstrip: Impossible d'ouvrir le fichier \"" + missing +
                           "\". No such file or directory\n");

    run = RunStrip({folder_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "rtfstrip: Impossible d'ouvrir le fichier \"" + folder_.string() +
                           "\". Is a directory\n");

    // A FIFO with no writer is refused at once, never waited on.
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    run = RunStrip({fifo});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Impossible d'ouvrir le fichier"), std::string::npos);
}

TEST_F(Rtfstrip, BadCommandLines)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--bogus"},
                                                      {"--max-len"},
                                                      {"--max-len", "x"},
                                                      {"--max-len", "2147483648"},
                                                      {"a", "b"}}) {
        const ProcessResult run = RunStrip(arguments);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("usage: rtfstrip"), std::string::npos);
    }
    EXPECT_EQ(RunStrip({"--max-len", "-2147483648"}, "x").exitCode, 0);
}

TEST_F(Rtfstrip, HelpAndVersion)
{
    ProcessResult run = RunStrip({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("Usage: rtfstrip [OPTION]... [FILE]\n", 0), 0u);
    run = RunStrip({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "rtfstrip (rtfprism) 1.0.0.0\n");
}

TEST_F(Rtfstrip, OutputThatCannotBeWrittenFails)
{
    // The view's text is written as it is made: a failed piece stops the run.
    const std::string file = WriteFile("w.rtf", "{\\rtf1 text\\par more}");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--version"}, {"--view-text", file}, {file}}) {
        const pid_t child = fork();
        if (child == 0) {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 2);
            ExecStrip(arguments);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << testing::PrintToString(arguments);
        EXPECT_EQ(WEXITSTATUS(status), 1) << testing::PrintToString(arguments);
    }
}

} // namespace
