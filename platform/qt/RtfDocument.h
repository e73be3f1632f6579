#pragma once
// Loading bytes into the rich-text view's document: RTF through the reader and the Qt sink,
// or else plain Windows-1252 text, by the view's load rules (ViewLoad.h).

#include "ViewCapacity.h"

#include <cstddef>
#include <memory>
#include <string_view>

class QTextDocument;
class ViewFill;

// Reads RTF bytes into `document`, replacing its contents; false, with the document
// untouched, when the bytes are not RTF (false too, the document emptied, when its
// text is beyond the view's capacity).
bool LoadRtfIntoDocument(std::string_view bytes, QTextDocument& document);

// Loads bytes as the rich-text view does: as RTF, or else as plain Windows-1252 text.
// Throws EStreamError ("Erreur au chargement du flux") when neither works: the text is
// beyond the capacity, or memory runs out.
void LoadViewDocument(std::string_view bytes, QTextDocument& document,
                      std::size_t capacityCharacters = kViewCapacityCharacters);

// The first part of a document that the view shows at once: of so much text and pictures,
// or of so many of what the reader reports (a table's cells, a note's paragraphs, breaks),
// some screens of it.
struct FirstPart
{
    std::size_t bytes = 0;
    std::size_t events = 0;
};

// Loads bytes as LoadViewDocument does, but of an RTF document longer than its first part,
// only that part: the fill returned builds the whole document (ViewFill.h). Null when
// `document` holds the whole document.
std::unique_ptr<ViewFill>
LoadViewDocumentFirstPart(std::string_view bytes, QTextDocument& document, FirstPart firstPart,
                          std::size_t capacityCharacters = kViewCapacityCharacters);

// A document with no view yet, and so no layout that would follow each change while
// it is built, in the settings of `shown`.
std::unique_ptr<QTextDocument> DocumentLike(const QTextDocument& shown);
