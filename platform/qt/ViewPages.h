#pragma once
// The pages of the rich-text view's document.

class QTextDocument;

// Gives the view's document pages of its own height, keeping the width it has. Qt lays out
// a document without pages as one page of 2^23 pixels and never finishes the layout of text
// that runs past that page's foot; on pages it breaks as it should. Nothing shows a page as
// such: the view scrolls through them as one flow, a page's margins between two of them.
void UseViewPages(QTextDocument& document);
