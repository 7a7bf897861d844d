#pragma once
// The open-file, colour and font choosers. Each is preset from the current
// value and hands back what the person chose; a cancelled chooser hands back
// the preset values unchanged.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace pf::CommonDialog
{

struct OpenFile {
    QString filter; // "Description|*.ext;*.ext2|Other|*.x" pairs
    int filterIndex = 1;
    QString dialogTitle;
    QString fileName; // preset and result
    int flags = 0;
};

struct Font {
    QString fontName;
    float fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    int flags = 0;
    bool accepted = false; // result: closed by OK
};

// Colour chooser flags: bit 4 keeps the custom-colour part closed.
constexpr int kColorPreventFullOpen = 4;

void ShowOpen(OpenFile& request);
void ShowColor(qint32& color, int flags = 0);
void ShowFont(Font& request);

// The filter list as the Qt file dialog takes it, one "Description (patterns)" each.
QStringList qtFilters(const QString& filter);

// Tests: while set, a hook answers its chooser instead of a person.
void setOpenHook(std::function<void(OpenFile&)> hook);
void setColorHook(std::function<void(qint32&)> hook);
void setFontHook(std::function<void(Font&)> hook);

} // namespace pf::CommonDialog
