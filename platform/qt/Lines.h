#pragma once
// A view's lines: its whole text, set, read, or loaded from a file.

#include <functional>
#include <string>
#include <string_view>

class TLines
{
public:
    // How a view reads a file whole; a seam through which tests put failures
    // (a file that vanishes between two loads, a read that fails part-way).
    using FileReader = std::function<std::string(const std::string& FileName)>;

    virtual ~TLines() = default;

    // Reads the file whole (its name as the file system spells it) and shows it in
    // place of the view's contents. On an error the view keeps its contents.
    virtual void LoadFromFile(const std::string& FileName) = 0;
    // Replaces the view's contents with 8-bit text.
    virtual void SetText(std::string_view Text) = 0;
    virtual std::string Text() const = 0;

    void SetFileReader(FileReader reader) { readFile_ = std::move(reader); }

protected:
    TLines();
    std::string ReadFile(const std::string& FileName) const { return readFile_(FileName); }

private:
    FileReader readFile_;
};
