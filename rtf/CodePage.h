#pragma once
// Bytes of the document's text (raw or written "\'hh") decoded in a Windows code page:
// single-byte pages by a table, double-byte pages (932, 936, 949, 950...) a lead byte and
// a trail byte at a time, and UTF-8. 1252 is built in; the other pages come from iconv.

#include "Utf8.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

namespace rtf {

inline constexpr int kWindowsLatin1 = 1252;
inline constexpr int kUtf8 = 65001;
// The pages that \mac, \pc and \pca name for the whole document.
inline constexpr int kMacRoman = 10000;
inline constexpr int kOemUnitedStates = 437;
inline constexpr int kOemMultilingualLatin1 = 850;

// The code page of a font's \fcharset, or 0 when the charset names none (the document's page
// applies).
int CodePageOfCharset(int charset) noexcept;

// How one code page turns bytes into characters.
class CodePage
{
public:
    explicit CodePage(int number);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int Number() const noexcept { return number_; }
    bool IsUtf8() const noexcept { return number_ == kUtf8; }
    // True when the byte begins a two-byte character.
    bool IsLeadByte(unsigned char byte) const noexcept { return leadBytes_[byte]; }
    // The character of a single byte (U+FFFD for bytes that are no character alone).
    char32_t Single(unsigned char byte) const noexcept { return singles_[byte]; }
    // The character of a lead byte and its trail byte.
    char32_t Pair(unsigned char lead, unsigned char trail);

private:
    void BuildFromIconv(const char* name);
    char32_t Convert(const char* bytes, std::size_t length, bool& incomplete);

    int number_;
    void* converter_ = nullptr; // iconv_t, kept open for double-byte pairs
    std::array<char32_t, 256> singles_{};
    std::array<bool, 256> leadBytes_{};
    std::unordered_map<std::uint16_t, char32_t> pairs_;
};

// The code pages met during one reading, each built once.
class CodePages
{
public:
    CodePage& Get(int number)
    {
        if (last_ == nullptr || last_->Number() != number) last_ = &Find(number);
        return *last_;
    }

private:
    CodePage& Find(int number);

    CodePage* last_ = nullptr;
    std::map<int, std::unique_ptr<CodePage>> pages_;
};

// Turns a stream of bytes into characters in one code page, holding a lead byte (or the
// first bytes of a UTF-8 sequence) until the rest arrives.
class ByteDecoder
{
public:
    void SetCodePage(CodePage* page) noexcept
    {
        if (page != page_) {
            page_ = page;
            DropPending();
        }
    }
    CodePage* Page() const noexcept { return page_; }
    bool HasPending() const noexcept { return pending_; }
    // Drops a character left unfinished; true when there was one.
    bool DropPending() noexcept
    {
        const bool had = pending_;
        pending_ = false;
        utf8_.DropPending();
        return had;
    }
    // Feeds one byte, calling `emit(char32_t)` for each character it completes (a byte that
    // breaks a UTF-8 sequence completes two: U+FFFD for the broken one, then its own).
    template <class Emit> void Feed(unsigned char byte, Emit&& emit)
    {
        if (page_->IsUtf8()) {
            utf8_.Feed(byte, emit);
            pending_ = utf8_.HasPending();
        } else if (pending_) {
            pending_ = false;
            emit(page_->Pair(lead_, byte));
        } else if (page_->IsLeadByte(byte)) {
            lead_ = byte;
            pending_ = true;
        } else {
            emit(page_->Single(byte));
        }
    }

private:
    CodePage* page_ = nullptr;
    Utf8Decoder utf8_;
    unsigned char lead_ = 0;
    // A lead byte is held in lead_, or the first bytes of a UTF-8 sequence in utf8_: the
    // reader asks this for every run of text, so it is one flag rather than two questions.
    bool pending_ = false;
};

} // namespace rtf
