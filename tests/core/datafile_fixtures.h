/*
 * Supplies hand-built notes, raw file access and a field-by-field comparison, so tests can hold
 * the data file code against known content. The notes start from newNoteProps and set only chosen
 * fields, with different flags, number forms and texts in them. The fixture class sends the global
 * paths to a temporary folder, clears the data globals and swaps in a marked template, which
 * teardown takes out again. Because this state is global, tests using it cannot run side by side
 * in one process.
 */
#pragma once
// The Jotlings of the files in tests/data/datafile (made by make_fixtures.py)
// and a fixture that points the data and backup paths into a fresh folder.
#include "core/WindowCalls.h"
#include "core/modFileIO.h"
#include "core/modGlobals.h"
#include "support/core_fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace fixtures
{

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncating drops the tail of a longer old file. A failed open or a short write gives false.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray fixture(const char* name)
{
    // RZ_TEST_DATA is joined to the path by the compiler, so it must be a string literal. A
    // misspelt name shows up as empty bytes, not as an error.
    return readFile(QStringLiteral(RZ_TEST_DATA "/datafile/") + QLatin1String(name));
}

// The values must agree with the stored file, so a change here needs the same change there. The
// text holds a CR LF pair, which shows whether line ends survive.
inline NotePropsPtr noteA()
{
    auto p = newNoteProps();
    p->PwdOn = p->PwdReadonlyOn = p->AlarmOn = p->FlashOn = p->ToolBarOn = p->FontBoldOn = vbTrue;
    p->AlarmDateMonth = 12;
    p->AlarmDateYear = 2026;
    p->AlarmTimeHour = 9;
    p->AlarmTimeMinute = 30;
    p->AlarmTimeSecond = 15;
    p->AlarmDateDay = 17;
    p->ForeColor = 255;
    p->BackColor = 0x80FFFF;
    // 8.25 has an exact binary form, so it can be compared bit by bit.
    p->FontSize = 8.25f;
    p->FrmHeight = 1440;
    p->FrmLeft = 300;
    p->FrmTop = 600;
    p->FrmWidth = 2160;
    p->TitleBarTitle = QStringLiteral("Shopping");
    p->DateCreated = QStringLiteral("17.12.2026");
    p->Pwd = QStringLiteral("verifier-abcdefghijk");
    p->FontName = QStringLiteral("Arial");
    p->Data = QStringLiteral("milk\r\nbread");
    p->SoundFile = QStringLiteral("/usr/share/sounds/ding.wav");
    p->Comments = QStringLiteral("kept");
    return p;
}

inline NotePropsPtr noteB()
{
    auto p = newNoteProps();
    p->NoteStackOn = p->FontItalicOn = p->ToolBarOn = p->FrmScrolledOn = vbTrue;
    // The top bit is set, so the value does not fit a positive qint32; the cast keeps the bits and
    // gives -2147483630.
    p->ForeColor = qint32(0x80000012u);
    p->FontSize = 10;
    p->FrmHeight = 2000;
    p->FrmHeightBefore = 3000;
    p->FrmWidth = 2500;
    p->DateCreated = QStringLiteral("01.01.2027");
    p->FontName = QStringLiteral("Liberation Sans");
    p->Data = QStringLiteral("Hello");
    return p;
}

inline NotePropsPtr noteC()
{
    auto p = newNoteProps();
    p->OnTopOn = p->BackPicOn = vbTrue;
    p->FontSize = 12.5f;
    p->FrmHeight = 1000;
    p->FrmWidth = 1200;
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of "code" is one. The last character lies beyond the BMP and takes two UTF-16 units, so the
    // title has 11 characters but 12 units.
    p->TitleBarTitle = QString::fromUtf8("\xC3\x9Cn\xC3\xAF"
                                         "code \xE2\x9C\x93 \xF0\x9D\x84\x9E");
    p->DateCreated = QStringLiteral("02.02.2027");
    p->PicFile = QStringLiteral("/home/u/p.gif");
    p->FontName = QStringLiteral("DejaVu Sans");
    p->Data = QStringLiteral("x");
    return p;
}

// NaN read from a file must come back as the same NaN.
inline quint32 bitsOf(float f)
{
    // Comparing floats with == would fail for NaN and would take 0 and -0 as equal; their bits,
    // 0x00000000 and 0x80000000, differ.
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Every one of the 35 stored fields.
inline void expectSameStored(const clsNoteProps& a, const clsNoteProps& b)
{
    // EXPECT rather than ASSERT lets one run report every differing field. TempTitle and Tag are
    // not compared.
    EXPECT_EQ(a.PwdOn, b.PwdOn);
    EXPECT_EQ(a.OnTopOn, b.OnTopOn);
    EXPECT_EQ(a.PwdReadonlyOn, b.PwdReadonlyOn);
    EXPECT_EQ(a.PwdOpenCloseOn, b.PwdOpenCloseOn);
    EXPECT_EQ(a.AlarmOn, b.AlarmOn);
    EXPECT_EQ(a.SoundFileOn, b.SoundFileOn);
    EXPECT_EQ(a.FlashOn, b.FlashOn);
    EXPECT_EQ(a.NoteStackOn, b.NoteStackOn);
    EXPECT_EQ(a.ToolBarOn, b.ToolBarOn);
    EXPECT_EQ(a.FrmScrolledOn, b.FrmScrolledOn);
    EXPECT_EQ(a.BackPicOn, b.BackPicOn);
    EXPECT_EQ(a.FontBoldOn, b.FontBoldOn);
    EXPECT_EQ(a.FontItalicOn, b.FontItalicOn);
    EXPECT_EQ(a.AlarmDateMonth, b.AlarmDateMonth);
    EXPECT_EQ(a.AlarmDateYear, b.AlarmDateYear);
    EXPECT_EQ(a.AlarmTimeHour, b.AlarmTimeHour);
    EXPECT_EQ(a.AlarmTimeMinute, b.AlarmTimeMinute);
    EXPECT_EQ(a.AlarmTimeSecond, b.AlarmTimeSecond);
    EXPECT_EQ(a.AlarmDateDay, b.AlarmDateDay);
    EXPECT_EQ(a.ForeColor, b.ForeColor);
    EXPECT_EQ(a.BackColor, b.BackColor);
    // The float is added to the message because the bit patterns alone are hard to read.
    EXPECT_EQ(bitsOf(a.FontSize), bitsOf(b.FontSize)) << a.FontSize;
    EXPECT_EQ(bitsOf(a.FrmHeight), bitsOf(b.FrmHeight)) << a.FrmHeight;
    EXPECT_EQ(bitsOf(a.FrmHeightBefore), bitsOf(b.FrmHeightBefore)) << a.FrmHeightBefore;
    EXPECT_EQ(bitsOf(a.FrmLeft), bitsOf(b.FrmLeft)) << a.FrmLeft;
    EXPECT_EQ(bitsOf(a.FrmTop), bitsOf(b.FrmTop)) << a.FrmTop;
    EXPECT_EQ(bitsOf(a.FrmWidth), bitsOf(b.FrmWidth)) << a.FrmWidth;
    EXPECT_EQ(a.TitleBarTitle, b.TitleBarTitle);
    EXPECT_EQ(a.DateCreated, b.DateCreated);
    EXPECT_EQ(a.PicFile, b.PicFile);
    EXPECT_EQ(a.Pwd, b.Pwd);
    EXPECT_EQ(a.FontName, b.FontName);
    EXPECT_EQ(a.Data, b.Data);
    EXPECT_EQ(a.SoundFile, b.SoundFile);
    EXPECT_EQ(a.Comments, b.Comments);
}

// A data folder of its own, empty globals, and a template whose unstored
// fields are easy to recognise.
class DataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs with the paths the globals
        // held before.
        ASSERT_TRUE(dir.isValid());
        gDatPath = dir.filePath(QStringLiteral("razozodi.dat"));
        gBakPath = dir.filePath(QStringLiteral("razozodi.bak"));
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        gDataFileBusy = vbFalse;
        gReadingData = vbFalse;
        fakes::reset();
        // Only the pointer is saved. The new object below takes the changes, and the old template
        // stays as it was.
        savedTemplate = gNewNoteProps;
        gNewNoteProps = newNoteProps();
        gNewNoteProps->TempTitle = QStringLiteral("template");
        gNewNoteProps->Tag = 0;
        // These flags and Comments are stored fields, so a value left over from the template can
        // show up in expectSameStored.
        gNewNoteProps->SoundFileOn = vbTrue;
        gNewNoteProps->FlashOn = vbTrue;
        gNewNoteProps->ToolBarOn = vbTrue;
        gNewNoteProps->PwdOpenCloseOn = vbTrue;
        gNewNoteProps->Comments = QStringLiteral("template comment");
    }
    void TearDown() override
    {
        gNewNoteProps = savedTemplate;
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        fakes::reset();
    }

    // Read from disk at each call, so a test sees what was really written and not gDataImage.
    QByteArray dataFile() const { return readFile(gDatPath); }
    QByteArray backupFile() const { return readFile(gBakPath); }
    // Files beside the data file other than it and its backup.
    QStringList others() const
    {
        // Folders and hidden files are not listed.
        QStringList names = QDir(dir.path()).entryList(QDir::Files);
        names.removeAll(QStringLiteral("razozodi.dat"));
        names.removeAll(QStringLiteral("razozodi.bak"));
        return names;
    }

    // Google Test makes a new fixture object for each test, so the folder is new each time and is
    // removed with the object, after TearDown.
    QTemporaryDir dir;
    NotePropsPtr savedTemplate;
};

} // namespace fixtures
