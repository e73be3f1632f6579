#pragma once
// What a plain-text pane makes of the text put into it, apart from any toolkit.

#include <string>
#include <string_view>

// The text as a pane shows it: only up to its first zero byte, and with every lone
// CR and every lone LF turned into the line break CR LF.
std::string PaneText(std::string_view text);

// Whether the text is already as a pane shows it (PaneText would give it back unchanged).
bool IsPaneText(std::string_view text) noexcept;
