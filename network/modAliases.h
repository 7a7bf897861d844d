#pragma once
// The alias expansion shared by the e-mail and the send lists: the same rules
// for both, over their own entry and book-row types.
#include <QString>
#include <QtGlobal>

namespace modAliases
{

// Passes of alias expansion before a list counts as unresolvable: each pass
// expands one level, so a chain of five aliases reaches its address.
inline constexpr int MaxAliasPasses = 5;

// One pass: entries that are addresses stay, every alias is replaced by the
// rows whose alias matches it ignoring case (book order), an alias without rows
// is dropped. False when a row brought in another alias, when the last entry
// brought in nothing (an empty list included) or when the list grew past
// `maxSize` (it is then emptied). `addressOf` gives an entry's or a row's
// address, `entryOf` makes an entry of a row.
template <class List, class Book, class IsAddress, class AddressOf, class EntryOf>
bool expandOnce(List& list, const Book& book, qsizetype maxSize, IsAddress isAddress,
                AddressOf addressOf, EntryOf entryOf)
{
    bool ok = true;
    bool lastAppended = false;
    List out;
    for (const auto& entry : list) {
        lastAppended = false;
        if (isAddress(addressOf(entry))) {
            out.append(entry);
            lastAppended = true;
        } else {
            const QString alias = addressOf(entry).toLower();
            for (const auto& row : book) {
                if (row.alias.toLower() != alias)
                    continue;
                out.append(entryOf(row));
                lastAppended = true;
                if (!isAddress(addressOf(row)))
                    ok = false;
            }
        }
        if (out.size() > maxSize) {
            list.clear();
            return false;
        }
    }
    list = out;
    return ok && lastAppended;
}

// Runs up to MaxAliasPasses passes of `pass` over `list`, stopping at the first
// that succeeds; the result is the last pass's report.
template <class List, class Pass> bool resolve(List& list, Pass pass)
{
    bool ok = false;
    for (int i = 0; i < MaxAliasPasses && !ok; ++i)
        ok = pass(list);
    return ok;
}

} // namespace modAliases
