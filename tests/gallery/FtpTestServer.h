#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>

// The local FTP server of the upload tests (ftp_server.py over pyftpdlib),
// on 127.0.0.1 and a free port; stopped when the object goes.
class FtpTestServer
{
public:
    explicit FtpTestServer(const QString &root, const QStringList &extra = {})
    {
        QDir().mkpath(root);
        m_process.start("/usr/bin/python3",
                        QStringList{QStringLiteral(MELVORA_SOURCE_DIR) + "/tests/gallery/ftp_server.py", "--root", root,
                                    "--seconds", "180"}
                            + extra);
        if (m_process.waitForReadyRead(20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~FtpTestServer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};
