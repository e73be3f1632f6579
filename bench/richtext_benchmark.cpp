// Loading a large generated RTF document into the rich-text view's QTextDocument:
// seconds and memory at two sizes, so that a step worse than linear shows.
#include "RtfDocument.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

// A document as a word processor writes one: tables of fonts and colours, paragraphs of
// about 80 bytes with bold, italic and coloured runs, escapes, Unicode, tabs and table cells.
std::string GeneratedDocument(std::size_t bytes)
{
    static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                                         "document", "caf\\'e9", "\\u8364?", "report", "\\u26085?",
                                         "annual", "r\\'e9sum\\'e9", "for", "every", "region", "year"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> style(0, 19);
    std::string d = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                    "{\\f1\\froman\\fcharset0 Times New Roman;}}\r\n"
                    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    d.reserve(bytes + 256);
    int paragraph = 0;
    while (d.size() < bytes) {
        const std::size_t start = d.size();
        const bool table = paragraph % 10 == 9;
        d += table ? "\\trowd\\cellx2000\\cellx4000\\intbl " : (paragraph % 3 ? "\\pard " : "\\pard\\qc\\li720\\sa120 ");
        while (d.size() - start < 80) {
            switch (style(random)) {
            case 0: d += "{\\b "; d += kWords[word(random)]; d += "} "; break;
            case 1: d += "{\\i "; d += kWords[word(random)]; d += "} "; break;
            case 2: d += "{\\cf1\\f1 "; d += kWords[word(random)]; d += "} "; break;
            case 3: d += table ? "\\cell " : "\\tab "; break;
            default: d += kWords[word(random)]; d += ' '; break;
            }
        }
        d += table ? "\\cell\\row\r\n" : "\\par\r\n";
        ++paragraph;
    }
    d += '}';
    return d;
}

long PeakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Measure(std::size_t bytes)
{
    const std::string rtf = GeneratedDocument(bytes);
    const long before = PeakResidentKilobytes();
    QTextDocument document;
    const auto start = std::chrono::steady_clock::now();
    LoadViewDocument(rtf, document);
    const auto loaded = std::chrono::steady_clock::now();
    const std::string text = DocumentPlainText(document);
    const auto read = std::chrono::steady_clock::now();
    const double loadSeconds = std::chrono::duration<double>(loaded - start).count();
    const double textSeconds = std::chrono::duration<double>(read - loaded).count();
    const double megabytes = double(rtf.size()) / 1e6;
    std::printf("%7.1f MB RTF: load %6.3f s (%6.1f MB/s), %8d blocks, %9d characters; "
                "plain text %6.3f s; peak memory +%ld MB (%.1f bytes per RTF byte)\n",
                megabytes, loadSeconds, megabytes / loadSeconds, document.blockCount(),
                document.characterCount(), textSeconds, (PeakResidentKilobytes() - before) / 1024,
                double(PeakResidentKilobytes() - before) * 1024 / double(rtf.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // The smaller one first: peak memory only grows, so each figure is its own.
    Measure(2'000'000);
    Measure(20'000'000);
    return 0;
}
