#pragma once
// The password prompts as the password settings run them: each loads its
// prompt, shows it modally, unloads it and hands back only a verifier.
#include <QString>

namespace PwdPrompts
{

// The verifier of a new password typed twice, or the empty text after Cancel
// or when none could be made.
QString askNewVerifier();
// As askNewVerifier, after the current password has passed against `pwd`.
QString askChangedVerifier(const QString& pwd);

} // namespace PwdPrompts
