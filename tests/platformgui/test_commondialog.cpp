// The font and file choosers against the real Qt dialogs, driven from a timer.
#include "platformgui/CommonDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Lets GoogleTest print readable strings in failures. It is found through QString's own namespace,
// the global one, so it must stay outside the anonymous namespace.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Runs `act` on the next modal dialog of type T once it is up.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    // Polls every 10 ms from inside the dialog's event loop, as the call that opens the dialog
    // blocks. Start it before that call. A modal widget of another type is passed over until ten
    // seconds are up.
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, act, started] {
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, because act may process events itself and a further timeout
            // would then enter it again. The timer is inside its own signal here, hence
            // deleteLater.
            poll->stop();
            poll->deleteLater();
            act(dlg);
        } else if (started->elapsed() > 10000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no dialog came up";
        }
    });
    poll->start(10);
}

// Qt may append the foundry in brackets to tell equal family names apart: "Name [Foundry]" becomes
// "Name", and a name without brackets is returned as it is.
QString withoutFoundry(QString family)
{
    const qsizetype at = family.indexOf(QLatin1String(" ["));
    return at < 0 ? family : family.left(at);
}

// What the font dialog displayed when it came up, read before a test changes anything in it.
struct Shown {
    QString family;
    QString style;
    int size = 0;
    bool noEffects = false;
};

// Opens the real font dialog on `request`, notes what it shows, presses OK or Cancel.
Shown showFont(pf::CommonDialog::Font& request, bool ok,
               std::function<void(QFontDialog*)> change = {})
{
    Shown shown;
    // Capturing by reference works because ShowFont blocks until the dialog has closed, so the
    // locals outlive the callback.
    whenModal<QFontDialog>([&](QFontDialog* dlg) {
        const QFont f = dlg->currentFont();
        shown.family = withoutFoundry(f.family());
        shown.style = QFontDatabase::styleString(f);
        shown.size = f.pointSize();
        // Stays true while no effect check box is shown. Visibility is asked relative to the
        // dialog, so it does not depend on the dialog itself being on screen.
        shown.noEffects = true;
        for (QCheckBox* effect : dlg->findChildren<QCheckBox*>())
            shown.noEffects = shown.noEffects && !effect->isVisibleTo(dlg);
        if (change)
            change(dlg);
        if (ok)
            dlg->accept();
        else
            dlg->reject();
    });
    pf::CommonDialog::ShowFont(request);
    return shown;
}

// Maps the stored family name to an installed one for the font tests. Skipping in SetUp keeps the
// test body from running where the expected fonts are absent.
class RealFontDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the program does at start-up.
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                                  QStringLiteral("Liberation Sans"));
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            GTEST_SKIP() << "Liberation fonts are not installed";
    }
};

TEST_F(RealFontDialog, PresetIsTheDrawnFontAndAnUntouchedOkKeepsTheStoredOne)
{
    struct Case {
        const char* name;
        float size;
        bool bold;
        bool italic;
    };
    const Case cases[] = {
        {"MS Sans Serif", 8, false, false},    {"Liberation Serif", 12, true, true},
        {"Liberation Serif", 10, false, true}, {"Liberation Mono", 9, true, false},
        {"DejaVu Sans", 10, false, false},     {"DejaVu Sans", 14, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.size << " " << c.bold << c.italic);
        // Leaves out just the DejaVu cases where that family is not installed; the Liberation
        // cases still run.
        if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")) &&
            QString::fromLatin1(c.name).startsWith(QLatin1String("DejaVu")))
            continue;
        QFont drawn{QString::fromLatin1(c.name)};
        drawn.setPointSizeF(c.size);
        drawn.setBold(c.bold);
        drawn.setItalic(c.italic);
        // QFontInfo names the family really used for drawing, after substitution. For "MS Sans
        // Serif" that can be "Liberation Sans", and the dialog is expected to open on the drawn
        // one.
        const QFontInfo info(drawn);

        pf::CommonDialog::Font request;
        request.fontName = QString::fromLatin1(c.name);
        request.fontSize = c.size;
        request.fontBold = c.bold;
        request.fontItalic = c.italic;
        const Shown shown = showFont(request, true);

        EXPECT_EQ(shown.family, withoutFoundry(info.family()));
        EXPECT_EQ(shown.size, int(c.size));
        EXPECT_TRUE(shown.noEffects);
        // The style shown is an installed one with the stored weight and slant.
        const QFont styled = QFontDatabase::font(shown.family, shown.style, 12);
        // Weight and slant are checked through the looked-up font, not the style's name, since
        // families name the same slant differently, such as Italic and Oblique.
        EXPECT_EQ(styled.italic(), c.italic) << shown.style.toStdString();
        EXPECT_EQ(styled.bold(), c.bold) << shown.style.toStdString();

        EXPECT_TRUE(request.accepted);
        // The dialog showed the drawn family, yet an untouched OK must give back the stored name
        // and not its substitute.
        EXPECT_EQ(request.fontName, c.name);
        EXPECT_EQ(request.fontSize, c.size);
        EXPECT_EQ(request.fontBold, c.bold);
        EXPECT_EQ(request.fontItalic, c.italic);
    }
}

TEST_F(RealFontDialog, CancelKeepsEverything)
{
    pf::CommonDialog::Font request;
    request.fontName = QStringLiteral("MS Sans Serif");
    request.fontSize = 8;
    // The font is changed before Cancel, so the checks prove that an edit is thrown away and not
    // merely that nothing was edited.
    showFont(request, false, [](QFontDialog* dlg) {
        dlg->setCurrentFont(QFont(QStringLiteral("Liberation Mono"), 20));
    });
    EXPECT_FALSE(request.accepted);
    EXPECT_EQ(request.fontName, "MS Sans Serif");
    EXPECT_EQ(request.fontSize, 8);
    EXPECT_FALSE(request.fontBold);
}

TEST_F(RealFontDialog, AChangedFontComesBackWithoutFoundry)
{
    pf::CommonDialog::Font request;
    request.fontName = QStringLiteral("MS Sans Serif");
    request.fontSize = 8;
    showFont(request, true, [](QFontDialog* dlg) {
        QFont f(QStringLiteral("Liberation Serif"), 16);
        f.setBold(true);
        dlg->setCurrentFont(f);
    });
    EXPECT_EQ(request.fontName, "Liberation Serif");
    EXPECT_EQ(request.fontSize, 16);
    EXPECT_TRUE(request.fontBold);
    EXPECT_FALSE(request.fontItalic);

    // Only the size changed: the stored name and style stay.
    request.fontName = QStringLiteral("MS Sans Serif");
    request.fontSize = 8;
    request.fontBold = false;
    showFont(request, true, [](QFontDialog* dlg) {
        // Starts from the font the dialog shows, so the size is the one difference. The family
        // still equals the preset's, so the stored name has to survive although the drawn family
        // differs.
        QFont f = dlg->currentFont();
        f.setPointSize(11);
        dlg->setCurrentFont(f);
    });
    EXPECT_EQ(request.fontName, "MS Sans Serif");
    EXPECT_EQ(request.fontSize, 11);
    EXPECT_FALSE(request.fontBold);
}

// --- file-type lists ---

TEST(FileFilters, EachEntryNamesItsPatternsOnce)
{
    // Descriptions and patterns alternate between the bars. Patterns already named in a
    // description appear once in the result, with spaces for the commas and semicolons, and "*.*"
    // turns into "*", because Qt takes the dot literally.
    const QString picture = QStringLiteral(
        "All picture files|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|Bitmaps "
        "(*.bmp,*.dib)|*.bmp;*.dib|GIF Images (*.gif)|*.gif|JPEG Images (*.jpg)|*.jpg|Metafiles "
        "(*.wmf,*.emf)|*.wmf;*.emf|Icons (*.ico,*.cur)|*.ico;*.cur|All Files (*.*)|*.*");
    EXPECT_EQ(pf::CommonDialog::qtFilters(picture),
              QStringList({"All picture files (*.bmp *.dib *.gif *.jpg *.wmf *.emf *.ico *.cur)",
                           "Bitmaps (*.bmp *.dib)", "GIF Images (*.gif)", "JPEG Images (*.jpg)",
                           "Metafiles (*.wmf *.emf)", "Icons (*.ico *.cur)", "All Files (*)"}));
    EXPECT_EQ(
        pf::CommonDialog::qtFilters(QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*")),
        QStringList({"Text files (*.txt)", "All Files (*)"}));
    // A description naming other patterns than it filters keeps its words.
    EXPECT_EQ(pf::CommonDialog::qtFilters(QStringLiteral("Sounds (wave)|*.wav")),
              QStringList({"Sounds (wave) (*.wav)"}));
}

// The names the real file dialog lists under the filter it opened on, once
// they are `expected` or the folder has had time to load.
QStringList listedByTheDialog(const QString& dir, const QString& filter, int filterIndex,
                              const QStringList& expected)
{
    QStringList listed;
    whenModal<QFileDialog>([&](QFileDialog* dlg) {
        // Looked up by the object name of the list in Qt's own file dialog. If it is missing, the
        // dialog must still be rejected, or ShowOpen would not return.
        auto* view = dlg->findChild<QListView*>(QStringLiteral("listView"));
        if (!view) {
            ADD_FAILURE() << "the dialog has no list";
            dlg->reject();
            return;
        }
        // The folder is read in the background.
        QElapsedTimer t;
        t.start();
        // Each pass lets the loader work for up to 20 ms and reads the list afresh, root index
        // included. A list that never matches is returned as it stands after three seconds, so the
        // caller's comparison shows the difference.
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            listed.clear();
            const QModelIndex root = view->rootIndex();
            for (int i = 0; i < view->model()->rowCount(root); ++i)
                listed << view->model()->index(i, 0, root).data().toString();
            // The order in the view does not matter, but `expected` must be sorted too or the loop
            // runs its full time.
            listed.sort();
        } while (listed != expected && t.elapsed() < 3000);
        dlg->reject();
    });
    pf::CommonDialog::OpenFile request;
    request.filter = filter;
    // Filters are counted from 1: with the two entries used below, 1 is the text files and 2 is
    // All Files.
    request.filterIndex = filterIndex;
    request.dialogTitle = QStringLiteral("Open Address Book");
    // The full path makes the dialog open in the test's folder.
    request.fileName = QDir(dir).filePath(QStringLiteral("notes.txt"));
    pf::CommonDialog::ShowOpen(request);
    return listed;
}

TEST(RealFileDialog, AllFilesListsFilesWithoutAnExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // "addresses" has no dot, so a literal "*.*" would leave it out of the All Files list.
    for (const char* name : {"addresses", "notes.txt", "beep.wav"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString text = QStringLiteral("Text files (*.txt)|*.txt|All Files (*.*)|*.*");
    const QStringList all = {"addresses", "beep.wav", "notes.txt"};
    EXPECT_EQ(listedByTheDialog(dir.path(), text, 2, all), all);
    const QStringList texts = {"notes.txt"};
    EXPECT_EQ(listedByTheDialog(dir.path(), text, 1, texts), texts);
}

} // namespace
