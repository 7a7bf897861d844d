#pragma once
// The To box of the e-mail and the send windows: an editable combo box whose
// first item opens the book editor and whose other items are the recent list.
// `isSend` picks the send window's recent list and book, else the e-mail ones.
#include <QString>

class QComboBox;

namespace recipientBox
{

// The book item, then the saved recent list; the edit text starts empty.
// Returns the number of items.
int fill(QComboBox* box, const QString& viewBookText, bool isSend);

// Moves `text` to the head of the recent list; when that changes the list it is
// saved and the items are rebuilt, the edit text kept. False when nothing changed.
bool addToRecent(QComboBox* box, bool isSend, const QString& text);

// Runs the book editor modally under `title` and takes its result; the book
// counts as changed (`bookLoaded` goes false) and the box is emptied.
void pickFromBook(QComboBox* box, bool isSend, const QString& title, QString& alias, bool& selected,
                  bool& bookLoaded);

// A To text that the recent list cannot keep (see modTextFile::unstorable) is
// refused with a message under `title`, before anything is saved: true then.
bool refuseUnstorable(const QString& text, const QString& title);

// On focus: the alias picked in the book becomes the edit text, once.
void showPicked(QComboBox* box, const QString& alias, bool& selected);

} // namespace recipientBox
