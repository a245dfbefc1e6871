/*
 * Builds a small slideshow project on disk and drives a production over it as one blocking call.
 * Pictures and job share the fixture's temporary folder; only the closing pictures come from the
 * source tree.
 */
#include "ProductionFixture.h"

#include "util/JpegIO.h"

#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>

QString ProductionFixture::addPicture(const QString &name, QSize size, QColor colour)
{
    QDir().mkpath(project());
    QImage image(size, QImage::Format_RGB888);
    image.fill(colour);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(0, 0), size / 2), Qt::white);
    // Painting has to end before the image is saved.
    p.end();
    JpegIO::saveFile(image, project() + name, 90);
    return project() + name;
}

VideoJob ProductionFixture::job(const QString &code, VideoFormats::Norm norm) const
{
    VideoJob j;
    j.projectFolder = project();
    j.title = "Urlaub";
    j.safeTitle = "urlaub";
    j.code = code;
    j.norm = norm;
    j.resolutionIndex = 10;
    j.videoFolder = folder.path() + "/video/";
    j.encoderFolder = folder.path() + "/video/encoder/";
    j.logFile = folder.path() + "/work/Melvora.log";
    j.errorLogFile = folder.path() + "/settings/ErrorLog.txt";
    j.closingPictureFolder = QString(MELVORA_SOURCE_DIR) + "/data/closing/";
    // Only the log folders are created here; the video and encoder folders are just named.
    QDir().mkpath(folder.path() + "/work");
    QDir().mkpath(folder.path() + "/settings");
    return j;
}

VideoProduction::Result ProductionFixture::run(VideoProduction &production, const VideoJob &job,
                                               QStringList *messages, std::function<void()> during)
{
    QEventLoop loop;
    VideoProduction::Result result;
    bool ended = false;
    // With the loop as context, the connections end when it is destroyed, so no later signal
    // reaches these locals.
    QObject::connect(&production, &VideoProduction::finished, &loop, [&](const VideoProduction::Result &r) {
        result = r;
        ended = true;
        loop.quit();
    });
    QObject::connect(&production, &VideoProduction::message, &loop, [&](const QString &line) {
        if (messages)
            messages->append(line);
        if (during) {
            // Emptied before the call, so a message arriving while f runs cannot start it again.
            auto f = std::move(during);
            during = {};
            f();
        }
    });
    if (!production.start(job))
        return result;
    // After 180 seconds the wait ends and the default result is returned.
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    // If the end was signalled inside start(), quit() came before exec() and would not stop it.
    if (!ended)
        loop.exec();
    return result;
}
