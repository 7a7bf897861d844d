#pragma once
// E-mail recipient lists: the grammar of a To text ("a@b.c, Name <d@e.f>,
// alias") and the resolution of aliases through the address book's rows.
// Names and addresses are only ever data: nothing here opens or runs anything.
#include <QList>
#include <QString>

namespace modEmail
{

struct EmailRecipient {
    QString address; // an e-mail address, or an alias while not resolved
    QString name;    // display name, possibly empty
};
using EmailList = QList<EmailRecipient>;

// One entry of an alias in the address book, in file order.
struct AddressBookRow {
    QString alias;
    QString address;
    QString name;
};
using AddressBook = QList<AddressBookRow>;

// A book whose aliases multiply each other out gives up instead of filling memory.
inline constexpr qsizetype MaxResolvedRecipients = 1000;

// An address holds "@"; anything else is an alias.
bool IsEmailAddress(const QString& text);

// Trims `entry` in place and takes it apart into the address and display name.
// Without "@" the whole entry is the address (an alias) and the name is empty.
void ParseEmailEntry(QString& entry, QString& name, QString& address);

// Cuts at every comma; each piece is trimmed and parsed, empty pieces included,
// except a last piece that is blank. A text without commas gives one entry
// unless it is empty.
EmailList SplitEmailList(const QString& list);

// One pass: addresses stay, every alias is replaced by the rows that match it
// ignoring case (book order), an alias without rows is dropped. False when a row
// brought in another alias, when the last entry brought in nothing (an empty
// list included) or when the list grew past MaxResolvedRecipients (it is then
// emptied).
bool ResolveEmailAliases(EmailList& list, const AddressBook& book);

// Splits `text` and runs up to modAliases::MaxAliasPasses passes, stopping at the first that
// succeeds. `recipients` gets the last pass's list; the result is its report.
bool ResolveEmailText(const QString& text, const AddressBook& book, EmailList& recipients);

} // namespace modEmail
