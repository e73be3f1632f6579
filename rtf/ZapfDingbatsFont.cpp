#include "ZapfDingbatsFont.h"

namespace rtf {
namespace {

// What the font draws for the bytes 0x20 to 0xFF. Most bytes from 0x21 to 0x7E draw
// U+26E0 + byte; the few that the Dingbats block lacks come from the Miscellaneous
// Symbols and Geometric Shapes blocks.
constexpr GlyphTable kZapfDingbatsGlyphs = {
    // 0x20
    U' ', U'\u2701', U'\u2702', U'\u2703', U'\u2704', U'\u260E', U'\u2706', U'\u2707',
    U'\u2708', U'\u2709', U'\u261B', U'\u261E', U'\u270C', U'\u270D', U'\u270E', U'\u270F',
    // 0x30
    U'\u2710', U'\u2711', U'\u2712', U'\u2713', U'\u2714', U'\u2715', U'\u2716', U'\u2717',
    U'\u2718', U'\u2719', U'\u271A', U'\u271B', U'\u271C', U'\u271D', U'\u271E', U'\u271F',
    // 0x40
    U'\u2720', U'\u2721', U'\u2722', U'\u2723', U'\u2724', U'\u2725', U'\u2726', U'\u2727',
    U'\u2605', U'\u2729', U'\u272A', U'\u272B', U'\u272C', U'\u272D', U'\u272E', U'\u272F',
    // 0x50
    U'\u2730', U'\u2731', U'\u2732', U'\u2733', U'\u2734', U'\u2735', U'\u2736', U'\u2737',
    U'\u2738', U'\u2739', U'\u273A', U'\u273B', U'\u273C', U'\u273D', U'\u273E', U'\u273F',
    // 0x60
    U'\u2740', U'\u2741', U'\u2742', U'\u2743', U'\u2744', U'\u2745', U'\u2746', U'\u2747',
    U'\u2748', U'\u2749', U'\u274A', U'\u274B', U'\u25CF', U'\u274D', U'\u25A0', U'\u274F',
    // 0x70
    U'\u2750', U'\u2751', U'\u2752', U'\u25B2', U'\u25BC', U'\u25C6', U'\u2756', U'\u25D7',
    U'\u2758', U'\u2759', U'\u275A', U'\u275B', U'\u275C', U'\u275D', U'\u275E', 0,
    // 0x80: the parenthesis, bracket and brace ornaments
    U'\u2768', U'\u2769', U'\u276A', U'\u276B', U'\u276C', U'\u276D', U'\u276E', U'\u276F',
    U'\u2770', U'\u2771', U'\u2772', U'\u2773', U'\u2774', U'\u2775', 0, 0,
    // 0x90 to 0xA0: nothing
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, U'\u2761', U'\u2762', U'\u2763', U'\u2764', U'\u2765', U'\u2766', U'\u2767',
    // 0xA8: card suits, then circled digits one to ten
    U'\u2663', U'\u2666', U'\u2665', U'\u2660', U'\u2460', U'\u2461', U'\u2462', U'\u2463',
    // 0xB0
    U'\u2464', U'\u2465', U'\u2466', U'\u2467', U'\u2468', U'\u2469', U'\u2776', U'\u2777',
    U'\u2778', U'\u2779', U'\u277A', U'\u277B', U'\u277C', U'\u277D', U'\u277E', U'\u277F',
    // 0xC0
    U'\u2780', U'\u2781', U'\u2782', U'\u2783', U'\u2784', U'\u2785', U'\u2786', U'\u2787',
    U'\u2788', U'\u2789', U'\u278A', U'\u278B', U'\u278C', U'\u278D', U'\u278E', U'\u278F',
    // 0xD0: arrows from here on
    U'\u2790', U'\u2791', U'\u2792', U'\u2793', U'\u2794', U'\u2192', U'\u2194', U'\u2195',
    U'\u2798', U'\u2799', U'\u279A', U'\u279B', U'\u279C', U'\u279D', U'\u279E', U'\u279F',
    // 0xE0
    U'\u27A0', U'\u27A1', U'\u27A2', U'\u27A3', U'\u27A4', U'\u27A5', U'\u27A6', U'\u27A7',
    U'\u27A8', U'\u27A9', U'\u27AA', U'\u27AB', U'\u27AC', U'\u27AD', U'\u27AE', U'\u27AF',
    // 0xF0
    0, U'\u27B1', U'\u27B2', U'\u27B3', U'\u27B4', U'\u27B5', U'\u27B6', U'\u27B7',
    U'\u27B8', U'\u27B9', U'\u27BA', U'\u27BB', U'\u27BC', U'\u27BD', U'\u27BE', 0,
};

} // namespace

const GlyphTable& ZapfDingbatsGlyphs() noexcept
{
    return kZapfDingbatsGlyphs;
}

} // namespace rtf
