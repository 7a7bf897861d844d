#pragma once
// Fitting a text into a width in twips, measured on a dialog's hidden label in
// the given font. A text that fits comes back unchanged; otherwise the longest
// beginning (for a path: end) that fits together with "..." is returned, or the
// empty text when even "..." does not fit.
#include <QString>
#include <functional>

class QLabel;

namespace modTextFit
{

QString ShortenString(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                      float fontSize);
QString ShortenPath(QLabel* lblTest, const QString& text, float maxWidth, const QString& fontName,
                    float fontSize);

// The search itself, for windows that measure in their own way: `width` gives
// a candidate's width in twips. A text's width grows with every character, so
// the cut is found by halving, and only candidates about as long as the result
// are measured: a title of millions of characters costs what a short one does.
enum class Keep { Start, End };
QString Fit(const QString& text, float maxWidth, Keep keep,
            const std::function<double(const QString&)>& width);

} // namespace modTextFit
