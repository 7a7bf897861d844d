#pragma once
// The system clipboard, plain text only.
#include <QString>

namespace pf::Clipboard
{

void clear();
void setText(const QString& text);
// The clipboard's plain text; empty when it holds none.
QString text();
// The same text with every line ended by CR LF, as stored texts keep them
// (printing breaks its lines there); other programs here end lines with LF.
QString textCrLf();

} // namespace pf::Clipboard
