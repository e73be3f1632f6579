#include "OpenDialog.h"

#include "Form.h"
#include "Windows1252Qt.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QImage>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPixmap>
#include <QScreen>
#include <QVariant>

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
        if (event->type() == QEvent::Show) CentreOnMonitor();
        if (event->type() == QEvent::WindowActivate && !framed_) {
            framed_ = true;
            if (dialog_.frameGeometry().size() != placedSize_) CentreOnMonitor();
        }
        return false;
    }

private:
    void CentreOnMonitor()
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

// The list's model gives its first column's header, as a picture, an empty image that it
// makes anew each time the header is painted; here the header gets that picture from one
// icon, made from the first such image, the same at each paint and in every dialog (see
// TOpenDialog::IconsForEveryRun).
class HeaderPictureOfOneIcon : public QIdentityProxyModel
{
public:
    HeaderPictureOfOneIcon(QObject* parent, QIcon& picture)
        : QIdentityProxyModel(parent), picture_(picture)
    {
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        QVariant data = QIdentityProxyModel::headerData(section, orientation, role);
        if (role != Qt::DecorationRole || data.typeId() != QMetaType::QImage) return data;
        if (picture_.isNull()) picture_ = QIcon(QPixmap::fromImage(data.value<QImage>()));
        return picture_;
    }

private:
    QIcon& picture_;
};

} // namespace

// Qt's pixmap cache keeps each size of an icon that has been drawn under a name made from
// the icon's own pixmap, up to the cache's limit. When an entry leaves the cache (full, or
// emptied) its name stays in the cache's index until a pixmap of that very name is looked up
// again, which for an icon that is gone never happens. An icon made anew draws under new
// names: a dialog made for each run, with icons of its own, filled the cache at every run,
// and then left its names in use for good; after a big document each of those small blocks
// could keep a page of the heap resident, click after click. So all that the
// dialog draws comes from icons that live as long as the program, whose names are looked
// up again: the file types' (one provider for every run), the buttons' (those of the first
// dialog, given to every later one) and the list header's.
struct TOpenDialog::IconsForEveryRun
{
    TypeByName types;
    QHash<QString, QIcon> buttonIcons;
    QIcon headerPicture;

    // Before the dialog's views are set up.
    void UseIn(QFileDialog& dialog)
    {
        dialog.setIconProvider(&types);
        dialog.setProxyModel(new HeaderPictureOfOneIcon(&dialog, headerPicture));
    }

    // Once the dialog has all its buttons (the box's come with the accept mode): the tool
    // buttons known by their names, the box's by their roles.
    void KeepButtonIcons(QFileDialog& dialog)
    {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            QString key = button->objectName();
            if (auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget()))
                key = QStringLiteral("box %1").arg(int(box->standardButton(button)));
            if (key.isEmpty() || button->icon().isNull()) continue;
            const auto kept = buttonIcons.constFind(key);
            if (kept == buttonIcons.cend())
                buttonIcons.insert(key, button->icon());
            else
                button->setIcon(*kept);
        }
    }
};

TOpenDialog::TOpenDialog(TForm* Owner)
    : QObject(Owner), owner_(*Owner), iconsForEveryRun_(std::make_unique<IconsForEveryRun>())
{
}

TOpenDialog::~TOpenDialog() = default;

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
    // A dialog of its own for each run (see CompleterFocusReturn), with the icons of the
    // first (see IconsForEveryRun).
    QFileDialog dialog(&owner_);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    iconsForEveryRun_->UseIn(dialog);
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
    iconsForEveryRun_->KeepButtonIcons(dialog);

    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const QStringList chosen = dialog.selectedFiles();
    if (!confirmed || chosen.isEmpty()) return false;
    FileName = QFile::encodeName(chosen.first()).toStdString();
    return true;
}
