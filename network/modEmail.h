#pragma once
// The e-mail settings test the openers of the e-mail window run first.
namespace modEmail
{

// True, after one critical message box naming what is missing, when the
// options' SMTP server or e-mail address (or both) is empty; False, silently,
// when both are set.
bool EmailSettingsMissing();

} // namespace modEmail
