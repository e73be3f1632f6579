// Loading a large generated RTF document into the rich-text view's QTextDocument:
// seconds and memory at two sizes, so that a step worse than linear shows, and the
// same bytes through the plain-text fall-back.
#include "RtfDocument.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <unistd.h>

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
    static const char* const kWords[] = {
        "the",      "quick",  "brown",     "fox",      "jumps",
        "over",     "lazy",   "dog",       "document", "caf\\'e9",
        "\\u8364?", "report", "\\u26085?", "annual",   "r\\'e9sum\\'e9",
        "for",      "every",  "region",    "year"};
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
        d += table ? "\\trowd\\cellx2000\\cellx4000\\intbl "
                   : (paragraph % 3 ? "\\pard " : "\\pard\\qc\\li720\\sa120 ");
        while (d.size() - start < 80) {
            switch (style(random)) {
            case 0:
                d += "{\\b ";
                d += kWords[word(random)];
                d += "} ";
                break;
            case 1:
                d += "{\\i ";
                d += kWords[word(random)];
                d += "} ";
                break;
            case 2:
                d += "{\\cf1\\f1 ";
                d += kWords[word(random)];
                d += "} ";
                break;
            case 3:
                d += table ? "\\cell " : "\\tab ";
                break;
            default:
                d += kWords[word(random)];
                d += ' ';
                break;
            }
        }
        d += table ? "\\cell\\row\r\n" : "\\par\r\n";
        ++paragraph;
    }
    d += '}';
    return d;
}

// What the process holds in memory now, in bytes.
long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void Measure(const char* kind, const std::string& rtf)
{
    const long before = ResidentBytes();
    QTextDocument document;
    const auto start = std::chrono::steady_clock::now();
    LoadViewDocument(rtf, document);
    const auto loaded = std::chrono::steady_clock::now();
    const std::string text = DocumentPlainText(document);
    const auto read = std::chrono::steady_clock::now();
    const double loadSeconds = std::chrono::duration<double>(loaded - start).count();
    const double textSeconds = std::chrono::duration<double>(read - loaded).count();
    const double megabytes = double(rtf.size()) / 1e6;
    std::printf("%7.1f MB %s: load %6.3f s (%6.1f MB/s), %8d blocks, %9d characters; "
                "plain text %6.3f s; document and its text +%ld MB (%.1f bytes per byte read)\n",
                megabytes, kind, loadSeconds, megabytes / loadSeconds, document.blockCount(),
                document.characterCount(), textSeconds, (ResidentBytes() - before) >> 20,
                double(ResidentBytes() - before) / double(rtf.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    Measure("RTF", GeneratedDocument(2'000'000));
    Measure("RTF", GeneratedDocument(20'000'000));
    // The same bytes without their first brace are not RTF: the view shows them as text.
    Measure("plain text", GeneratedDocument(20'000'000).substr(1));
    return 0;
}
