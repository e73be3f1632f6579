#pragma once
// The facts the executable states about itself.

namespace version_info {

// The project's version, from the build.
inline constexpr const char* FileVersion = RTFPRISM_VERSION;
inline constexpr const char* ProductVersion = RTFPRISM_VERSION;
// French (France), in the Windows-1252 code page: every 8-bit text of the system is in it.
inline constexpr const char* Language = "fr-FR";
inline constexpr unsigned LanguageId = 0x040C;
inline constexpr unsigned CodePage = 1252;

} // namespace version_info
