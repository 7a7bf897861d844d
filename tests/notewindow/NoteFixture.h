#pragma once
// A note window bound to a Jotling, laid out at a chosen display scale, with
// the program's folders pointed at temporary ones.
#include "core/clsNoteProps.h"
#include "core/clsprogramoptions.h"
#include "core/modGlobals.h"
#include "notewindow/frmNote.h"
#include "notewindow/modForms.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Timers.h"
#include "platform/Twips.h"
#include "platformgui/Modal.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/Sound.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class NoteFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pf::Timers::setPaused(true);
        setScale(1.25);
        m_oldImages = gImagesPath;
        m_oldDat = gDatPath;
        m_oldBak = gBakPath;
        gImagesPath = QStringLiteral(RZ_TEST_DATA "/../../images");
        gDatPath = m_dir.filePath(QStringLiteral("razozodi.dat"));
        gBakPath = m_dir.filePath(QStringLiteral("razozodi.bak"));
        gReadingData = vbFalse;
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        pf::Sound::setHook([this](const QString& path) { sounds.push_back(path); });
        // Nobody answers: a modal window closes as by its close box, a popup
        // menu closes without a choice, and a button's pause takes no time.
        m_oldModal = pf::Modal::hook();
        pf::Modal::setHook([](QWidget*) {});
        m_oldPopup = pf::PopupMenu::hook();
        pf::PopupMenu::setHook([](QMenu*, const QPoint&) { return nullptr; });
        frmNote::setPauseHook([] {});
        m_oldOptions = gProgramOptions;
        gProgramOptions = std::make_shared<clsprogramoptions>();
    }

    void TearDown() override
    {
        for (const QPointer<frmNote>& w : m_windows) {
            if (w) {
                w->Destroy();
                delete w.data();
            }
        }
        m_windows.clear();
        pf::Sound::setHook(nullptr);
        pf::Modal::setHook(m_oldModal);
        pf::PopupMenu::setHook(m_oldPopup);
        frmNote::setPauseHook(nullptr);
        gProgramOptions = m_oldOptions;
        pf::Clock::reset();
        gImagesPath = m_oldImages;
        gDatPath = m_oldDat;
        gBakPath = m_oldBak;
        gDataImage.clear();
        gDataLength = 0;
        gDataNoteCount = 0;
        setScale(1.25);
        pf::Timers::setPaused(false);
    }

    // Twips per pixel follow the scale, as they do on a real display.
    static void setScale(double s)
    {
        gScaleFactor = float(s);
        pf::Twips::setPerPixel(12.0 * s);
    }

    static NotePropsPtr jotling(qint32 tag = 7)
    {
        auto p = newNoteProps();
        p->Tag = tag;
        p->FrmWidth = 2160;
        p->FrmHeight = 1440;
        p->ToolBarOn = vbTrue;
        p->BackColor = 0x0000FFFF;
        p->ForeColor = 0;
        p->FontName = QStringLiteral("MS Sans Serif");
        p->FontSize = 8.25f;
        p->FlashOn = vbTrue;
        p->DateCreated = QStringLiteral("01/02/2024");
        return p;
    }

    // A window made as the note factory makes one, shown or hidden.
    frmNote* window(const NotePropsPtr& props, bool shown = true)
    {
        auto* w = new frmNote();
        m_windows.push_back(w);
        w->InitiateNote(props);
        if (props->ToolBarOn != vbTrue)
            w->RemoveToolBar();
        w->setHeight(props->FrmHeight);
        w->setWidth(props->FrmWidth);
        modForms::ApplyNoteProps(*props, w);
        modForms::ApplyNoteState(*props, w);
        pf::Forms::setTag(w, QStringLiteral("1"));
        if (shown)
            w->show();
        return w;
    }

    QTemporaryDir m_dir;
    std::vector<QString> sounds;

private:
    std::vector<QPointer<frmNote>> m_windows;
    QString m_oldImages, m_oldDat, m_oldBak;
    pf::Modal::Hook m_oldModal;
    pf::PopupMenu::Hook m_oldPopup;
    ProgramOptionsPtr m_oldOptions;
};
