/*
 * Starts one asynchronous QtKeychain job per request, owned by the store and deleting itself when
 * finished; a read answers later through its callback, while a write reports nothing back.
 */
#include "FtpPasswordStore.h"

#include <qt6keychain/keychain.h>

FtpPasswordStore::FtpPasswordStore(QObject *parent)
    : QObject(parent)
{
}

QString FtpPasswordStore::serviceName()
{
    return QStringLiteral("Melvora gallery upload");
}

void FtpPasswordStore::read(const QString &key,
                            std::function<void(const QString &password, bool serviceAvailable)> done)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName(), this);
    job->setAutoDelete(true);
    // With the fallback on, QtKeychain could keep passwords unencrypted where no secret service
    // runs.
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [job, done](QKeychain::Job *) {
        const QKeychain::Error e = job->error();
        // A missing entry still means the service answered, so it counts as available with an
        // empty password.
        const bool available = e == QKeychain::NoError || e == QKeychain::EntryNotFound;
        done(e == QKeychain::NoError ? job->textData() : QString(), available);
    });
    job->start();
}

void FtpPasswordStore::write(const QString &key, const QString &password)
{
    if (key.isEmpty())
        return;
    QKeychain::Job *job = nullptr;
    // An empty password removes the entry instead of storing an empty text.
    if (password.isEmpty()) {
        auto *d = new QKeychain::DeletePasswordJob(serviceName(), this);
        d->setKey(key);
        job = d;
    } else {
        auto *w = new QKeychain::WritePasswordJob(serviceName(), this);
        w->setKey(key);
        w->setTextData(password);
        job = w;
    }
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->start();
}
