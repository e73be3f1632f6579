#include "Memo.h"

#include "BusyCursor.h"
#include "Exceptions.h"
#include "LineBreaks.h"
#include "Messages.h"
#include "PaneText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

// A file's text goes into its pane form a stretch of about this many bytes at a time.
constexpr std::size_t kStretch = std::size_t(1) << 20;

// Gives the memory of the whole pages of `bytes` before `consumed` back to the system: they
// are read no more, and a file's bytes would otherwise stay beside the whole of their pane form.
void GiveBackPagesBefore(std::string& bytes, std::size_t consumed) noexcept
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + consumed) / page * page;
    // Advice only: pages that stay keep their memory until the bytes go.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

// PaneText of `text`, the start of `storage`, whose pages go back as they are read: the
// pane form of a file's text is only written as its memory is touched, so that the file and
// its form are never both whole in memory.
std::string PaneTextGivingBack(std::string& storage, std::string_view text, std::size_t size)
{
    std::string shown;
    shown.reserve(size);
    std::size_t givenBack = 0;
    ForEachLine(
        text,
        [&](std::string_view line) {
            shown.append(line);
            const auto consumed = std::size_t(line.data() + line.size() - text.data());
            if (consumed - givenBack < kStretch) return;
            GiveBackPagesBefore(storage, consumed);
            givenBack = consumed;
        },
        [&shown] { shown += kPaneLineBreak; });
    return shown;
}

} // namespace

void TMemo::ShowText(std::string_view Text, std::string* storage)
{
    const BusyCursor busy;
    const std::string_view text = UpToFirstZero(Text);
    const PaneShape shape = ShapeOfPaneText(text);
    if (shape.size > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    // Only a lone CR or a lone LF, each one byte more as a CR LF, makes the pane's form
    // longer than the text: of the same length, the text is in that form already.
    if (shape.size != text.size()) {
        std::string shown =
            storage ? PaneTextGivingBack(*storage, text, shape.size) : PaneText(text);
        if (!Content().Equals(shown)) SetBytes(std::move(shown));
        return;
    }
    if (Content().Equals(text)) return;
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
