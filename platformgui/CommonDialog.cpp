#include "platformgui/CommonDialog.h"

#include "platformgui/Color.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

namespace pf::CommonDialog {

namespace {
std::function<void(OpenFile&)> g_openHook;
std::function<void(qint32&)> g_colorHook;
std::function<void(Font&)> g_fontHook;

// A Windows pattern for Qt: "*.*" means every file there, also one without a dot.
QString qtPattern(const QString& pattern)
{
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

QStringList patternsOf(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;, ]+"));
    return list.split(separators, Qt::SkipEmptyParts);
}
} // namespace

QStringList qtFilters(const QString& filter)
{
    // Qt reads the patterns from the last brackets of an entry, so a description
    // that already names its patterns has them replaced, not repeated.
    static const QRegularExpression trailing(QStringLiteral("\\s*\\(([^()]*)\\)\\s*$"));
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = patternsOf(parts[i + 1]);
        QString description = parts[i];
        const QRegularExpressionMatch m = trailing.match(description);
        if (m.hasMatch() && patternsOf(m.captured(1)) == patterns)
            description.truncate(m.capturedStart());
        QStringList shown;
        for (const QString& p : patterns)
            shown << qtPattern(p);
        out << description + QStringLiteral(" (") + shown.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

namespace {
// Without the custom-colour part the chooser offers its colour wells only, with
// no picker, colour editors or buttons that define or pick colours.
void keepToBasicAndCustomColours(QColorDialog& dlg)
{
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        const QByteArray cls = w->metaObject()->className();
        if (cls == "QColorPicker" || cls == "QColorLuminancePicker" || cls == "QColorShower")
            w->hide();
    }
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (!qobject_cast<QDialogButtonBox*>(b->parentWidget()))
            b->hide();
    for (QLabel* l : dlg.findChildren<QLabel*>())
        if (!l->buddy()) // the screen-picking hint; the wells' captions name their wells
            l->hide();
    dlg.adjustSize();
}
} // namespace

void ShowOpen(OpenFile& r)
{
    if (g_openHook) {
        g_openHook(r);
        return;
    }
    const QStringList filters = qtFilters(r.filter);
    QFileDialog dlg(nullptr, r.dialogTitle, QFileInfo(r.fileName).absolutePath());
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qBound(1, r.filterIndex, int(filters.size())) - 1));
    }
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        r.fileName = dlg.selectedFiles().first();
        r.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    }
}

void ShowColor(qint32& color, int flags)
{
    if (g_colorHook) {
        g_colorHook(color);
        return;
    }
    QColorDialog dlg(Color::toQColor(color));
    // The desktop's own chooser knows nothing of these flags.
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (flags & kColorPreventFullOpen)
        keepToBasicAndCustomColours(dlg);
    if (dlg.exec() == QDialog::Accepted && dlg.currentColor().isValid())
        color = Color::fromQColor(dlg.currentColor());
}

namespace {
QString familyWithoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QString f = family;
    f.remove(foundry);
    return f;
}

QFont drawnFont(const QString& name, float size, bool bold, bool italic)
{
    QFont wanted(name);
    if (size > 0)
        wanted.setPointSizeF(size);
    wanted.setBold(bold);
    wanted.setItalic(italic);
    // The family the program really draws with (a substitute for one not installed),
    // and of its installed styles the one nearest the bold and italic flags.
    const QString family = familyWithoutFoundry(QFontInfo(wanted).family());
    const int weight = bold ? QFont::Bold : QFont::Normal;
    QString style;
    int bestDistance = 0;
    for (const QString& s : QFontDatabase::styles(family)) {
        // Oblique counts as italic, as QFont::italic() counts it.
        if (QFontDatabase::font(family, s, 12).italic() != italic)
            continue;
        const int distance = qAbs(QFontDatabase::weight(family, s) - weight);
        if (style.isEmpty() || distance < bestDistance) {
            style = s;
            bestDistance = distance;
        }
    }
    QFont drawn = wanted;
    drawn.setFamily(family);
    if (!style.isEmpty())
        drawn.setStyleName(style);
    return drawn;
}

// Strikeout and underline are kept nowhere: the effects box (the group of
// check boxes) is not offered.
void hideEffects(QFontDialog& dlg)
{
    for (QGroupBox* box : dlg.findChildren<QGroupBox*>())
        if (!box->findChildren<QCheckBox*>().isEmpty())
            box->hide();
}
} // namespace

void ShowFont(Font& r)
{
    if (g_fontHook) {
        g_fontHook(r);
        return;
    }
    const QFont preset = drawnFont(r.fontName, r.fontSize, r.fontBold, r.fontItalic);
    QFontDialog dlg(preset);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    hideEffects(dlg);
    r.accepted = dlg.exec() == QDialog::Accepted;
    if (!r.accepted)
        return;
    // What the person left as it was keeps its stored value, so an untouched OK
    // changes nothing; only what was changed comes from the dialog.
    const QFont chosen = dlg.selectedFont();
    const QString family = familyWithoutFoundry(chosen.family());
    if (family != preset.family())
        r.fontName = family;
    if (chosen.pointSize() != preset.pointSize())
        r.fontSize = float(chosen.pointSizeF());
    if (QFontDatabase::styleString(chosen) != preset.styleName()) {
        r.fontBold = chosen.bold();
        r.fontItalic = chosen.italic();
    }
}

void setOpenHook(std::function<void(OpenFile&)> h) { g_openHook = std::move(h); }
void setColorHook(std::function<void(qint32&)> h) { g_colorHook = std::move(h); }
void setFontHook(std::function<void(Font&)> h) { g_fontHook = std::move(h); }

} // namespace pf::CommonDialog
