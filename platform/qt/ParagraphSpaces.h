#pragma once
// The space between two paragraphs, one under the other, as word processors leave it: the
// upper one's space after and the lower one's space before added together. Qt's layout
// keeps only the larger of the two.

class QTextDocument;

// Gives each block whose space before meets the space after of the block above it (in the
// same frame or cell) the two together as its top margin, so that Qt's larger of the two is
// their sum. Called once the document is whole, its border boxes joined, and its edit block
// closed (Qt places a table's frame in the document's tree of frames only then).
void AddSpacesBetweenParagraphs(QTextDocument& document);
