#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Signatures and hashes of updates, through OpenSSL's EVP interface.

// The public key setting: the 32 bytes of an Ed25519 public key in base64.
// An empty result means the text is no such key.
QByteArray DecodeUpdatePublicKey(const QString &base64);

// True when signature (64 bytes) is a valid Ed25519 signature of data by
// the raw 32-byte public key.
bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

// SHA-256 over data given piece by piece.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;
    void add(const char *data, qsizetype size);
    QByteArray result();   // 32 bytes; the object is done afterwards

private:
    struct Ctx;
    std::unique_ptr<Ctx> m;
};

// SHA-256 of a whole file; empty when it cannot be read.
QByteArray Sha256OfFile(const QString &path);
