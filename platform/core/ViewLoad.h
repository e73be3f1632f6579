#pragma once
// How the rich-text view loads bytes, the same steps for its document and for the Qt-free
// text made straight from the reader: as RTF while the document's text fits the capacity,
// else as plain text, one byte a character of the code page.

#include <cstddef>
#include <functional>
#include <string_view>

// Whether RTF bytes may be loaded as RTF: false when their text, counted without a document
// where the bytes come near the capacity, is beyond it.
bool RtfTextMayFit(std::string_view bytes, std::size_t capacityCharacters);

// Loads `bytes` as the view does. For bytes that look like RTF, `loadRtf(textMayFit)` loads
// them as RTF and returns false when the document's text went beyond the capacity;
// `textMayFit` is false when the text, counted before anything was loaded, is beyond it
// already (the load then only undoes what it must). Then `loadPlain()` loads the bytes as
// plain text if they fit. Throws EStreamError ("Erreur au chargement du flux") where neither
// load works, and where memory runs out.
//
// `count` says who counts the text: the reader first, where the bytes come near the capacity,
// or the RTF load itself, which then always has `textMayFit` true (it keeps what the reader
// reports and counts that, rather than read the bytes twice).
enum class RtfTextCount
{
    ReaderFirst,
    ByTheLoad
};
void LoadAsTheView(std::string_view bytes, std::size_t capacityCharacters,
                   const std::function<bool(bool textMayFit)>& loadRtf,
                   const std::function<void()>& loadPlain,
                   RtfTextCount count = RtfTextCount::ReaderFirst);

// Runs a part of the view's load: memory that runs out in it is the load failing, which the
// view reports as a stream error (EStreamError, "Erreur au chargement du flux").
void AsTheViewsLoad(const std::function<void()>& load);
