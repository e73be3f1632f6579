// The panes' own capacity at its edge, through a pane loading a file as the window does: the
// text of a file one byte under it goes in, one byte over it is refused with the pane's
// message. Heavy (the pane takes a gigabyte in), so apart from the unit tests.

#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "Memo.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>

Q_DECLARE_METATYPE(std::size_t)

namespace {

TApplication* application = nullptr;

// What the panes take at most, written out here so that a capacity changed in the code fails.
constexpr std::size_t kPaneCapacity = std::size_t(1) << 30; // 1 GiB

constexpr std::size_t kLineBytes = 1024;

// A file of `size` bytes already in the panes' form: lines of 1022 letters ending in CR LF,
// and a last line of letters only.
void WritePaneText(const std::string& path, std::size_t size)
{
    std::string line(kLineBytes - 2, 'x');
    line += "\r\n";
    std::string block;
    while (block.size() < (std::size_t(1) << 20))
        block += line;
    std::ofstream file(path, std::ios::binary);
    std::size_t left = size - size % kLineBytes;
    for (; left > 0; left -= std::min(left, block.size()))
        file.write(block.data(), std::streamsize(std::min(left, block.size())));
    file << std::string(size % kLineBytes, 'x');
}

} // namespace

class PaneCapacityTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultCapacityEdge_data()
    {
        QTest::addColumn<std::size_t>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("one byte over") << kPaneCapacity + 1 << false;
        QTest::newRow("one byte under") << kPaneCapacity - 1 << true;
    }
    void defaultCapacityEdge()
    {
        QFETCH(std::size_t, size);
        QFETCH(bool, fits);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const std::string path = folder.filePath(QStringLiteral("pane.txt")).toStdString();
        WritePaneText(path, size);
        TForm form(*application);
        TMemo memo(&form);
        memo.SetText("Memo1");
        try {
            memo.Lines->LoadFromFile(path);
            QVERIFY(fits);
            // The pane holds the file's bytes, each CR LF one character.
            QCOMPARE(memo.Content().Size(), size);
            QCOMPARE(memo.Content().Characters(), size - size / kLineBytes);
        } catch (const EOutOfResources& error) {
            QVERIFY2(!fits, "refused one byte under the panes' capacity");
            QCOMPARE(error.Message(), std::string("Le texte d\xE9passe la capacit\xE9 du m\xE9mo"));
            QCOMPARE(memo.Text(), std::string("Memo1"));
        }
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    application = &app;
    PaneCapacityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PaneCapacityTest.moc"
