/*
 * Loads and saves program options as text through one table, whose rows each pair a key with a
 * getter and a setter that work on text. Saving walks the table from top to bottom and joins key
 * and value. Loading cuts the bytes into lines, splits each at its first equals sign and hands
 * both halves to SetProgramOption, which looks the key up in the same table. The overloads without
 * an options argument work on gProgramOptions and do nothing while it is null.
 */
#include "core/modStreamsOptions.h"

#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modText.h"
#include "core/modTextFile.h"

#include <functional>

namespace
{

using Options = clsprogramoptions;

// Getter and setter both deal in text, so the code that reads and writes the file never needs to
// know the type behind a key.
struct OptionField {
    QString key;
    std::function<QString(const Options&)> get;
    std::function<bool(Options&, const QString&)> set; // false: did not convert
};

// Binds a member pointer into a getter and setter pair, which field() unpacks into a row. Text
// needs no conversion, so this setter cannot fail.
auto textField(QString Options::*m)
{
    return std::pair{
        std::function<QString(const Options&)>([m](const Options& o) { return o.*m; }),
        std::function<bool(Options&, const QString&)>([m](Options& o, const QString& v) {
            o.*m = v;
            return true;
        })};
}

// The member is assigned only after the text has converted, so a bad value leaves the earlier
// setting in place. The Single and Long variants below keep the same rule.
auto boolField(VBBool Options::*m)
{
    return std::pair{
        std::function<QString(const Options&)>(
            [m](const Options& o) { return modConvert::booleanText(o.*m); }),
        std::function<bool(Options&, const QString&)>([m](Options& o, const QString& v) {
            const auto b = modConvert::toBoolean(v);
            if (b)
                o.*m = *b;
            return bool(b);
        })};
}

// Uses singleText and toSingle of modConvert for the two directions, so both must agree on one
// number format for a saved size to load again.
auto singleField(float Options::*m)
{
    return std::pair{
        std::function<QString(const Options&)>(
            [m](const Options& o) { return modConvert::singleText(o.*m); }),
        std::function<bool(Options&, const QString&)>([m](Options& o, const QString& v) {
            const auto f = modConvert::toSingle(v);
            if (f)
                o.*m = *f;
            return bool(f);
        })};
}

// Also carries the two colors, which therefore stand in the file as plain decimal numbers.
auto longField(qint32 Options::*m)
{
    return std::pair{
        std::function<QString(const Options&)>(
            [m](const Options& o) { return QString::number(o.*m); }),
        std::function<bool(Options&, const QString&)>([m](Options& o, const QString& v) {
            const auto n = modConvert::toLong(v);
            if (n)
                o.*m = *n;
            return bool(n);
        })};
}

OptionField field(
    const char* key,
    std::pair<std::function<QString(const Options&)>, std::function<bool(Options&, const QString&)>>
        access)
{
    return OptionField{QString::fromLatin1(key), std::move(access.first), std::move(access.second)};
}

// The table is built on the first call and then shared. Row order is the order of lines in the
// file, and a key must be unique because a lookup stops at the first match. A new option needs
// just a new row here to be both saved and loaded.
const QList<OptionField>& optionFields()
{
    static const QList<OptionField> fields = {
        field("Name", textField(&Options::NameName)),
        field("Title", textField(&Options::NameTitle)),
        field("Organization", textField(&Options::Org)),
        field("Always On Top", boolField(&Options::OnTopOn)),
        field("Toolbar", boolField(&Options::ToolBarOn)),
        OptionField{QStringLiteral("Prompt For New Title"),
                    [](const Options& o) { return o.TitleBarOn(); },
                    [](Options& o, const QString& v) {
                        // This option is reached through accessors that take and give text, so it
                        // cannot use boolField. The value is converted and turned back into text,
                        // which means the setter only receives the spelling booleanText produces.
                        const auto b = modConvert::toBoolean(v);
                        if (b)
                            o.setTitleBarOn(modConvert::booleanText(*b));
                        return bool(b);
                    }},
        field("Height", singleField(&Options::FrmHeight)),
        field("Width", singleField(&Options::FrmWidth)),
        field("Font Name", textField(&Options::FontName)),
        field("Font Size", singleField(&Options::FontSize)),
        field("Font Bold", boolField(&Options::FontBoldOn)),
        field("Font Italic", boolField(&Options::FontItalicOn)),
        field("Text Color", longField(&Options::ForeColor)),
        field("Background Color", longField(&Options::BackColor)),
        field("Background Picture", boolField(&Options::BackPicOn)),
        field("Background Picture File", textField(&Options::PicFile)),
        field("Play Sound", boolField(&Options::SoundFileOn)),
        field("Play Sound File", textField(&Options::SoundFile)),
        field("Flashing Window", boolField(&Options::FlashOn)),
        field("Open/Close", boolField(&Options::PwdOpenCloseOn)),
        field("Read-Only", boolField(&Options::PwdReadonlyOn)),
        field("E-mail Address", textField(&Options::EmailAddress)),
        field("SMTP Server", textField(&Options::SMTPServer)),
        field("Address Book", textField(&Options::AddressBook)),
        OptionField{QStringLiteral("Listening Port"),
                    [](const Options& o) { return o.ListeningPort(); },
                    [](Options& o, const QString& v) {
                        // Handled like the title option above: text that is not a Long never
                        // reaches the setter, and a number arrives there in plain decimal form.
                        const auto n = modConvert::toLong(v);
                        if (n)
                            o.setListeningPort(QString::number(*n));
                        return bool(n);
                    }},
        field("Send Book", textField(&Options::SendBook)),
    };
    return fields;
}

} // namespace

namespace modStreams
{

const QStringList& OptionKeys()
{
    // Filled once from the table, so the keys cannot drift from the rows, and the returned
    // reference stays valid between calls.
    static const QStringList keys = [] {
        QStringList k;
        for (const auto& f : optionFields())
            k << f.key;
        return k;
    }();
    return keys;
}

QStringList BuildOptionsLines(const clsprogramoptions& options)
{
    QStringList lines;
    for (const auto& f : optionFields())
        lines << modTextFile::singleLine(f.key + QStringLiteral(" = ") + f.get(options));
    return lines;
}

QString BuildOptionsText(const clsprogramoptions& options)
{
    QString text;
    for (const QString& line : BuildOptionsLines(options))
        text += line + QStringLiteral("\r\n");
    return text;
}

void SetProgramOption(const QString& key, const QString& value, clsprogramoptions& options)
{
    for (const auto& f : optionFields()) {
        if (f.key == key) {
            // The setter's result is dropped on purpose of the contract: a value that does not
            // convert is passed over silently.
            f.set(options, value);
            return;
        }
    }
}

void SetProgramOption(const QString& key, const QString& value)
{
    if (gProgramOptions)
        SetProgramOption(key, value, *gProgramOptions);
}

void ParseOptionsText(const QByteArray& bytes, clsprogramoptions& options)
{
    // Options the file does not name keep their present values. When a key occurs twice, the later
    // line wins, provided its value converts.
    for (const QString& line : modTextFile::splitLines(bytes)) {
        // Only the first equals sign separates, so "Title = a=b" gives the key "Title" and the
        // value "a=b". A line without one is skipped. Trimming then removes the blanks that
        // BuildOptionsLines puts around the sign.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        SetProgramOption(modText::trimBlanks(line.left(eq)), modText::trimBlanks(line.mid(eq + 1)),
                         options);
    }
}

void ParseOptionsText(const QByteArray& bytes)
{
    if (gProgramOptions)
        ParseOptionsText(bytes, *gProgramOptions);
}

} // namespace modStreams
