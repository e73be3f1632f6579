#pragma once
// The document that the reader's and the view's benchmarks read: a word processor's
// tables of fonts, colours and styles, then paragraphs of about 80 bytes.

#include <cstddef>
#include <iterator>
#include <random>
#include <string>

// Paragraphs of words with bold, italic, coloured and sized groups, "\'hh" escapes, \uN
// characters with their fallback, a double-byte font now and then, and tables of three cells.
inline std::string GenerateDocument(std::size_t size)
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
