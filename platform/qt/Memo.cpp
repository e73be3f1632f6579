#include "Memo.h"

#include "BusyCursor.h"
#include "Exceptions.h"
#include "Messages.h"
#include "PaneText.h"

void TMemo::ShowText(std::string_view Text, std::string* storage)
{
    const BusyCursor busy;
    const std::string_view text = UpToFirstZero(Text);
    const PaneShape shape = ShapeOfPaneText(text);
    if (shape.size > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    // Only a lone CR or a lone LF, each one byte more as a CR LF, makes the pane's form
    // longer than the text: of the same length, the text is in that form already.
    if (shape.size != text.size()) {
        std::string shown = PaneText(text);
        if (shown != Content().Bytes()) SetBytes(std::move(shown));
        return;
    }
    if (text == Content().Bytes()) return;
    if (!storage) return SetBytes(std::string(text));
    storage->resize(text.size()); // the text runs from the storage's start to its first zero
    SetBytes(std::move(*storage));
}

void TMemo::MemoLines::LoadFromFile(const std::string& FileName)
{
    const BusyCursor busy;
    std::string bytes = ReadFile(FileName);
    memo_.ShowText(bytes, &bytes);
}
