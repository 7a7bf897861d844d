#pragma once
// The system clipboard, plain text only.
#include <QString>

namespace pf::Clipboard
{

void clear();
void setText(const QString& text);
// The clipboard's plain text; empty when it holds none.
QString text();

} // namespace pf::Clipboard
