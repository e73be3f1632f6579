// Throughput of the RTF reader into a sink that only counts, beside RtfToPlainText on the
// same bytes: a generated document of about 24 MB with formatting, tables, escapes and Unicode.
#include "GeneratedDocument.h"
#include "Reader.h"
#include "RtfToPlainText.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kDocumentBytes = 24u << 20;
constexpr std::size_t kMegabyte = 1u << 20;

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
