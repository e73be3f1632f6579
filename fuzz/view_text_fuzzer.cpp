// libFuzzer driver: any bytes through the view's plain text made straight from the reader
// (ViewText) and through the view's own document (ViewTextOfBytes), which must agree in both
// encodings, at the view's capacity and at half the input's size; and the text of an RTF
// document has no more characters than bytes, but for the places of its tables' grids,
// which the streaming write counts on.
#include "Exceptions.h"
#include "HeadlessView.h"
#include "Reader.h"
#include "ViewText.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

template <class Load> std::optional<std::string> Outcome(Load load)
{
    try {
        return load();
    } catch (const EStreamError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // One application for the whole run, on the platform that needs no display.
    static char program[] = "view_text_fuzzer";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {program, platformOption, platform, nullptr};
    static int argc = 3;
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool utf8 : {false, true})
        for (const std::size_t capacity : {kViewCapacityCharacters, size / 2}) {
            const auto view = Outcome([&] { return ViewTextOfBytes(bytes, utf8, capacity); });
            const auto made = Outcome([&] { return ViewText(bytes, utf8, capacity); });
            if (view != made) std::abort();
        }
    if (rtf::LooksLikeRtf(bytes)) {
        ViewTextSink counter(true, kViewCapacityCharacters, nullptr);
        rtf::ReadRtf(bytes, counter);
        if (counter.Characters() - counter.GridPlaces() > size) std::abort();
    }
    return 0;
}
