#include "ViewLoad.h"

#include "Exceptions.h"
#include "Messages.h"
#include "Reader.h"
#include "ViewText.h"

#include <new>

namespace {

// Whether the document's text is counted, without a document, before any of it is loaded.
// What the reader reports has no more characters than the bytes it reads, but for the places
// of tables' grids (a character each in the view's document, however few bytes made them)
// and footnote marks past the millionth note; so text whose bytes take up to three quarters
// of the capacity goes beyond it only with grids of more places than a quarter of the
// capacity, far beyond any real table. Nearer the capacity the count comes first: it ends,
// without a document, a load that the document would give up only after filling itself up to
// the capacity, and it keeps the text made straight from the reader, which goes out as it is
// made, from writing part of a load that fails.
bool CountsTextFirst(std::size_t bytes, std::size_t capacityCharacters) noexcept
{
    return bytes > capacityCharacters - capacityCharacters / 4;
}

} // namespace

bool RtfTextMayFit(std::string_view bytes, std::size_t capacityCharacters)
{
    if (!CountsTextFirst(bytes.size(), capacityCharacters)) return true;
    ViewTextSink counter(false, capacityCharacters, nullptr);
    rtf::ReadRtf(bytes, counter);
    return !counter.OverCapacity();
}

void LoadAsTheView(std::string_view bytes, std::size_t capacityCharacters,
                   const std::function<bool(bool textMayFit)>& loadRtf,
                   const std::function<void()>& loadPlain, RtfTextCount count)
{
    AsTheViewsLoad([&] {
        const auto textMayFit = [&] {
            return count == RtfTextCount::ByTheLoad || RtfTextMayFit(bytes, capacityCharacters);
        };
        if (rtf::LooksLikeRtf(bytes) && loadRtf(textMayFit())) return;
        // One byte is one character of the code page, so the size is known before decoding.
        if (bytes.size() > capacityCharacters) throw EStreamError(messages::kCannotLoadStream);
        loadPlain();
    });
}

void AsTheViewsLoad(const std::function<void()>& load)
{
    try {
        load();
    } catch (const std::bad_alloc&) {
        throw EStreamError(messages::kCannotLoadStream);
    }
}
