#pragma once
// The rich-text view's plain text of a table, in one place for the text read back from the
// view's document and for the text made straight from the reader: a row's cells TAB apart,
// the row ending in CR LF. A cell that spans rows gives its text in its first row and an
// empty cell in the others, so that the columns below stay in place; the grid's places that
// no cell of the document takes give nothing.

#include <algorithm>
#include <string>

// What takes a place of a table's grid, as the view's text sees it.
struct ViewGridPlace
{
    bool documentCell = false; // a cell of the document, else a place of the grid alone
    bool firstRow = false;     // the row is the cell's first, which shows its text
    int column = 0;            // the first column that the cell covers, and how many
    int columnSpan = 1;
};

// The text of one row of a table, its places walked left to right.
class ViewRowText
{
public:
    // Walks the places from column `from` up to `to`: `placeAt(column)` tells what takes a
    // place, and `cellText()` writes the text of the cell that it told last, in the cell's
    // first row. Returns the column after the places walked.
    template <class PlaceAt, class CellText>
    int Walk(std::string& out, int from, int to, PlaceAt&& placeAt, CellText&& cellText)
    {
        int column = from;
        while (column < to) {
            const ViewGridPlace place = placeAt(column);
            if (place.documentCell) {
                if (!firstCell_) out += '\t';
                firstCell_ = false;
                if (place.firstRow) cellText();
            }
            column = std::max(place.column + std::max(place.columnSpan, 1), column + 1);
        }
        return column;
    }

    void End(std::string& out)
    {
        out += "\r\n";
        firstCell_ = true;
    }

private:
    bool firstCell_ = true;
};
