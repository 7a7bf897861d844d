// Editing frmNote's text and title in place, and fitting a text to a width.
#include "notewindow/frmNote.h"

#include "notewindow/frmNotePrivate.h"
#include "platform/MsgBox.h"
#include "platform/Twips.h"
#include "platformgui/PopupMenu.h"
#include "platformgui/WindowSystem.h"

#include <QAction>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using frmNotePrivate::saneFontSize;

namespace
{

// Data keeps CR LF line ends; the editor and the label work with LF.
QString toEditor(const QString& data)
{
    QString t = data;
    // The pairs go first. If lone CRs were replaced before them, each CR LF would become two line
    // ends and "a", CR LF, "b" would gain a blank line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

namespace frmNotePrivate
{

// Makes a stored font size usable: NaN, infinity and anything below 1 become 8.25, and larger
// sizes stop at 500. So 0 gives 8.25, 12 stays 12 and 9000 gives 500.
float saneFontSize(float size)
{
    if (!std::isfinite(size) || size < 1.0f)
        return 8.25f;
    return std::min(size, 500.0f);
}

} // namespace frmNotePrivate

// ---------------------------------------------------------------- made on first edit

QPlainTextEdit* frmNote::editBox()
{
    // The box is made on the first call and reused afterwards. Until then txtText is null, which
    // setControlBack, ScaleNote and editorTextAsData allow for.
    if (txtText)
        return txtText;
    txtText = new QPlainTextEdit(fraText);
    txtText->setFrameShape(QFrame::NoFrame);
    txtText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both need the filter: keys and focus changes arrive at the box itself, but mouse events
    // arrive at its viewport.
    txtText->installEventFilter(this);
    txtText->viewport()->installEventFilter(this);
    txtText->viewport()->setMouseTracking(true);
    // Either editor may be made first, so whichever comes second sets the tab order; titleEditor
    // has the same step.
    if (txtTitle)
        setTabOrder(txtText, txtTitle);
    // The box fills the text area and takes the look the display was given.
    const TwRect area = tw(fraText);
    setTw(txtText, 0, 0, area.Width, area.Height);
    txtText->setFont(lblDisplay->font());
    if (m_fore.contains(lblDisplay))
        setControlFore(txtText, m_fore.value(lblDisplay));
    if (m_back.contains(fraText))
        setControlBack(txtText, m_back.value(fraText));
    // Takes the text that setDataText kept while there was no box, so the order of the two calls
    // does not matter.
    txtText->setPlainText(m_editorPlain);
    txtText->show();
    return txtText;
}

QLineEdit* frmNote::titleEditor()
{
    if (txtTitle)
        return txtTitle;
    txtTitle = new QLineEdit(fraTitleBar);
    txtTitle->setFrame(false);
    txtTitle->setMaxLength(255);
    txtTitle->installEventFilter(this);
    txtTitle->hide();
    if (txtText)
        setTabOrder(txtText, txtTitle);
    // It lies over the title, in the title's size once the window is laid out,
    // and in the Jotling's colours.
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(ThisNoteProps ? lblTitle->font().pointSizeF() : 7.8);
    txtTitle->setFont(f);
    const TwRect t = tw(lblTitle);
    setTw(txtTitle, t.Left, t.Top, t.Width, t.Height);
    if (ThisNoteProps) {
        setControlBack(txtTitle, ThisNoteProps->BackColor);
        setControlFore(txtTitle, ThisNoteProps->ForeColor);
    } else {
        setControlBack(txtTitle, 0x00C0FFFF);
    }
    return txtTitle;
}

// ---------------------------------------------------------------- text fitting

double frmNote::measureTw(const QString& text) const
{
    // The metrics are tied to lblTest so that they use its screen resolution; the width in pixels
    // is then turned into twips, the unit of the layout.
    const QFontMetricsF fm(lblTest->font(), lblTest);
    return fm.horizontalAdvance(text) * pf::Twips::perPixel();
}

QString frmNote::ShortenString(const QString& text, float maxWidth, const QString& fontName,
                               float fontSize)
{
    return fitTitle(text, maxWidth, fontName, fontSize, modTextFit::Keep::Start);
}

QString frmNote::ShortenPath(const QString& text, float maxWidth, const QString& fontName,
                             float fontSize)
{
    return fitTitle(text, maxWidth, fontName, fontSize, modTextFit::Keep::End);
}

// Fits a text into maxWidth twips, keeping its start or its end. It works through lblTest, whose
// font and text are changed and stay changed, because measureTw reads the font from there.
QString frmNote::fitTitle(const QString& text, float maxWidth, const QString& fontName,
                          float fontSize, modTextFit::Keep keep)
{
    QFont f = lblTest->font();
    f.setFamily(fontName);
    f.setPointSizeF(saneFontSize(fontSize));
    lblTest->setFont(f);
    // Only titles of a usual length are kept: a huge one is fitted from
    // pieces and never measured whole.
    constexpr qsizetype kMeasuredMost = 1024;
    const int dpi = lblTest->logicalDpiX();
    const auto width = [&](const QString& s) {
        // Only the whole title is looked up or kept; the shortened trials are measured directly.
        // Comparing the sizes first avoids most full text comparisons.
        if (s.size() != text.size() || s.size() > kMeasuredMost || s != text)
            return measureTw(s);
        // The resolution is part of the match, because the same font and text can have another
        // width on another screen.
        for (const MeasuredTitle& m : m_measuredTitles)
            if (m.dpi == dpi && m.text == text && m.font == f)
                return m.width;
        const double w = measureTw(s);
        m_measuredTitles[m_nextMeasured] = {f, dpi, text, w};
        // The slots are used in a ring: after the last one the index returns to 0 and the oldest
        // width is overwritten.
        m_nextMeasured = (m_nextMeasured + 1) % int(m_measuredTitles.size());
        return w;
    };
    const QString fitted = modTextFit::Fit(text, maxWidth, keep, width);
    lblTest->setText(fitted);
    return fitted;
}

// ---------------------------------------------------------------- edit mode

void frmNote::ShowData(const QString& data)
{
    // The label shows plain text, so every "&" shows as typed without doubling.
    lblDisplay->setText(toEditor(data));
    setDataText(data);
}

void frmNote::setDataText(const QString& data)
{
    // The text is kept twice: as stored, and with LF line ends as the editor shows it.
    // editorTextAsData compares against the second to decide whether the first still holds, so
    // both must change together.
    m_editorData = data;
    m_editorPlain = toEditor(data);
    if (txtText)
        txtText->setPlainText(m_editorPlain);
}

QString frmNote::editorTextAsData() const
{
    if (!txtText)
        return m_editorData;
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString plain = txtText->document()->toRawText();
    plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    plain.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // An unedited text goes back exactly as stored, whatever its line ends. A stored "a", LF, "b"
    // stays so if nothing was typed; after typing "c" at the end it becomes "a", CR LF, "bc".
    if (plain == m_editorPlain)
        return m_editorData;
    QString data = plain;
    data.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return data;
}

void frmNote::lblDisplay_MouseDown(int Button, int, float, float)
{
    StopFlashingIfOn();
    MenuShown = vbFalse;
    if (Button != 1) {
        ensureMenus();
        mnuPaste->setEnabled(!isReadOnly());
        pf::PopupMenu::popup(mnuPopup, QCursor::pos());
        return;
    }
    if (!passReadOnlyGate(QStringLiteral("Editing failed."), QStringLiteral("Editing failed")))
        return;
    EnterEditMode();
}

void frmNote::imgDisplay_MouseDown(int, int, float, float)
{
    LeaveEditMode();
}

void frmNote::lblEdit_Click()
{
    LeaveEditMode();
}

void frmNote::txtText_Click()
{
    MenuShown = vbFalse;
    StopFlashingIfOn();
}

void frmNote::EnterEditMode()
{
    if (!ThisNoteProps)
        return;
    // Loads the current data before the box takes the focus, so that editing starts from what is
    // stored and the later comparison has the right base.
    setDataText(ThisNoteProps->Data);
    editBox();
    fraDisplay->hide();
    fraText->show();
    lblEdit->setText(QStringLiteral("Editing ..."));
    txtText->setFocus(Qt::MouseFocusReason);
    QTextCursor c = txtText->textCursor();
    c.movePosition(QTextCursor::End);
    txtText->setTextCursor(c);
    // ScaleNote reads this to choose between fraText and fraDisplay, so a resize during editing
    // keeps the editor in view.
    IsEditing = vbTrue;
}

void frmNote::LeaveEditMode()
{
    MenuShown = vbFalse;
    // Read before the box is hidden, because hiding can run txtText_LostFocus, which clears
    // IsEditing. The second test below then sees that the commit is done and does not repeat it.
    const bool wasEditing = IsEditing == vbTrue;
    fraText->hide();
    // Hiding the box commits through its lost focus; without the focus, commit here.
    if (wasEditing && IsEditing == vbTrue && IsLocked != vbTrue)
        txtText_LostFocus();
    StopFlashingIfOn();
}

void frmNote::txtText_LostFocus()
{
    if (!ThisNoteProps)
        return;
    clsNoteProps& props = *ThisNoteProps;
    if (IsLocked != vbTrue) {
        // This also runs when no edit is open, through ThisFormLostFocus, and then writes
        // m_editorData back into Data. Code that changes Data must therefore keep the editor's
        // copy in step through ShowData or setDataText.
        const QString data = editorTextAsData();
        lblDisplay->setText(toEditor(data));
        fraDisplay->show();
        fraText->hide();
        lblEdit->setText(props.DateCreated);
        props.Data = data;
        // The committed text becomes the new base, so the next call without further typing returns
        // it unchanged.
        m_editorData = data;
        m_editorPlain = toEditor(data);
        IsEditing = vbFalse;
    }
    props.SaveTag = 1;
}

void frmNote::ThisFormLostFocus()
{
    txtText_LostFocus();
    MenuShown = vbFalse;
}

// ---------------------------------------------------------------- title editing

void frmNote::SetFocusToTitleBar()
{
    // The new title is typed here, not in the window that made the Jotling.
    pf::WindowSystem::raiseWindow(this);
    mnuTitle_Click();
}

void frmNote::mnuTitle_Click()
{
    MenuShown = vbFalse;
    if (!ThisNoteProps)
        return;
    if (isReadOnly() && !askToUnlock())
        return;
    titleEditor()->setText(shownTitle());
    txtTitle->setCursorPosition(int(txtTitle->text().size()));
    // Set before the focus moves: txtTitle_LostFocus ignores calls while this is off, and
    // ScaleNote uses it to keep lblTitle hidden under the editor.
    m_titleEditing = true;
    lblTitle->hide();
    txtTitle->show();
    txtTitle->raise();
    txtTitle->setFocus(Qt::OtherFocusReason);
    txtTitle_GotFocus();
}

void frmNote::txtTitle_GotFocus()
{
    titleEditor()->setText(shownTitle());
    txtTitle->setSelection(0, int(txtTitle->text().size()));
}

void frmNote::txtTitle_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    // Hiding the editor can already commit through its lost focus, which clears m_titleEditing.
    // The check that follows commits just when that did not happen.
    titleEditor()->hide();
    if (m_titleEditing)
        txtTitle_LostFocus();
}

void frmNote::txtTitle_LostFocus()
{
    if (!m_titleEditing || !ThisNoteProps)
        return;
    // Cleared before the message box and before the editor is hidden, since both can take the
    // focus away again. A nested call then returns at once instead of committing twice.
    m_titleEditing = false;
    clsNoteProps& props = *ThisNoteProps;
    if (titleEditor()->text().trimmed().isEmpty()) {
        if (isVisible()) {
            // The message box lets other events run, and the window may be deleted meanwhile; the
            // guarded pointer becomes null in that case and editing is not reopened.
            QPointer<frmNote> self(this);
            pf::MsgBox::show(QStringLiteral("You cannot have a zero-length title."),
                             pf::MsgBox::OKOnly | pf::MsgBox::Critical, QStringLiteral("Error"));
            if (self)
                mnuTitle_Click();
            return;
        }
        // A hidden window shows no message and falls back to the title shown before. If that was
        // TempTitle, it is stored below as TitleBarTitle.
        txtTitle->setText(shownTitle());
    }
    const QString typed = txtTitle->text();
    // The label gets the shortened form, but the full typed text is stored, so a wider window can
    // show more of it.
    lblTitle->setText(ShortenString(typed, float(tw(lblTitle).Width), lblTitle->font().family(),
                                    float(lblTitle->font().pointSizeF())));
    props.TitleBarTitle = typed;
    // Must follow the line that stores the title, because the layout fits the label anew from
    // shownTitle.
    Form_Resize();
    txtTitle->hide();
    lblTitle->show();
    props.SaveTag = 1;
}
