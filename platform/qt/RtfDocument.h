#pragma once
// The rich-text view's document: RTF bytes in through the reader, plain text out.

#include "ViewText.h"

#include <cstddef>
#include <string>
#include <string_view>

class QTextDocument;

// Reads RTF bytes into `document`, replacing its contents; false, with the document
// untouched, when the bytes are not RTF (false too, the document emptied, when its
// text is beyond the view's capacity).
bool LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document);

// Loads bytes as the rich-text view does: as RTF, or else as plain Windows-1252 text.
// Throws EStreamError ("Erreur au chargement du flux") when neither works: the text is
// beyond the capacity, or memory runs out.
void LoadViewDocument(std::string_view bytes, QTextDocument& document);
void LoadViewDocument(std::string_view bytes, QTextDocument& document,
                      std::size_t capacityCharacters);

// Gives the view's document pages of its own height, keeping the width it has. Qt lays out
// a document without pages as one page of 2^23 pixels and never finishes the layout of text
// that runs past that page's foot (about 440,000 lines of 12-point text, far fewer of large
// type or wide spacing); on pages it breaks as it should. Nothing shows a page as such: the
// view scrolls through them as one flow, a page's margins between two of them.
void UseViewPages(QTextDocument& document);

// The view's plain text, as 8-bit Windows-1252 text ("?" for what the code page lacks).
std::string DocumentPlainText(const QTextDocument& document);

// The same text as UTF-8, with nothing replaced.
std::string DocumentPlainTextUtf8(const QTextDocument& document);
