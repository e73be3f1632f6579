#include "Application.h"

#include "ErrorBox.h"
#include "Exceptions.h"
#include "Form.h"
#include "Messages.h"
#include "Version.h"
#include "Windows1252Qt.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QSettings>
#include <QTranslator>

#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

#include "rtfprism.xpm"

// Qt's own settings (the file dialog's history and last folder, saved when a dialog is
// destroyed) would go to the user's configuration folder. Pointing them below a file,
// where no folder can be made, keeps every such write from happening and every read empty.
void StoreNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

// Qt talks to the desktop's session bus through libdbus (the accessibility bus is found on
// it, and the desktop's menus and tray). libdbus finds that bus in the environment, else in
// the bus socket of the user's runtime folder; failing both it starts a bus of its own with
// dbus-launch, where that is installed. Such a bus writes its address into the home folder
// and keeps running, with dbus-launch, after the program has ended. So where neither place
// names a bus (a remote X session, a bare window manager, a build machine), the address is
// set to one that libdbus refuses at once as of an unknown kind: no bus is started, no
// connection tried, and Qt goes on without one. Where the desktop has a bus, nothing changes.
// (This runs before Qt starts any thread, as setenv must.)
void StartNoSessionBus()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return;
    // The same test as libdbus makes: a socket named "bus", owned by this user.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat status
        {
        };
        if (stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            status.st_uid == getuid())
            return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

// glibc serves a block from its threshold up (by default the size fixed below) from a mapping
// of its own, given back to the system when the block is freed; but each time it frees such a
// block it raises that threshold to the block's size, so that the next document's text and
// formats come from the heap, where freed memory mostly stays with the process. Clicks that
// alternate a big document and a small one then left the window bigger at each click
// (bench/click_memory.py shows it). With the threshold fixed, every large block is mapped and
// given back when freed; the small blocks are given back after each event handler
// (ReturnFreedMemory).
void KeepLargeBlocksMapped()
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace

void TApplication::ReturnFreedMemory() noexcept
{
    // A document's paragraphs and formats are many small blocks from the heap, which glibc
    // keeps once they are freed: after a big document, the small one that replaced it left
    // the window resident at many times its need, mostly in free blocks, until they were
    // given back (bench/click_memory.py measures it).
    malloc_trim(0);
}

std::string ApplicationTitleFor(const std::string& executablePath)
{
    QString name =
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(executablePath))).fileName();
    if (const qsizetype dot = name.indexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
    return windows1252::FromQString(name.left(1).toUpper() + name.mid(1).toLower());
}

TApplication::TApplication(int& argc, char** argv)
{
    StoreNoSettings();
    StartNoSessionBus();
    KeepLargeBlocksMapped();
    qt_ = std::make_unique<QApplication>(argc, argv);
    title_ = ApplicationTitleFor(
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    QCoreApplication::setApplicationName(windows1252::ToQString(title_));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("rtfprism"));
    QGuiApplication::setWindowIcon(QIcon(QPixmap(rtfprism_xpm)));

    // The platform's own texts (dialog, message box, context menus) in French.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString& file : {QStringLiteral("qtbase_fr.qm"), QStringLiteral("qt_fr.qm")}) {
        auto translation = std::make_unique<QTranslator>();
        if (translation->load(file, folder) &&
            QCoreApplication::installTranslator(translation.get()))
            translations_.push_back(std::move(translation));
    }
}

TApplication::~TApplication()
{
    mainForm_.reset();
    translations_.clear();
}

void TApplication::Run()
{
    if (mainForm_) mainForm_->show();
    QApplication::exec();
}

void TApplication::HandleException() noexcept
{
    try {
        std::string message;
        try {
            throw;
        } catch (const Exception& error) {
            message = error.Message();
        } catch (const std::bad_alloc&) {
            message = EOutOfMemory(messages::kOutOfMemory).Message();
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
            // An error of no known kind still ends the handler; the box has no text to show.
        }
        ShowErrorBox(title_, message, mainForm_.get());
    } catch (...) {
        // Showing the error failed too (no memory left for the box): the program goes on
        // without it rather than letting the error into Qt's event loop.
    }
}
