/*
 * Sets up what the update tests run against: a throwaway CA with server certificates, an Ed25519
 * signing key, a local HTTPS server process and releases published into its root folder. The
 * certificate files have to be written before the server is started, because their paths go onto
 * its command line. Publish() writes the served files, then the description, then a signature over
 * exactly those description bytes. Setup failures show up as a false ok() or a port of 0, so a
 * suite checks these before its tests.
 */
#include "UpdateFixture.h"

#include "update/UpdateCrypto.h"
#include "update/UpdateDescription.h"

#include <QDir>
#include <QTcpServer>

#include <openssl/evp.h>
#include <openssl/pem.h>

struct TestSigningKey::Key {
    EVP_PKEY *pkey = nullptr;
};

// The key pair comes from OpenSSL's default library context and exists in memory until
// writePrivatePem() is called.
TestSigningKey::TestSigningKey() : m(std::make_unique<Key>())
{
    m->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

TestSigningKey::~TestSigningKey()
{
    EVP_PKEY_free(m->pkey);
}

// Gives the raw signature, or a null array when OpenSSL reports failure.
QByteArray TestSigningKey::sign(const QByteArray &data) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    QByteArray sig(64, '\0');
    size_t length = size_t(sig.size());
    // Ed25519 does its own hashing, so no digest is named and the data goes through in one call.
    // length enters as the buffer size, 64, and comes back as the bytes written.
    const bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m->pkey) == 1
                    && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &length,
                                      reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
                           == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? sig.left(qsizetype(length)) : QByteArray();
}

QString TestSigningKey::publicKeyBase64() const
{
    QByteArray raw(32, '\0');
    size_t length = 32;
    EVP_PKEY_get_raw_public_key(m->pkey, reinterpret_cast<unsigned char *>(raw.data()), &length);
    return QString::fromLatin1(raw.toBase64());
}

bool TestSigningKey::writePrivatePem(const QString &path) const
{
    FILE *f = fopen(QFile::encodeName(path).constData(), "w");
    if (!f)
        return false;
    const bool ok = PEM_write_PrivateKey(f, m->pkey, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    fclose(f);
    return ok;
}

TestCertificates::TestCertificates()
{
    // -nodes leaves the key unencrypted, so openssl never stops to ask for a passphrase. CA:TRUE
    // and keyCertSign allow this certificate to sign those of serverCert().
    m_ok = openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", m_dir.file("ca.key"), "-out", caFile(), "-days", "2", "-subj", "/CN=Update Test CA",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool TestCertificates::openssl(const QStringList &args)
{
    QByteArray out;
    const int rc = testsupport::runProgram("openssl", args, &out, 30000);
    if (rc != 0)
        ADD_FAILURE() << "openssl " << args.join(' ').toStdString() << "\n" << out.toStdString();
    return rc == 0;
}

// The base path is returned even after a failure; callers learn of that through ok().
QString TestCertificates::serverCert(const QString &name, const QString &altNames)
{
    const QString base = m_dir.file(name);
    testsupport::writeFile(base + ".ext", "subjectAltName=" + altNames.toLatin1() + "\nextendedKeyUsage=serverAuth\n");
    // m_ok stays false once a step has failed, and the && chain then skips the later openssl runs.
    m_ok = m_ok
           && openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                       base + ".key", "-out", base + ".csr", "-subj", "/CN=" + name})
           && openssl({"x509", "-req", "-in", base + ".csr", "-CA", caFile(), "-CAkey", m_dir.file("ca.key"),
                       "-CAcreateserial", "-out", base + ".pem", "-days", "2", "-extfile", base + ".ext"});
    return base;
}

TestHttpsServer::TestHttpsServer(const QString &certBase, const QString &root)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start("python3", {QStringLiteral(MELVORA_SOURCE_DIR) + "/tests/update/https_server.py", root,
                                certBase + ".pem", certBase + ".key"});
    if (!m_process.waitForStarted(testsupport::kPatientMs))
        return;
    // waitForReadyRead() fails on a timeout or when the process ends, while canReadLine() still
    // picks up lines that arrived together in one chunk. "PORT 4711" gives 4711; without such a
    // line the port stays 0.
    while (m_process.waitForReadyRead(testsupport::kPatientMs) || m_process.canReadLine()) {
        if (!m_process.canReadLine())
            continue;
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            m_port = line.mid(5).toInt();
            break;
        }
    }
}

TestHttpsServer::~TestHttpsServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString TestHttpsServer::url(const QString &folder) const
{
    // The host is a numeric address, so the certificate needs a matching IP entry; a DNS entry for
    // localhost would not do.
    return QStringLiteral("https://127.0.0.1:%1/%2/").arg(m_port).arg(folder);
}

QByteArray DescriptionFor(const Release &r)
{
    // Tests for null, not empty: an override of "" is published as an empty description.
    if (!r.descriptionOverride.isNull())
        return r.descriptionOverride;
    UpdateDescription d;
    d.version = r.version;
    const QStringList names = r.order.isEmpty() ? QStringList(r.files.keys()) : r.order;
    for (const QString &name : names) {
        // With 5 served bytes and 3 stated ones, the description gives size 3 and the hash of
        // those 3. A name found in neither map is listed with size 0.
        const QByteArray bytes = r.stated.value(name, r.files.value(name));
        Sha256 hash;
        hash.add(bytes.constData(), bytes.size());
        d.files.push_back({name, bytes.size(), hash.result()});
    }
    return WriteUpdateDescription(d);
}

void Publish(const QString &folder, const QString &descriptionName, const Release &r, const TestSigningKey &key)
{
    QDir().mkpath(folder);
    for (auto it = r.files.begin(); it != r.files.end(); ++it)
        testsupport::writeFile(folder + "/" + it.key(), it.value());
    const QByteArray text = DescriptionFor(r);
    testsupport::writeFile(folder + "/" + descriptionName, text);
    if (r.withSignature)
        testsupport::writeFile(folder + "/" + descriptionName + ".sig",
                               r.signatureOverride.isNull() ? key.sign(text) : r.signatureOverride);
}

int ClosedPort()
{
    // Port 0 lets the system pick a free port. Its number is read before close(), after which
    // serverPort() would give 0.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}
