#pragma once
// The file-open dialog: one file, existing or not, chosen in a modal dialog of Qt's own
// (never the desktop's), which stores nothing.

#include "Component.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>

class TOpenDialog : public QObject, public TObject
{
public:
    explicit TOpenDialog(TForm* Owner);
    ~TOpenDialog() override;

    // Shows the dialog until the user confirms a name (true, FileName set) or cancels (false,
    // FileName kept). Its file-name box starts with the previous FileName.
    bool Execute();

    void SetName(const std::string& Name) { name_ = Name; }
    const std::string& Name() const { return name_; }

    // Pairs of description and patterns, all separated by "|" ("RTF|*.rtf"); patterns of
    // one entry are separated by ";".
    std::string Filter;
    // The full path of the confirmed file, as the file system spells it.
    std::string FileName;

private:
    struct IconsForEveryRun;

    TForm& owner_;
    std::string name_;
    std::unique_ptr<IconsForEveryRun> iconsForEveryRun_;
};

// The dialog's name filters for a Filter ("RTF|*.rtf" gives "RTF (*.rtf)").
QStringList NameFiltersFromFilter(const std::string& Filter);
