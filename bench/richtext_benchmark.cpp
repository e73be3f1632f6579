// Loading a large generated RTF document into the rich-text view's QTextDocument:
// seconds and memory at two sizes, so that a step worse than linear shows, and the
// same bytes through the plain-text fall-back.
#include "DocumentText.h"
#include "GeneratedDocument.h"
#include "RtfDocument.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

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
    Measure("RTF", GenerateDocument(2'000'000));
    Measure("RTF", GenerateDocument(20'000'000));
    // The same bytes without their first brace are not RTF: the view shows them as text.
    Measure("plain text", GenerateDocument(20'000'000).substr(1));
    return 0;
}
