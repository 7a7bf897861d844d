/*
 * Drives a real frmNoteStack without a user at the screen. For each test SetUp points the data
 * paths at temporary files, empties the data image in memory and calls makeStack, which pauses the
 * timers, writes the pictures, installs the record writer and only then creates the window. Tests
 * put Jotlings in with makeNote and add, reach private handlers through NoteStackProbe, and read
 * the outcome from st, written and boxes. Paths, scale and writer are shared by the whole program,
 * so TearDown sets them again for the next test.
 */
#pragma once
// A fresh note stack for every test, with pictures of known colours, paused
// timers, answered message boxes and a data-file writer that only records.
#include "core/clsNoteProps.h"
#include "core/modGlobals.h"
#include "notestack/StackTabStrip.h"
#include "notestack/frmNoteStack.h"
#include "notewindow/modFormsStack.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Reaches the window's private members for the tests.
class NoteStackProbe
{
public:
    // Returns a reference, so a test can change a layout value as well as read it. Names must
    // match exactly, capitals included.
    static float& member(frmNoteStack* s, const char* name)
    {
        const std::string n(name);
        if (n == "DisplayHeightReserve")
            return s->DisplayHeightReserve;
        if (n == "DisplayWidthReserve")
            return s->DisplayWidthReserve;
        if (n == "TabsHeightReserve")
            return s->TabsHeightReserve;
        if (n == "TabsWidthReserve")
            return s->TabsWidthReserve;
        if (n == "TitleWidthReserve")
            return s->TitleWidthReserve;
        if (n == "DeleteButtonOffset")
            return s->DeleteButtonOffset;
        if (n == "GripOffsetX")
            return s->GripOffsetX;
        if (n == "GripOffsetY")
            return s->GripOffsetY;
        if (n == "StatusOffsetY")
            return s->StatusOffsetY;
        if (n == "StatusWidthReserve")
            return s->StatusWidthReserve;
        if (n == "MinLayoutHeight")
            return s->MinLayoutHeight;
        if (n == "MinLayoutWidth")
            return s->MinLayoutWidth;
        if (n == "MenuOffsetY")
            return s->MenuOffsetY;
        if (n == "InnerTop")
            return s->InnerTop;
        if (n == "InnerLeft")
            return s->InnerLeft;
        if (n == "InnerWidthMargin")
            return s->InnerWidthMargin;
        // Reached by "InnerHeightMargin" and by any name not matched above, so a new field needs
        // its own comparison before this line.
        return s->InnerHeightMargin;
    }
    static void setOuterSize(frmNoteStack* s, float w, float h) { s->setOuterSize(w, h); }
    static float outerWidth(frmNoteStack* s) { return s->outerWidth(); }
    static float outerHeight(frmNoteStack* s) { return s->outerHeight(); }
    static void resizeNow(frmNoteStack* s) { s->Form_Resize(); }
    static void enterEdit(frmNoteStack* s, int i) { s->EnterEditMode(i); }
    static void clickTab(frmNoteStack* s, int position)
    {
        // Selects first and calls the handler second, so the handler finds the new tab already
        // current.
        s->tabNotes->selectPosition(position);
        s->tabNotes_Click();
    }
    static void setMenuShown(frmNoteStack* s, int i) { s->MenuShown[i] = true; }
    static void pressHide(frmNoteStack* s, int button) { s->imgHide_MouseDown(button); }
    static void pressGrip(frmNoteStack* s, int button, QPoint at)
    {
        s->imgResize_MouseDown(button, at);
    }
    static void moveGrip(frmNoteStack* s, QPoint at, Qt::MouseButtons held = Qt::LeftButton)
    {
        s->imgResize_MouseMove(at, held);
    }
    static void setLocked(frmNoteStack* s, bool lock, int i) { s->SetLocked(lock, i); }
};

struct WrittenRecord {
    NotePropsPtr props;
    bool keep;
    // The text as it was at the moment of writing; props points to the Jotling itself, whose Data
    // may change afterwards.
    QString data;
};

class NoteStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A move to the desktop writes the data file itself.
        m_oldDat = gDatPath;
        m_oldBak = gBakPath;
        gDatPath = m_data.filePath(QStringLiteral("razozodi.dat"));
        gBakPath = m_data.filePath(QStringLiteral("razozodi.bak"));
        // Image, length and count are emptied together, here and in TearDown, so no test starts
        // with another one's data.
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        makeStack(1.25f);
    }

    void TearDown() override
    {
        gDatPath = m_oldDat;
        gBakPath = m_oldBak;
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        // The writer's lambda uses this fixture, so it has to go before the fixture does.
        frmNoteStack::setRecordWriter({});
        frmNoteStack::unloadInstance();
        // Objects passed to deleteLater are destroyed when their event is delivered, and no event
        // loop runs between tests, so the events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pf::Timers::setPaused(false);
        gScaleFactor = 1.25f;
        gImagesPath = m_savedImages;
    }

    // Builds the window anew at a display scale.
    void makeStack(float scale)
    {
        // Nothing is loaded on the call from SetUp. A test that calls again for another scale gets
        // a new window, and pointers to the old one or its controls must not be used any more.
        if (frmNoteStack::ifLoaded()) {
            frmNoteStack::unloadInstance();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        pf::Timers::setPaused(true);
        gScaleFactor = scale;
        gImagesPath = m_images.path();
        // Green stands for the released button and red for the pressed one, so a single pixel
        // tells a test which picture is showing.
        writePicture("alarmup.gif", Qt::green);
        writePicture("alarmdown.gif", Qt::red);
        writePicture("passwordup.gif", Qt::green);
        writePicture("passworddown.gif", Qt::red);
        writePicture("hideup.gif", Qt::green);
        writePicture("hidedown.gif", Qt::red);
        written.clear();
        writeSucceeds = true;
        frmNoteStack::setRecordWriter([this](const NotePropsPtr& p, bool keep) {
            written.append({p, keep, p->Data});
            // Runs after the record is noted and before the result goes back, so a test can act in
            // the middle of a write.
            if (onWrite)
                onWrite();
            // Read at each call, so a test can make a later write fail without installing another
            // writer.
            return writeSucceeds;
        });
        st = frmNoteStack::instance();
    }

    // A picture of one colour under a button picture's name.
    void writePicture(const QString& name, QColor c)
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(c);
        // Qt does not write GIF, so the format is named: the file has PNG content under a .gif
        // name.
        img.save(m_images.filePath(name), "PNG");
    }

    static QColor colourOf(const QLabel* img)
    {
        const QPixmap pm = img->pixmap();
        // A missing picture gives an invalid colour, which equals neither green nor red.
        return pm.isNull() ? QColor() : QColor(pm.toImage().pixel(0, 0));
    }

    static NotePropsPtr makeNote(qint32 tag, const QString& title = QString())
    {
        auto p = newNoteProps();
        p->Tag = tag;
        p->TitleBarTitle = title;
        // The tag returns in the text and the date: tag 3 gives "text 3" and "1/3/2024".
        p->Data = QString("text %1").arg(tag);
        p->DateCreated = QString("1/%1/2024").arg(tag);
        p->BackColor = 0x00C0FFFF;
        p->FontName = "Arial";
        p->FontSize = 9;
        p->SaveTag = 1;
        return p;
    }

    // Adds as the note factory does.
    int add(const NotePropsPtr& p)
    {
        const int i = st->AddANote(p);
        modForms::ApplyStackProps(p, i);
        modForms::ApplyStackState(p, i);
        return i;
    }

    QList<qint32> tagsInTabOrder() const
    {
        QList<qint32> tags;
        // The tab count cannot show emptiness, because an empty stack still has a tab, as
        // expectInStep demands.
        if (st->isStackEmpty())
            return tags;
        for (int i = 0; i < st->tabNotes->count(); ++i)
            tags.append(st->notePropsAt(i)->Tag);
        return tags;
    }

    // Only the selected Jotling's display set is visible, and every array and
    // control array is in step with the tabs.
    void expectInStep() const
    {
        const int tabs = st->tabNotes->count();
        ASSERT_GE(tabs, 1);
        EXPECT_EQ(st->noteCount(), tabs);
        EXPECT_EQ(st->NumOfRazozodi(), tabs);
        EXPECT_EQ(st->fraDisplay.size(), tabs);
        EXPECT_EQ(st->lblDisplay.size(), tabs);
        EXPECT_EQ(st->imgDisplay.size(), tabs);
        EXPECT_EQ(st->fraText.size(), tabs);
        EXPECT_EQ(st->txtText.size(), tabs);
        // The arrays may have spare room, so only a lower limit is checked.
        EXPECT_GE(st->arrayUpperBound(), st->noteCount());
        const int sel = st->selectedIndex();
        for (int i = 0; i < tabs; ++i) {
            // A locked Jotling shows no display set even when it is selected, and neither does an
            // empty stack.
            const bool shown = !st->isStackEmpty() && i == sel && !st->isLocked(i);
            EXPECT_EQ(st->fraDisplay[i]->isVisibleTo(st), shown) << "set " << i;
            EXPECT_FALSE(st->fraText[i]->isVisibleTo(st)) << "set " << i;
        }
    }

    frmNoteStack* st = nullptr;
    QList<WrittenRecord> written;
    bool writeSucceeds = true;
    std::function<void()> onWrite;
    pf::MsgBox::Recorder boxes;

private:
    QTemporaryDir m_images;
    QTemporaryDir m_data;
    QString m_oldDat, m_oldBak;
    // Taken when the fixture is constructed, before makeStack changes gImagesPath.
    QString m_savedImages = gImagesPath;
};
