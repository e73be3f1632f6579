// Documents kept as files, each beside the reader's events that it must give: the way
// word processors write, and every input that once broke the reader. cases/README.md
// says how to add one.

#include "EventDump.h"
#include "Reader.h"
#include "RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCases = RTF_CASES_DIR;
const fs::path kActual = RTF_CASES_ACTUAL_DIR;

// What a document that is not RTF gives, in place of events.
constexpr const char* kNotRtf = "not RTF\n";

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cases' names, sorted, from the documents in the folder.
std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCases))
        if (entry.path().extension() == ".rtf") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first line at which two dumps differ, both lines shown.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream want(expected);
    std::istringstream got(actual);
    std::string wantLine;
    std::string gotLine;
    for (int line = 1;; ++line) {
        const bool haveWant = static_cast<bool>(std::getline(want, wantLine));
        const bool haveGot = static_cast<bool>(std::getline(got, gotLine));
        if (!haveWant && !haveGot) return "the same lines, apart from line ends";
        if (!haveWant || !haveGot || wantLine != gotLine)
            return "line " + std::to_string(line) +
                   "\n  expected: " + (haveWant ? wantLine : "(end)") +
                   "\n  actual:   " + (haveGot ? gotLine : "(end)");
    }
}

class Cases : public ::testing::TestWithParam<std::string>
{
};

TEST_P(Cases, GiveTheirExpectedEvents)
{
    const std::string& name = GetParam();
    rtf::testing::RecordingSink sink;
    const std::string actual = rtf::ReadRtf(ReadBytes(kCases / (name + ".rtf")), sink)
                                   ? rtf::testing::DumpEvents(sink)
                                   : kNotRtf;
    const fs::path expectedPath = kCases / (name + ".expected");
    if (fs::exists(expectedPath) && ReadBytes(expectedPath) == actual) return;

    // What the reader gave, for a person to compare and, once it is right, to keep.
    fs::create_directories(kActual);
    const fs::path actualPath = kActual / (name + ".actual");
    std::ofstream(actualPath, std::ios::binary) << actual;
    if (!fs::exists(expectedPath))
        FAIL() << expectedPath << " is missing; the reader's events are in " << actualPath;
    FAIL() << name << ".expected differs at " << FirstDifference(ReadBytes(expectedPath), actual)
           << "\nthe reader's events are in " << actualPath;
}

INSTANTIATE_TEST_SUITE_P(Folder, Cases, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// An expected-output file whose document is gone would never be checked.
TEST(CasesFolder, EveryExpectationHasItsDocument)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(kCases)) {
        const fs::path& path = entry.path();
        if (path.extension() == ".expected") {
            fs::path document = path;
            EXPECT_TRUE(fs::exists(document.replace_extension(".rtf"))) << path;
        }
    }
}

} // namespace
