/*
 * Composes single video frames: a fitted picture on a background, with an optional text band drawn
 * over it. loadForFrame() and render() both take their target size from fitRect(), so a file
 * loaded for a frame is aimed at the size at which it is later drawn.
 */
#include "KeyFrame.h"

#include "util/JpegIO.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace KeyFrame {

QRect fitRect(QSize picture, QSize frame)
{
    // Also keeps a zero height out of the division below.
    if (picture.isEmpty() || frame.isEmpty())
        return {};
    const double a = double(picture.width()) / picture.height();
    const int W = frame.width(), H = frame.height();
    // A 1600x1200 picture has a = 1.333. On a 720x576 frame h is 540 and the top is 18; on
    // 1280x720 h is 960 and the top is -120, so 120 rows are cut off at each end.
    if (a >= 1) {
        const int h = int(std::nearbyint(W / a));
        return QRect(0, (H - h) / 2, W, h);  // integer division truncates like div
    }
    const int w = int(std::nearbyint(a * H));
    return QRect((W - w) / 2, 0, w, H);
}

int captionPointSize(const QString &code, int resolutionIndex, int gp3Index)
{
    if (code == u"3GP") {
        static constexpr int k3gp[] = {18, 12, 12, 6};
        return k3gp[qBound(0, gp3Index, 3)];
    }
    static constexpr int kSizes[20] = {28, 28, 26, 26, 18, 14, 14, 12, 12, 12,
                                       10, 10, 10, 8,  8,  10, 12, 14, 8,  8};
    return kSizes[qBound(0, resolutionIndex, 19)];
}

QImage render(const QImage &picture, QSize frame, const QColor &background, const Caption &caption,
              const QString &text)
{
    QImage out(frame, QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    if (!picture.isNull()) {
        const QRect r = fitRect(picture.size(), frame);
        // A picture that already has the target size is drawn as it is, without another smoothing
        // pass.
        if (picture.size() == r.size())
            p.drawImage(r.topLeft(), picture);
        else
            p.drawImage(r.topLeft(), picture.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // A picture without a caption gets no band: an empty band would only
    // cover the bottom of the picture.
    if (caption.visible && !text.trimmed().isEmpty()) {
        QFont font(caption.fontName);
        font.setBold(caption.bold);
        // Point sizes are meant at 96 dots per inch, as on the desktop the
        // sizes were chosen for.
        font.setPixelSize(std::max(1, int(std::lround(caption.pointSize * 96.0 / 72.0))));
        p.setFont(font);
        const int textHeight = QFontMetrics(font).height();
        // Measured upwards from the bottom edge: frame height 576, text height 30 and offset 20
        // put the band's top at 526.
        const int top = frame.height() - textHeight - caption.offset;
        p.fillRect(QRect(0, top, frame.width(), textHeight), background);
        p.setPen(caption.color);
        p.drawText(QRect(0, top, frame.width(), textHeight), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    // The painter has to let go of the image before it is returned.
    p.end();
    return out;
}

QImage loadForFrame(const QString &path, QSize frame, JpegIO::DecodeError *error)
{
    return JpegIO::loadPicture(path, [frame](QSize original) { return fitRect(original, frame).size(); }, nullptr,
                               error);
}

} // namespace KeyFrame
