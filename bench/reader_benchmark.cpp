// Throughput of the RTF reader into a sink that only counts, beside RtfToPlainText on the
// same bytes: a generated document of about 24 MB with formatting, tables, escapes and Unicode.
#include "Reader.h"
#include "RtfToPlainText.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace {

constexpr std::size_t kDocumentBytes = 24u << 20;
constexpr std::size_t kMegabyte = 1u << 20;

// Paragraphs of words with bold, italic, coloured and sized groups, "\'hh" escapes, \uN
// characters with their fallback, a double-byte font now and then, and tables of three cells.
std::string GenerateDocument(std::size_t size)
{
    static const char* const kWords[] = {"the",  "quick", "brown",  "fox",    "jumps", "over",
                                         "lazy", "dog",   "report", "annual", "shows", "results",
                                         "for",  "every", "region", "and",    "year"};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> kind(0, 15);
    std::string d;
    d.reserve(size + 4096);
    d += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
         "Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}"
         "{\\f2\\fnil\\fcharset128 MS Mincho;}{\\f3\\fcharset2 Symbol;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
         "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}}{\\info{\\title Generated}}\r\n"
         "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    int paragraphs = 0;
    while (d.size() < size) {
        if (++paragraphs % 20 == 0) {
            d += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\r\n";
            for (int cell = 0; cell < 3; ++cell) {
                d += "\\pard\\intbl ";
                d += kWords[word(random)];
                d += " \\'e9t\\'e9\\cell ";
            }
            d += "\\row\r\n\\pard ";
            continue;
        }
        const std::size_t start = d.size();
        while (d.size() - start < 80) {
            switch (kind(random)) {
            case 0:
                d += "{\\b ";
                d += kWords[word(random)];
                d += "} ";
                break;
            case 1:
                d += "{\\i\\cf1 ";
                d += kWords[word(random)];
                d += "} ";
                break;
            case 2:
                d += "caf\\'e9 ";
                break;
            case 3:
                d += "\\u8364?\\u-3913? ";
                break;
            case 4:
                d += "{\\f2 \\'82\\'a0\\'82\\'a2} ";
                break;
            case 5:
                d += "{\\fs28\\ul ";
                d += kWords[word(random)];
                d += "\\ul0} ";
                break;
            case 6:
                d += "\\tab ";
                break;
            default:
                d += kWords[word(random)];
                d += ' ';
                break;
            }
        }
        d += "\\par\r\n";
    }
    d += "}";
    return d;
}

const std::string& Document()
{
    static const std::string document = GenerateDocument(kDocumentBytes);
    return document;
}

class CountingSink : public rtf::DocumentSink
{
public:
    void Text(std::string_view utf8, const rtf::CharacterFormat&) override
    {
        ++runs;
        bytes += utf8.size();
    }
    void Tab(const rtf::CharacterFormat&) override { ++tabs; }
    void LineBreak(const rtf::CharacterFormat&) override { ++tabs; }
    void ParagraphEnd(const rtf::ParagraphFormat&) override { ++paragraphs; }
    void DocumentEnd(const rtf::ParagraphFormat&) override { ++paragraphs; }

    std::size_t runs = 0, bytes = 0, tabs = 0, paragraphs = 0;
};

// Reads `document` once an iteration; returns the counts of the last reading.
CountingSink ReadEveryIteration(benchmark::State& state, const std::string& document)
{
    CountingSink sink;
    for (auto _ : state) {
        sink = CountingSink();
        rtf::ReadRtf(document, sink);
        benchmark::DoNotOptimize(sink.bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    return sink;
}

void ReaderIntoCountingSink(benchmark::State& state)
{
    const std::string& document = Document();
    const CountingSink sink = ReadEveryIteration(state, document);
    state.counters["input_MB"] = static_cast<double>(document.size()) / 1e6;
    state.counters["runs"] = static_cast<double>(sink.runs);
    state.counters["paragraphs"] = static_cast<double>(sink.paragraphs);
}
BENCHMARK(ReaderIntoCountingSink)->Unit(benchmark::kMillisecond);

// The same kind of document at 1 MB and at 100 MB: the time per byte must not grow with the size.
void ReaderBySize(benchmark::State& state)
{
    ReadEveryIteration(state,
                       GenerateDocument(static_cast<std::size_t>(state.range(0)) * kMegabyte));
}
BENCHMARK(ReaderBySize)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void RtfToPlainTextOnTheSameBytes(benchmark::State& state)
{
    const std::string& document = Document();
    for (auto _ : state) {
        Text text = RtfToPlainText(document, false, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
}
BENCHMARK(RtfToPlainTextOnTheSameBytes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
