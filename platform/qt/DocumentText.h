#pragma once
// The rich-text view's plain text, read back from its document: a paragraph's end and a line
// break are CR LF, nothing follows the last paragraph, tables as ViewTables.h says, and the
// pieces of a long paragraph (LinePieces.h) one paragraph again.

#include <string>

class QTextDocument;

// The view's plain text, as 8-bit Windows-1252 text ("?" for what the code page lacks).
std::string DocumentPlainText(const QTextDocument& document);

// The same text as UTF-8, with nothing replaced.
std::string DocumentPlainTextUtf8(const QTextDocument& document);
