#pragma once
// The password boxes of the prompts: "*" for every typed character, at most 16
// characters, and a way to forget what was typed.
#include <QString>

#include <functional>

class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace PwdBox
{

constexpr int kMaxLength = 16;

QLineEdit* make(QWidget* parent, const char* name);
// Overwrites the text before dropping it, so no copy lingers in the box.
void wipe(QLineEdit* box);
void wipe(QString& text);
// The verifier of a password just typed, the empty text when none could be
// made; the typed text is wiped either way.
QString verifierOf(QString& typed);
// The character code of a key press as a key-press handler sees it (13 for
// Enter), or -1 for an event that is no key press or carries no character.
int keyAscii(const QEvent* event);
// Hands a key press with a character to `keyPress`; true when the handler
// swallowed it by setting the code to 0.
bool passKey(const QEvent* event, const std::function<void(int&)>& keyPress);

// Escape in the prompt presses its Cancel button, as in every box of this desktop.
void cancelOnEscape(QPushButton* cancel);

} // namespace PwdBox
