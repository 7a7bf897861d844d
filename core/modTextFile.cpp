/*
 * Turns text into the one-byte form of the files and back, and leaves the disk work to
 * modFileAccess. Reading runs from readBytes to splitLines; writing cleans each line with
 * singleLine, encodes it, and hands the joined bytes to writeBytes in one piece.
 */
#include "core/modTextFile.h"

#include "core/modFileAccess.h"

#include <QFile>

namespace modTextFile
{

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            continue;
        // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question
        // marks.
        out.append(u <= 0xFF ? char(u) : '?');
    }
    return out;
}

QString unstorable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() <= 0xFF)
            continue;
        // A surrogate pair is returned whole, so that the caller can show the character; a lone
        // half comes back by itself.
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return {};
}

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    QString line;
    // Keeps a final line ending from adding an empty line: "a", CR, LF gives one line, while a
    // second CR LF after it gives an empty second one.
    bool pending = false; // a line has started
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b == 0)
            break;
        if (b == '\r' || b == '\n') {
            lines << line;
            line.clear();
            pending = false;
            // Steps over the LF of a CR LF, which would otherwise count as another, empty line.
            if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            continue;
        }
        line.append(b == '\t' ? QChar(u' ') : QChar(char16_t(b)));
        pending = true;
    }
    if (pending)
        lines << line;
    return lines;
}

bool readBytes(const QString& path, QByteArray& bytes, bool createIfMissing)
{
    switch (modFileAccess::readFile(path, bytes)) {
    case modFileAccess::ReadResult::Read:
        return true;
    case modFileAccess::ReadResult::Missing:
        if (!createIfMissing)
            return true;
        // NewOnly makes the open fail if the file has appeared since the read, so existing content
        // is never cut to nothing.
        return QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly);
    default:
        return false;
    }
}

bool readLines(const QString& path, QStringList& lines, bool createIfMissing)
{
    QByteArray bytes;
    const bool ok = readBytes(path, bytes, createIfMissing);
    // The caller's list is replaced even when the read fails, so check the result before using it.
    lines = splitLines(bytes);
    return ok;
}

bool writeBytes(const QString& path, const QByteArray& bytes, QString* reason)
{
    return modFileAccess::replaceFile(path, bytes, reason);
}

QString singleLine(const QString& line)
{
    QString s = line;
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(singleLine(line));
        bytes += "\r\n";
    }
    return writeBytes(path, bytes);
}

} // namespace modTextFile
