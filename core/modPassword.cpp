#include "core/modPassword.h"

#include <QByteArray>
#include <new>
#include <sodium.h>

namespace
{

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::bad_alloc();
}

// The UTF-8 form of the typed text, wiped when it goes out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return (unsigned long long)m_bytes.size(); }

private:
    QByteArray m_bytes;
};

bool g_cheapHash = false;

} // namespace

namespace modPassword
{

void setCheapHash(bool cheap)
{
    g_cheapHash = cheap;
}

QString MakeVerifier(const QString& typed)
{
    // The empty text stands for "no password", never for a password.
    if (typed.isEmpty())
        return QString();
    ensureSodium();
    SecretBytes pw(typed);
    char out[crypto_pwhash_STRBYTES];
    const auto ops = g_cheapHash ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = g_cheapHash ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str_alg(out, pw.data(), pw.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) !=
        0)
        throw std::bad_alloc(); // only when the hash memory cannot be had
    return QString::fromLatin1(out);
}

bool CheckPassword(const QString& typed, const QString& stored)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (typed.isEmpty())
        return false;
    ensureSodium();
    if (IsClearPassword(stored)) {
        // An older record not yet replaced by its verifier: compare in constant time.
        SecretBytes a(typed);
        SecretBytes b(stored);
        return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), size_t(a.size())) == 0;
    }
    const QByteArray verifier = stored.toLatin1();
    if (verifier.size() >= int(crypto_pwhash_STRBYTES) || verifier.contains('\0'))
        return false;
    SecretBytes pw(typed);
    return crypto_pwhash_str_verify(verifier.constData(), pw.data(), pw.size()) == 0;
}

bool IsClearPassword(const QString& stored)
{
    return stored.size() >= 1 && stored.size() <= 16;
}

} // namespace modPassword
