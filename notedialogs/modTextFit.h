#pragma once
// Fitting a text into a width in twips, measured on a dialog's hidden label in
// the given font. A text that fits comes back unchanged; otherwise the longest
// beginning (for a path: end) that fits together with "..." is returned, or the
// empty text when even "..." does not fit.
#include <QString>

class QLabel;

namespace modTextFit
{

QString ShortenString(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                      float fontSize);
QString ShortenPath(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                    float fontSize);

} // namespace modTextFit
