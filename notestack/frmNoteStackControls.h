#pragma once
// What the note stack's source files share: making its controls and reading
// an edit box's text.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

namespace stackControls
{

// The box's text with LF line ends. The raw text keeps no-break spaces, which
// the plain text turns into blanks.
inline QString editorText(const QPlainTextEdit* box)
{
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

inline QLabel* makePicture(QWidget* parent, const QString& tip = QString())
{
    auto* l = new QLabel(parent);
    l->setScaledContents(true);
    if (!tip.isEmpty())
        l->setToolTip(tip);
    return l;
}

inline QLabel* makeTextLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

inline QFrame* makeFrame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

} // namespace stackControls
