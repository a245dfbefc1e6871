#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Upload passwords in the desktop's secret service (QtKeychain). Without a
// secret service nothing is stored: the user types the password for each
// upload.
class FtpPasswordStore : public QObject
{
    Q_OBJECT
public:
    explicit FtpPasswordStore(QObject *parent = nullptr);

    // Calls done with the stored password (empty when none or no service).
    void read(const QString &key, std::function<void(const QString &password, bool serviceAvailable)> done);
    void write(const QString &key, const QString &password);

    static QString serviceName();
};
