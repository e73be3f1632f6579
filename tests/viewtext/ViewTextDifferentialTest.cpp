// The view's plain text made straight from the reader (ViewText) against the text of the
// view's own document (ViewTextOfBytes), on every document of the project: its reader
// cases, every string written into its tests, the corpus of real documents when it is
// there, the rules' edge cases below, and every input that once made the two differ.
#include "Exceptions.h"
#include "HeadlessView.h"
#include "Reader.h"
#include "SourceLiterals.h"
#include "ViewText.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = RTFPRISM_SOURCE_DIR;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The text, or nothing when the load fails with the view's stream error.
template <class Load> std::optional<std::string> Outcome(Load load)
{
    try {
        return load();
    } catch (const EStreamError& error) {
        EXPECT_EQ(error.Message(), "Erreur au chargement du flux");
        return std::nullopt;
    }
}

std::string Shown(const std::optional<std::string>& text)
{
    return text ? testing::PrintToString(*text) : "(stream error)";
}

// Where two outcomes part, with a little of each around it.
std::string Difference(const std::optional<std::string>& view,
                       const std::optional<std::string>& made)
{
    if (!view || !made) return "view: " + Shown(view) + "\nmade: " + Shown(made);
    const auto [a, b] = std::mismatch(view->begin(), view->end(), made->begin(), made->end());
    const std::size_t at = std::size_t(a - view->begin());
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "at byte " + std::to_string(at) + "\nview: ..." +
           testing::PrintToString(view->substr(from, 60)) + "\nmade: ..." +
           testing::PrintToString(made->substr(from, 60));
}

// Both encodings, at the view's own capacity and, for small inputs, at capacities around
// the input's size, where the loads give up or fall back.
void ExpectSameText(const std::string& name, const std::string& bytes)
{
    std::vector<std::size_t> capacities = {kViewCapacityCharacters};
    if (bytes.size() < 4096)
        for (const std::size_t capacity :
             {std::size_t(0), bytes.size() / 4, bytes.size() / 2, bytes.size()})
            capacities.push_back(capacity);
    for (const bool utf8 : {false, true})
        for (const std::size_t capacity : capacities) {
            const auto view = Outcome([&] { return ViewTextOfBytes(bytes, utf8, capacity); });
            const auto made = Outcome([&] { return ViewText(bytes, utf8, capacity); });
            if (view != made) {
                ADD_FAILURE() << name << (utf8 ? " (UTF-8" : " (Windows-1252") << ", capacity "
                              << capacity << ")\n"
                              << Difference(view, made);
                return; // one report an input is enough
            }
        }
    // The text that the view gives while it builds a long document, made from the reader's
    // events kept whole.
    if (!rtf::LooksLikeRtf(bytes)) return;
    if (const std::unique_ptr<RecordedView> recorded = RecordView(bytes)) {
        const std::optional<std::string> kept = recorded->Text();
        const auto made = Outcome([&] { return ViewText(bytes, false); });
        if (kept != made) ADD_FAILURE() << name << " (kept events)\n" << Difference(kept, made);
    }
}

std::vector<fs::path> FilesUnder(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool IsSource(const fs::path& path)
{
    const auto extension = path.extension();
    return extension == ".cpp" || extension == ".h" || extension == ".py";
}

// The rules of the view's text at their edges: what its document makes a line end of, and
// where it takes CR LF as one; characters it keeps or replaces; its capacity.
const char* const kEdgeCases[] = {
    // A CR and a LF inside the text: one line end within one insertion of one format, two
    // where the format changes between them, or where word underlining inserts each run apart.
    R"({\rtf1 a\u13?\u10?b\u13?c\u10?d\u13?\u13?\u10?e})",
    R"({\rtf1 a\u13?{\b \u10?}b})",
    R"({\rtf1 a{\b \u13?}{\b \u10?}b})",
    R"({\rtf1 \ulw a\u13?}{\ulw \u10?b})",
    R"({\rtf1 \ulw a \u13?\u10? b})",
    R"({\rtf1 a\u13?\par\u10?b})",
    R"({\rtf1 a\u13?\tab\u10?\line\u13?})",
    // Two fonts of one name are one format to the view.
    R"({\rtf1{\fonttbl{\f0 Same;}{\f1 Same;}{\f2 Other;}}\f0 a\u13?\f1\u10?b\u13?\f2\u10?c})",
    // The view's own separators and frame marks inside the text, and characters it keeps.
    R"({\rtf1 a\u8232?b\u8233?c\u-1584?d\u-1583?e\u-4?f\u-3?g})",
    R"({\rtf1 \u0?x\u1?\u127?\u129?\u157?\u160?\u173?\u-257?})",
    R"({\rtf1 \u8194?\u8195?\u8197?\u8209?\u8204?\u8205?\u8206?\u8207?\u8364?})",
    // Surrogates: paired, lone high, lone low, and beyond the plane in the capacity.
    R"({\rtf1 a\u-10179?\u-8704?b\u-10179?c\u-8704?d\u55357?})",
    R"({\rtf1 \u-10179?\u-8704?\u-10179?\u-8704?\u-10179?\u-8704?})",
    // Paragraphs: empty ones, a last one ended, a document of none.
    R"({\rtf1 \par\par})",
    R"({\rtf1 \par a\par\par})",
    R"({\rtf1})",
    "  \r\n{\\rtf1 after white space}",
    "{\\rtf1 cut short",
    // A table put in an empty paragraph (at the start, after a paragraph's end, after a CR,
    // after another table) or after text; nested in a cell with text around it; a note's.
    R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row\pard after})",
    R"({\rtf1 x\par\trowd\cellx1000\intbl a\cell\row\trowd\cellx1000\intbl b\cell\row\pard})",
    R"({\rtf1 x\u13?\trowd\cellx1000\intbl a\cell\row\pard y\u13?{\b\u10?}})",
    R"({\rtf1 text \intbl a\cell\row\pard\par})",
    R"({\rtf1\intbl a\par b\itap2\intbl c\nestcell{\nesttableprops\trowd\cellx500\nestrow}d\cell\row})",
    R"({\rtf1\intbl\itap2\intbl deep\nestcell{\nesttableprops\trowd\cellx500\nestrow}\cell\row})",
    R"({\rtf1 body{\footnote\intbl n\cell\row\pard m}{\footnote o}\par})",
    // Spans down and across beside places that no cell takes, rows left short or empty.
    R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\cellx3000\intbl a\cell b\cell c\cell\row)"
    R"(\trowd\clvmrg\cellx1000\cellx3000\intbl\cell d\cell\row)"
    R"(\trowd\clvmrg\cellx1000\intbl\cell\row\trowd\cellx500\intbl\row\pard})",
    R"({\rtf1\trowd\cellx1000\clmgf\cellx2000\clmrg\cellx3000\intbl a\cell b\cell\cell\row)"
    R"(\trowd\cellx3000\intbl c\cell\row\row\pard})",
    // Pictures, links and fields between the CR and the LF of a line end, and in cells.
    R"({\rtf1 a\u13?{\pict\pngblip 00}\u10?b{\field{\*\fldinst HYPERLINK "x"}{\fldrslt c\u13?}}\u10?d})",
    R"({\rtf1\intbl{\pict\wmetafile8 00}\cell{\field{\*\fldinst HYPERLINK "y"}{\fldrslt e}}\cell\row})",
    // Bytes that are not RTF: every kind of line end, zero and control bytes, the code page.
    "",
    "\r\n",
    "a\rb\nc\r\nd\r\r\ne\n\rf\r",
    "control\x01\x1f\x7f bytes",
    "\x80\x81\x8d\x8f\x90\x9d\xa0\xff{\\rtf",
    "{\\rt1 not quite}",
};

TEST(ViewTextAgainstTheView, EdgeCasesOfTheRules)
{
    for (const char* bytes : kEdgeCases)
        ExpectSameText(testing::PrintToString(std::string(bytes)), bytes);
    // The zero byte, which the table's C strings cannot hold.
    ExpectSameText("zero bytes", std::string("a\0b\r\n\0\r\0\n", 9));
    ExpectSameText("zero bytes in RTF", std::string("{\\rtf1 a\0b\\u0?\\'00}", 19));
}

// rtfstrip writes the text as the reader makes it: in pieces that join into the whole, and
// nothing at all for a load that fails, even past the capacity where the text is measured
// before a piece goes out.
TEST(ViewTextAgainstTheView, WrittenInPiecesOrNotAtAll)
{
    std::string document = "{\\rtf1\\ansi ";
    for (int i = 0; i < 20000; ++i)
        document += "caf\\'e9 {\\b gras} \\u8364? line\\par\n";
    document += "}";
    const std::string plain(300000, 'x');
    for (const std::string& bytes : {document, plain})
        for (const bool utf8 : {false, true}) {
            std::vector<std::string> pieces;
            WriteViewText(bytes, utf8, [&](std::string_view piece) { pieces.emplace_back(piece); });
            EXPECT_GT(pieces.size(), 2u);
            std::string joined;
            for (const std::string& piece : pieces)
                joined += piece;
            EXPECT_EQ(joined, ViewTextOfBytes(bytes, utf8));
            // Text over the capacity, and so the bytes too.
            for (const std::size_t capacity : {joined.size() / 2, std::size_t(100)}) {
                bool written = false;
                EXPECT_THROW(WriteViewText(
                                 bytes, utf8, [&](std::string_view) { written = true; }, capacity),
                             EStreamError);
                EXPECT_FALSE(written);
            }
        }
}

// The one case where the two differ, far beyond real documents at the view's own capacity:
// text written as it comes, then taken beyond the capacity by the places of a table's grid
// (a row's definition of 256 cells, then rows of nothing but their ends). The load fails
// rather than mix texts; the view shows the bytes as plain text.
TEST(ViewTextAgainstTheView, GridBeyondTheCapacityAfterTextWrittenFailsTheLoad)
{
    std::string document = "{\\rtf1 " + std::string(70000, 'x') + "\\par\\trowd";
    for (int edge = 1; edge <= 256; ++edge)
        document += "\\cellx" + std::to_string(edge * 10);
    for (int row = 0; row < 1400; ++row)
        document += "\\intbl\\row";
    document += "}";
    const std::size_t capacity = 400000; // the bytes in three quarters of it, the grid not
    bool written = false;
    EXPECT_THROW(WriteViewText(
                     document, false, [&](std::string_view) { written = true; }, capacity),
                 EStreamError);
    EXPECT_TRUE(written);
    EXPECT_EQ(ViewTextOfBytes(document, false, capacity).substr(0, 7), "{\\rtf1 ");
    // Measured first, at a capacity that the bytes come near, it falls back as the view does.
    const std::size_t nearTheBytes = document.size() + 1000;
    EXPECT_EQ(ViewText(document, false, nearTheBytes),
              ViewTextOfBytes(document, false, nearTheBytes));
}

// Every input that once made the two texts differ, or the view's load stumble. A folder
// missing or empty would replay nothing: that fails too.
TEST(ViewTextAgainstTheView, KeptRegressions)
{
    const fs::path folder = kSourceDir / "tests/viewtext/regressions";
    const std::vector<fs::path> files = FilesUnder(folder);
    ASSERT_FALSE(files.empty()) << "no regressions to replay in " << folder;
    for (const fs::path& file : files)
        ExpectSameText(file.filename().string(), ReadBytes(file));
}

// The reader's documents kept as files, and the strings of every test source.
TEST(ViewTextAgainstTheView, EveryDocumentOfTheTests)
{
    std::set<std::string> literals;
    std::size_t files = 0;
    for (const fs::path& file : FilesUnder(kSourceDir / "tests")) {
        const std::string bytes = ReadBytes(file);
        if (IsSource(file)) {
            for (std::string& literal : source_literals::Extract(bytes, file.extension() == ".py"))
                literals.insert(std::move(literal));
        } else {
            ExpectSameText(fs::relative(file, kSourceDir).string(), bytes);
            ++files;
        }
    }
    for (const std::string& literal : literals)
        ExpectSameText("literal " + testing::PrintToString(literal.substr(0, 80)), literal);
    // The cases of the reader and the documents of the window tests are among them.
    EXPECT_GE(files, 5u);
    EXPECT_GE(literals.size(), 200u);
}

TEST(ViewTextAgainstTheView, TheCorpus)
{
    const fs::path corpus = kSourceDir / "../shared/corpus";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus beside the project";
    for (const fs::path& file : FilesUnder(corpus))
        ExpectSameText(file.filename().string(), ReadBytes(file));
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to register them, needs no platform.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
