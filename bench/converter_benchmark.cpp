// Throughput of RtfToPlainText beside memcpy of the same buffer, in the same run.
#include "RtfToPlainText.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDocumentBytes = 256u << 20;

// A document as a word processor writes one: font and colour tables, then paragraphs
// of about 80 bytes ending in \par, with bold and italic groups and \'e9 escapes. It is simpler
// than GeneratedDocument.h's on purpose and stays as it is: the converter's figures, and the share
// of memcpy they are held to, have been measured on this document from the start.
const std::string& RealisticDocument()
{
    static const std::string document = [] {
        static const char* const kWords[] = {"the",    "quick",  "brown", "fox",      "jumps",
                                             "over",   "lazy",   "dog",   "document", "text",
                                             "report", "annual", "shows", "results",  "for",
                                             "every",  "region", "and",   "year"};
        std::mt19937 random(42);
        std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
        std::uniform_int_distribution<int> style(0, 9);
        std::string d;
        d.reserve(kDocumentBytes + 256);
        d += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
             "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
             "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
             "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
        while (d.size() < kDocumentBytes) {
            std::size_t start = d.size();
            while (d.size() - start < 72) {
                const int s = style(random);
                if (s == 0) {
                    d += "{\\b ";
                    d += kWords[word(random)];
                    d += "} ";
                } else if (s == 1) {
                    d += "{\\i ";
                    d += kWords[word(random)];
                    d += "} ";
                } else if (s == 2) {
                    d += "caf\\'e9 ";
                } else {
                    d += kWords[word(random)];
                    d += ' ';
                }
            }
            d += "\\par\r\n";
        }
        d += "}";
        return d;
    }();
    return document;
}

// Plain text with no markup at all: lines of about 80 bytes.
const std::string& PlainTextDocument()
{
    static const std::string document = [] {
        std::string d;
        d.reserve(kDocumentBytes + 128);
        const std::string line =
            "Plain text with no markup at all, the way a log or a note is written down.\r\n";
        while (d.size() < kDocumentBytes)
            d += line;
        return d;
    }();
    return document;
}

void Convert(benchmark::State& state, const std::string& document)
{
    for (auto _ : state) {
        Text result = RtfToPlainText(document, false, 0);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

void Copy(benchmark::State& state, const std::string& document)
{
    // The destination sits at the same offset within a page as the document: memcpy is at
    // its fastest then on this machine (several times slower at some other offsets), so
    // the ratio is the harder one to meet.
    const std::size_t size = document.size();
    const std::unique_ptr<char, decltype(&std::free)> block(
        static_cast<char*>(std::aligned_alloc(4096, size + 8192)), &std::free);
    char* destination = block.get() + reinterpret_cast<std::uintptr_t>(document.data()) % 4096;
    std::memset(destination, 1, size);
    for (auto _ : state) {
        std::memcpy(destination, document.data(), size);
        benchmark::DoNotOptimize(destination);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}

// memcpy into a newly allocated result, as a first conversion writes into fresh pages.
void BM_MemcpyFresh(benchmark::State& state)
{
    const std::string& document = PlainTextDocument();
    for (auto _ : state) {
        std::string destination;
        destination.reserve(document.size());
        destination.append(document);
        benchmark::DoNotOptimize(destination.data());
        state.PauseTiming();
        destination = std::string();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(document.size()));
}

void BM_ConvertRealistic(benchmark::State& state)
{
    Convert(state, RealisticDocument());
}
void BM_MemcpyRealistic(benchmark::State& state)
{
    Copy(state, RealisticDocument());
}
void BM_ConvertPlainText(benchmark::State& state)
{
    Convert(state, PlainTextDocument());
}
void BM_MemcpyPlainText(benchmark::State& state)
{
    Copy(state, PlainTextDocument());
}

// Timed by the clock on the wall: a large conversion shares its scan between threads, whose
// time the CPU time of this one would leave out.
BENCHMARK(BM_ConvertRealistic)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MemcpyRealistic)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ConvertPlainText)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MemcpyPlainText)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MemcpyFresh)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Prints the usual table, then the converter's throughput as a share of memcpy's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end())
                bytesPerSecond_[run.benchmark_name()] = found->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char* document : {"Realistic", "PlainText"}) {
            const double convert =
                bytesPerSecond_[std::string("BM_Convert") + document + "/min_time:2.000/real_time"];
            const double copy =
                bytesPerSecond_[std::string("BM_Memcpy") + document + "/min_time:2.000/real_time"];
            if (convert > 0 && copy > 0)
                std::printf(
                    "%-10s RtfToPlainText %8.1f MB/s   memcpy %8.1f MB/s   ratio %5.1f %%\n",
                    document, convert / 1e6, copy / 1e6, 100.0 * convert / copy);
        }
    }

private:
    std::map<std::string, double> bytesPerSecond_;
};

} // namespace

int main(int argc, char** argv)
{
    // Keep freed results in the heap, so that every call after the first writes into
    // memory the kernel has already mapped, as memcpy's reused destination does: the
    // figures then compare the work of the two, not the page faults of a fresh buffer.
    // BM_MemcpyFresh shows what a fresh buffer costs on this machine.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
