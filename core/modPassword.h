#pragma once
// A Jotling's Pwd holds a salted one-way verifier of its password, never the
// password itself.
#include <QString>

namespace modPassword {

// A new verifier (fresh salt) of the typed password; longer than 16 characters.
QString MakeVerifier(const QString& typed);
// True when the typed text is the password that `stored` verifies. An empty
// stored Pwd (no password) accepts only the empty text.
bool CheckPassword(const QString& typed, const QString& stored);
// A Pwd of 1 to 16 characters is an older file's password in clear.
bool IsClearPassword(const QString& stored);

// Fuzzing: new verifiers with the cheapest hash, so that a clear password in
// an input costs microseconds instead of a tenth of a second.
void setCheapHash(bool cheap);

} // namespace modPassword
