/*
 * Runs a modal Qt file chooser and keeps the chosen path in FileName as file-system bytes. Execute
 * turns Filter into Qt name filters, offers the previous FileName, and lets an event filter
 * position the window when it is shown. FileName changes only on acceptance, so cancelling leaves
 * it intact.
 */
#include "OpenDialog.h"

#include "Form.h"
#include "Windows1252Qt.h"

#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QScreen>

namespace {

// Places the dialog once it opens: centred across the monitor that shows the main
// window, with a third of the height left free above it.
class DialogPlacement : public QObject
{
public:
    DialogPlacement(QFileDialog& dialog, QWidget& mainWindow) : dialog_(dialog), mainWindow_(mainWindow)
    {
        dialog_.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show) Place();
        // False passes the event on, so the dialog still handles its own showing.
        return false;
    }

private:
    void Place()
    {
        const QScreen* screen = mainWindow_.screen();
        if (screen == nullptr) return;
        const QRect area = screen->availableGeometry();
        const QSize outer = dialog_.frameGeometry().size();
        // In a 1920 by 1040 area at the origin, an 800 by 500 dialog lands at (560, 180).
        dialog_.move(area.left() + (area.width() - outer.width()) / 2,
                     area.top() + (area.height() - outer.height()) / 3);
    }

    QFileDialog& dialog_;
    QWidget& mainWindow_;
};

} // namespace

TOpenDialog::TOpenDialog(TForm* Owner) : QObject(Owner), owner_(*Owner) {}

QStringList NameFiltersFromFilter(const std::string& Filter)
{
    const QStringList parts = windows1252::ToQString(Filter).split(QLatin1Char('|'));
    QStringList filters;
    // "Text|*.txt;*.rtf|All|*.*" gives "Text (*.txt *.rtf)" and "All (*.*)"; a last description
    // without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

bool TOpenDialog::Execute()
{
    QFileDialog dialog(&owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The filter shows by its description alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One file, which need not exist; no extension is added to a name typed without one.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFiltersFromFilter(Filter));
    dialog.setSizeGripEnabled(true);
    if (!FileName.empty()) {
        const QString previous = QFile::decodeName(QByteArray::fromStdString(FileName));
        dialog.selectFile(previous);
        // The box is found by Qt's internal object name; if that lookup fails, selectFile alone
        // sets the name.
        if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            box->setText(previous);
            box->selectAll();
        }
    }
    // Declared after the dialog, so it lives through exec() and is destroyed before the dialog it
    // refers to.
    const DialogPlacement placement(dialog, owner_);

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty()) return false;
    FileName = QFile::encodeName(chosen.first()).toStdString();
    return true;
}
