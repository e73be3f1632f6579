#pragma once
// What a plain-text pane makes of the text put into it, apart from any toolkit.

#include "LineBreaks.h"

#include <cstddef>
#include <string>
#include <string_view>

// The one line break of a pane's text.
inline constexpr std::string_view kPaneLineBreak = "\r\n";

// The text as a pane shows it: only up to its first zero byte, and with every lone
// CR and every lone LF turned into the line break CR LF.
std::string PaneText(std::string_view text);

// The text up to its first zero byte: all of it that a pane holds.
std::string_view UpToFirstZero(std::string_view text) noexcept;

struct PaneShape
{
    std::size_t size;  // bytes of PaneText(text)
    std::size_t lines; // its lines: one more than its breaks
};

// What PaneText(text) would be, without making it: the panes weigh a text against their
// capacity before they take any of it in.
PaneShape ShapeOfPaneText(std::string_view text) noexcept;
// The same of a text already cut at its first zero byte (UpToFirstZero), which a pane that
// weighs a text and then takes it in cuts once.
PaneShape ShapeOfLines(std::string_view lines) noexcept;

// PaneText of a text already cut at its first zero byte, `size` bytes long as its shape
// says; `read(consumed)` hears after each line how many bytes of `lines` are behind it, so
// that a caller may let go of what was read.
template <class Read>
std::string PaneTextOfLines(std::string_view lines, std::size_t size, Read&& read)
{
    std::string shown;
    shown.reserve(size);
    ForEachLine(
        lines,
        [&](std::string_view line) {
            shown.append(line);
            read(std::size_t(line.data() + line.size() - lines.data()));
        },
        [&shown] { shown += kPaneLineBreak; });
    return shown;
}

// Whether the text is already as a pane shows it (PaneText would give it back unchanged).
bool IsPaneText(std::string_view text) noexcept;
