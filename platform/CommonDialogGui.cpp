/*
 * Shows the file, colour and font pickers, each working on a value the caller passes in: it
 * presets the dialog and is overwritten only when the person accepts. A hook, once set, takes the
 * dialog's place and gets the same reference, so it can change the value just as the dialog would.
 * Callers get no return value; a cancelled dialog shows only in the value being unchanged.
 */
#include "platform/CommonDialog.h"

#include "platform/Color.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QStringList>

namespace pf::CommonDialog {

namespace {
std::function<void(OpenFile&)> g_openHook;
std::function<void(qint32&)> g_colorHook;
std::function<void(Font&)> g_fontHook;

// "Pictures|*.bmp;*.gif|All|*.*" -> "Pictures (*.bmp *.gif)" entries.
QStringList qtFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps over description and pattern in pairs. A last description without a pattern is
    // dropped: "A|*.a|B" has three parts and yields one entry.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QStringLiteral(")");
    }
    return out;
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
    // Besides having nothing to set, an empty list must not reach qBound below, whose upper limit
    // would be under its lower one.
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1 and is clamped: with two filters, 0 selects the first and 5
        // the second.
        dlg.selectNameFilter(filters.value(qBound(1, r.filterIndex, int(filters.size())) - 1));
    }
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        r.fileName = dlg.selectedFiles().first();
        // Back to counting from 1; a filter that is not in the list gives indexOf -1 and so 0.
        r.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    }
}

void ShowColor(qint32& color, int)
{
    if (g_colorHook) {
        g_colorHook(color);
        return;
    }
    const QColor chosen = QColorDialog::getColor(Color::toQColor(color));
    // A cancelled colour dialog returns an invalid colour.
    if (chosen.isValid())
        color = Color::fromQColor(chosen);
}

void ShowFont(Font& r)
{
    if (g_fontHook) {
        g_fontHook(r);
        return;
    }
    QFont preset(r.fontName);
    // Qt takes only sizes above zero, so otherwise the font keeps its default size.
    if (r.fontSize > 0)
        preset.setPointSizeF(r.fontSize);
    preset.setBold(r.fontBold);
    preset.setItalic(r.fontItalic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, preset);
    if (ok) {
        r.fontName = chosen.family();
        r.fontSize = float(chosen.pointSizeF());
        r.fontBold = chosen.bold();
        r.fontItalic = chosen.italic();
    }
}

void setOpenHook(std::function<void(OpenFile&)> h) { g_openHook = std::move(h); }
void setColorHook(std::function<void(qint32&)> h) { g_colorHook = std::move(h); }
void setFontHook(std::function<void(Font&)> h) { g_fontHook = std::move(h); }

} // namespace pf::CommonDialog
