#include "OpenDialog.h"

#include "Form.h"
#include "Windows1252Qt.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>

namespace {

// Places the dialog once it opens: centred across the monitor that shows the main
// window, with a third of the height left free above it.
class DialogPlacement : public QObject
{
public:
    DialogPlacement(QFileDialog& dialog, QWidget& mainWindow)
        : dialog_(dialog), mainWindow_(mainWindow)
    {
        dialog_.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &dialog_) return false;
        // Placed as it opens, and once more when it first becomes active, by which time
        // a window manager has framed it and its outer size is known.
        if (event->type() == QEvent::Show) Place();
        if (event->type() == QEvent::WindowActivate && !framed_) {
            framed_ = true;
            if (dialog_.frameGeometry().size() != placedSize_) Place();
        }
        return false;
    }

private:
    void Place()
    {
        const QScreen* screen = mainWindow_.screen();
        if (screen == nullptr) return;
        const QRect area = screen->availableGeometry();
        placedSize_ = dialog_.frameGeometry().size();
        dialog_.move(area.left() + (area.width() - placedSize_.width()) / 2,
                     area.top() + (area.height() - placedSize_.height()) / 3);
    }

    QFileDialog& dialog_;
    QWidget& mainWindow_;
    QSize placedSize_;
    bool framed_ = false;
};

// The file-name box's completer shows its list in a popup window of its own. A path typed
// and confirmed with Enter while that list is open closes the dialog, but a dialog that
// lives on keeps its completer working: when the folder's listing arrives, the completer
// shows its popup again over the main window, and the next click there is spent closing
// that popup instead of pressing the button. So the popup is closed with the dialog, the
// dialog itself does not outlive one run, and the main window takes the keyboard back.
// While the dialog is up, a popup that hides also hands the keyboard back to the dialog,
// which otherwise stays with the popup's hidden window where no window manager moves it.
class CompleterFocusReturn : public QObject
{
public:
    CompleterFocusReturn(QFileDialog& dialog, QWidget& mainWindow)
        : dialog_(dialog), mainWindow_(mainWindow)
    {
        for (QLineEdit* box : dialog_.findChildren<QLineEdit*>())
            if (QCompleter* completer = box->completer())
                completer->popup()->installEventFilter(this);
    }

    ~CompleterFocusReturn() override
    {
        // The dialog is gone from the screen: the popup goes with it, and the main window
        // takes the keyboard back.
        for (QLineEdit* box : dialog_.findChildren<QLineEdit*>())
            if (QCompleter* completer = box->completer()) completer->popup()->hide();
        mainWindow_.activateWindow();
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && dialog_.isVisible()) dialog_.activateWindow();
        return false;
    }

private:
    QFileDialog& dialog_;
    QWidget& mainWindow_;
};

// The dialog tells the type and the icon of each file it lists by the file's name alone.
// Qt's own provider reads the first bytes of every file in a folder that the dialog shows
// whenever the name leaves the type open (no extension, or one that several types share):
// the program reads no file of the user's but the one chosen. (Called on the dialog's
// listing thread too; a QMimeDatabase may be used from any thread.)
class TypeByName : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        if (!info.isFile()) return QFileIconProvider::icon(info);
        return QIcon::fromTheme(ByName(info).iconName(),
                                QFileIconProvider::icon(QAbstractFileIconProvider::File));
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType type = ByName(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    static QMimeType ByName(const QFileInfo& info)
    {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

} // namespace

TOpenDialog::TOpenDialog(TForm* Owner) : QObject(Owner), owner_(*Owner) {}

QStringList NameFiltersFromFilter(const std::string& Filter)
{
    const QStringList parts = windows1252::ToQString(Filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filters.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters;
}

bool TOpenDialog::Execute()
{
    // A dialog of its own for each run (see CompleterFocusReturn).
    TypeByName types;
    QFileDialog dialog(&owner_);
    dialog.setIconProvider(&types);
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
        // The folder and the box are set apart: a file selected in the list would, once
        // the folder's listing arrives, write its own name over whatever is being typed.
        dialog.setDirectory(QFileInfo(previous).absolutePath());
        if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            box->setText(previous);
            box->selectAll();
        }
    }
    const DialogPlacement placement(dialog, owner_);
    const CompleterFocusReturn focusReturn(dialog, owner_);

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty()) return false;
    FileName = QFile::encodeName(chosen.first()).toStdString();
    return true;
}
