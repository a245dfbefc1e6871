#include "ProcessSetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtGlobal>

#include <unistd.h>

namespace {

void setDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// Qt warns on every start without a runtime folder, and the media and web
// engines keep sockets there; a private 0700 folder under the temporary
// folder stands in when the session has none.
void ensureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString runtime = QDir::tempPath() + QStringLiteral("/melvora-runtime-%1").arg(getuid());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

} // namespace

void SetupProcess(ProcessKind kind)
{
    // Qt would pick GStreamer where it is installed, and constructing a media
    // player there without its plugins crashes; FFmpeg is linked anyway.
    setDefault("QT_MEDIA_BACKEND", "ffmpeg");
    // Qt's FFmpeg media plugin writes its own debugging lines (">>>> listing
    // codecs" ...) to stderr; this program writes none. QT_LOGGING_RULES of
    // the caller's still win.
    // The environment alone is not enough: the logging rules may have been
    // read already by the time this runs, so they are also set in place.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    setDefault("QT_LOGGING_RULES", "default.debug=false");
    if (kind != ProcessKind::Gui)
        setDefault("QT_QPA_PLATFORM", "offscreen");
    // Chromium's sandbox refuses to run as root; an ordinary user keeps it.
    if (geteuid() == 0)
        setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine of the gallery preview shares OpenGL contexts with the
    // windows; Qt wants to know before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ensureRuntimeFolder();
}
