#pragma once

#include "util/ScriptedDialogs.h"

#include "TestSupport.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>

#include <memory>

// An Ed25519 key pair made for one test run.
class TestSigningKey
{
public:
    TestSigningKey();
    ~TestSigningKey();
    QByteArray sign(const QByteArray &data) const;
    QString publicKeyBase64() const;
    bool writePrivatePem(const QString &path) const;

private:
    struct Key;
    std::unique_ptr<Key> m;
};

// A test CA and server certificates signed by it, made with the openssl
// program into a folder of their own.
class TestCertificates
{
public:
    TestCertificates();
    QString caFile() const { return m_dir.file("ca.pem"); }
    // Certificate and key for the given subjectAltName entries
    // ("DNS:localhost,IP:127.0.0.1"); answers the base path (".pem", ".key").
    QString serverCert(const QString &name, const QString &altNames);
    bool ok() const { return m_ok; }

private:
    bool openssl(const QStringList &args);
    testsupport::TempFolder m_dir;
    bool m_ok = false;
};

// The HTTPS file server of tests/update/https_server.py on 127.0.0.1.
class TestHttpsServer
{
public:
    TestHttpsServer(const QString &certBase, const QString &root);
    ~TestHttpsServer();
    int port() const { return m_port; }
    QString url(const QString &folder) const;

private:
    QProcess m_process;
    int m_port = 0;
};

// Everything a suite of update tests serves from: a CA, a certificate for
// 127.0.0.1, a signing key and an HTTPS server on a fresh root folder.
struct UpdateTestSite {
    TestCertificates certs;
    QString cert = certs.serverCert("localhost", "DNS:localhost,IP:127.0.0.1");
    testsupport::TempFolder root;
    TestSigningKey key;
    TestHttpsServer server{cert, root.path()};
    bool ok() const { return certs.ok() && server.port() > 0; }
};

// A release in a folder of the server root: files, the description
// listing them and its signature.
struct Release {
    QString version = "2.0.1";
    QMap<QString, QByteArray> files;        // served bytes by name
    QStringList order;                      // names in the description; default: files' keys
    QMap<QString, QByteArray> stated;       // bytes the description describes, when they differ
    QByteArray descriptionOverride;         // a hand-made description instead
    QByteArray signatureOverride;           // a hand-made signature instead
    bool withSignature = true;
};

QByteArray DescriptionFor(const Release &r);
void Publish(const QString &folder, const QString &descriptionName, const Release &r, const TestSigningKey &key);

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();
