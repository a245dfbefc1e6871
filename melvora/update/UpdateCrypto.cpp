/*
 * Wraps OpenSSL's EVP calls for the two checks an update needs: an Ed25519 signature and a SHA-256
 * hash. Failures come back as false or an empty array, so callers have to treat an empty hash or
 * key as an error.
 */
#include "UpdateCrypto.h"

#include <QFile>

#include <openssl/evp.h>

namespace {

struct PkeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct MdCtxFree { void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); } };
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

constexpr int kPublicKeyBytes = 32;
constexpr int kSignatureBytes = 64;

} // namespace

QByteArray DecodeUpdatePublicKey(const QString &base64)
{
    // Strict decoding: by default Qt skips characters that are not base64, and a mistyped key
    // could pass as another one. 32 bytes take 44 characters, including one '=' of padding.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kPublicKeyBytes)
        return {};
    return decoded.decoded;
}

bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes)
        return false;
    PkeyPtr key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                            reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                            size_t(publicKey.size())));
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // The digest argument is null because Ed25519 does its own hashing; OpenSSL accepts it only in
    // the one-shot form used below.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // OpenSSL answers 1 for a valid signature, and 0 or another value for a mismatch or an error;
    // comparing with 1 rejects both.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
           == 1;
}

// Defined here so that the header needs no OpenSSL include. If md is null, add does nothing and
// result answers empty.
struct Sha256::Ctx {
    MdCtxPtr md{EVP_MD_CTX_new()};
};

Sha256::Sha256() : m(std::make_unique<Ctx>())
{
    if (m->md)
        EVP_DigestInit_ex(m->md.get(), EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::add(const char *data, qsizetype size)
{
    if (m->md && size > 0)
        EVP_DigestUpdate(m->md.get(), data, size_t(size));
}

QByteArray Sha256::result()
{
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (!m->md || EVP_DigestFinal_ex(m->md.get(), reinterpret_cast<unsigned char *>(out.data()), &length) != 1)
        return {};
    // The buffer has room for the longest digest; SHA-256 fills 32 bytes of it.
    out.resize(length);
    return out;
}

QByteArray Sha256OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Sha256 hash;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        // A read error gives an empty result, never the hash of the part read so far. An empty
        // file is no error and gets the hash of zero bytes.
        if (n < 0)
            return {};
        if (n == 0)
            break;
        hash.add(buffer.constData(), n);
    }
    return hash.result();
}
