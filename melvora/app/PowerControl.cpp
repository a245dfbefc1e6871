/*
 * Sends power requests to systemd-logind over D-Bus and maps a numbered choice to one of them.
 * ShutdownAfterProduction knows only the PowerControl interface, so another implementation can
 * take its place. The logind one keeps no state and opens a new D-Bus interface for each request.
 */
#include "PowerControl.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace {

class LogindPowerControl : public PowerControl
{
public:
    bool canHibernate() override
    {
        QDBusInterface m(service(), path(), manager(), QDBusConnection::systemBus());
        // logind answers with a word, not a flag; "no", "na" and a failed call all count as
        // unable.
        const QDBusReply<QString> reply = m.call(QStringLiteral("CanHibernate"));
        // "challenge" means allowed after asking for authorisation.
        return reply.isValid() && (reply.value() == u"yes" || reply.value() == u"challenge");
    }
    bool powerOff() override { return call(QStringLiteral("PowerOff")); }
    bool hibernate() override { return call(QStringLiteral("Hibernate")); }
    bool suspend() override { return call(QStringLiteral("Suspend")); }

private:
    static QString service() { return QStringLiteral("org.freedesktop.login1"); }
    static QString path() { return QStringLiteral("/org/freedesktop/login1"); }
    static QString manager() { return QStringLiteral("org.freedesktop.login1.Manager"); }

    bool call(const QString &method)
    {
        QDBusInterface m(service(), path(), manager(), QDBusConnection::systemBus());
        if (!m.isValid())
            return false;
        // interactive = true lets polkit ask for a password when needed.
        const QDBusMessage reply = m.call(method, true);
        // These methods return no value, so the lack of an error reply is the only sign of
        // success.
        return reply.type() != QDBusMessage::ErrorMessage;
    }
};

} // namespace

std::unique_ptr<PowerControl> MakeLogindPowerControl()
{
    return std::make_unique<LogindPowerControl>();
}

// canHibernate is not asked here: choice 1 goes straight to hibernate(). An unknown choice such as
// 3 requests nothing and answers false.
bool ShutdownAfterProduction(int choice, PowerControl &power)
{
    switch (choice) {
    case 0: return power.powerOff();
    case 1: return power.hibernate();
    case 2: return power.suspend();
    default: return false;
    }
}
