#include "Memo.h"

#include "BusyCursor.h"
#include "Exceptions.h"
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

} // namespace

void TMemo::ShowText(std::string_view Text, std::string* storage)
{
    const BusyCursor busy;
    const std::string_view text = UpToFirstZero(Text);
    const PaneShape shape = ShapeOfLines(text);
    if (shape.size > capacity_) throw EOutOfResources(messages::kBeyondMemoCapacity);
    // Only a lone CR or a lone LF, each one byte more as a CR LF, makes the pane's form
    // longer than the text: of the same length, the text is in that form already.
    if (shape.size != text.size()) {
        // The pages of a file's text go back as they are read: its pane form is only written
        // as its memory is touched, so that the two are never both whole in memory.
        std::size_t givenBack = 0;
        std::string shown = PaneTextOfLines(text, shape.size, [&](std::size_t consumed) {
            if (!storage || consumed - givenBack < kStretch) return;
            GiveBackPagesBefore(*storage, consumed);
            givenBack = consumed;
        });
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
