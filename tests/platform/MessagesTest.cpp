#include "Messages.h"
#include "Exceptions.h"
#include "FileReading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(Messages, FormatFillsEachFieldInOrder)
{
    struct Case
    {
        const char* name;
        const char* format;
        std::initializer_list<std::string_view> fields;
        std::string expected;
    };
    const Case cases[] = {
        {"NoField", "Erreur au chargement du flux", {}, "Erreur au chargement du flux"},
        {"TwoFields", "a \"%s\". %s", {"/d/f.rtf", "why"}, "a \"/d/f.rtf\". why"},
        {"FieldsAtBothEnds", "%s-%s", {"x", "y"}, "x-y"},
        // A field is never read as a format: a file named "100%s.rtf" shows as it is.
        {"FieldHoldingAFormat", "[%s] %s", {"100%s.rtf", "z"}, "[100%s.rtf] z"},
        {"EmptyField", "<%s>", {""}, "<>"},
        {"MissingField", "%s and %s", {"one"}, "one and "},
        {"ExtraField", "%s", {"one", "two"}, "one"},
        {"LonePercent", "100% %d %s", {"x"}, "100% %d x"},
    };
    for (const auto& [name, format, fields, expected] : cases)
        EXPECT_EQ(messages::Format(format, fields), expected) << name;
}

TEST(Messages, FileErrorsNameThePathAndTheCause)
{
    // The C locale's description of the cause, with the path in Windows-1252.
    EXPECT_EQ(FileOpenError("/d/100%s f\xC3\xA9.rtf", ENOENT).Message(),
              "Impossible d'ouvrir le fichier \"/d/100%s f\xE9.rtf\". No such file or directory");
    EXPECT_EQ(FileReadError("-", EIO).Message(),
              "Erreur de lecture du fichier \"-\". Input/output error");
}

} // namespace
