/*
 * Checks how a password is turned into a stored verifier and how typed text is compared with what
 * is stored. The stored text may be empty, an older clear password of 1 to 16 characters, or a
 * verifier, and CheckPassword has to handle all three. Most tests share one verifier to save time.
 */
#include "core/modPassword.h"

#include <gtest/gtest.h>

using namespace modPassword;

namespace
{
// One verifier for the whole suite: each one costs a slow hash on purpose.
const QString& secretVerifier()
{
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid in every test.
    static const QString v = MakeVerifier(QStringLiteral("Secret 1"));
    return v;
}
} // namespace

TEST(Password, VerifierIsLongAndNeverHoldsThePassword)
{
    const QString& v = secretVerifier();
    // Clear passwords have at most 16 characters, so a verifier must be longer to be told apart
    // from one.
    EXPECT_GT(v.size(), 16);
    EXPECT_FALSE(v.contains(QStringLiteral("Secret 1")));
    EXPECT_FALSE(IsClearPassword(v));
}

TEST(Password, SamePasswordTwiceGivesTwoVerifiersThatBothAccept)
{
    const QString again = MakeVerifier(QStringLiteral("Secret 1"));
    // Equal passwords give different verifiers, so comparing two verifiers says nothing;
    // CheckPassword has to be used.
    EXPECT_NE(again, secretVerifier());
    EXPECT_TRUE(CheckPassword(QStringLiteral("Secret 1"), again));
    EXPECT_TRUE(CheckPassword(QStringLiteral("Secret 1"), secretVerifier()));
}

TEST(Password, TypedTextMustMatchExactly)
{
    struct Case {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"Secret 1", true},   {"secret 1", false}, {"SECRET 1", false}, {" Secret 1", false},
        {"Secret 1 ", false}, {"Secret", false},   {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPassword(QString::fromUtf8(c.typed), secretVerifier()), c.accepted)
            << c.typed;
}

TEST(Password, EmptyStoredAcceptsOnlyEmptyTyped)
{
    EXPECT_TRUE(CheckPassword(QString(), QString()));
    EXPECT_FALSE(CheckPassword(QStringLiteral("x"), QString()));
    EXPECT_FALSE(CheckPassword(QStringLiteral(" "), QString()));
}

TEST(Password, EmptyTypedGivesNoVerifier)
{
    // Nothing is stored for an empty password, and an empty stored text accepts only empty typed
    // text, so the two rules fit together.
    EXPECT_TRUE(MakeVerifier(QString()).isEmpty());
}

TEST(Password, NonLatinPasswordRoundTrips)
{
    const QString pw = QString::fromUtf8("пароль€ü");
    const QString v = MakeVerifier(pw);
    EXPECT_TRUE(CheckPassword(pw, v));
    // Only the last letter differs, ü against u, so similar letters must not be treated as equal.
    EXPECT_FALSE(CheckPassword(QString::fromUtf8("пароль€u"), v));
}

TEST(Password, DamagedVerifierRejectsWithoutCrashing)
{
    const QString v = secretVerifier();
    // Cut short, lengthened, altered at the start, plain text, far too long, and with a zero
    // character inside. The sentence (26 characters) and the 300 letters are too long to pass as
    // clear passwords.
    const QString cases[] = {
        v.left(v.size() - 3),
        v + QStringLiteral("x"),
        QString(v).replace(0, 1, QStringLiteral("#")),
        QStringLiteral("this is no verifier at all"),
        QString(300, u'a'),
        QString(v).insert(20, QChar(0)),
    };
    for (const auto& bad : cases)
        EXPECT_FALSE(CheckPassword(QStringLiteral("Secret 1"), bad)) << bad.toStdString();
}

TEST(Password, ClearPasswordLengthIsOneToSixteen)
{
    EXPECT_FALSE(IsClearPassword(QString()));
    EXPECT_TRUE(IsClearPassword(QStringLiteral("a")));
    EXPECT_TRUE(IsClearPassword(QString(16, u'a')));
    EXPECT_FALSE(IsClearPassword(QString(17, u'a')));
}

TEST(Password, OlderClearPasswordStillMatchesExactly)
{
    // "abc" is short enough to be a clear password, so the typed text is matched against it
    // directly, including case and length.
    EXPECT_TRUE(CheckPassword(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(CheckPassword(QStringLiteral("ABC"), QStringLiteral("abc")));
    EXPECT_FALSE(CheckPassword(QStringLiteral("abcd"), QStringLiteral("abc")));
    EXPECT_FALSE(CheckPassword(QString(), QStringLiteral("abc")));
}
