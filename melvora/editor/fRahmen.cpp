/*
 * Combines a picture with a chosen frame image, with zoom and offsets to place the picture, and
 * writes the result over the picture's file. The constructor loads the picture and hides the
 * controls that need a frame; chooseFrame loads the frame and reveals them. Slider moves, a new
 * frame and a turn all go through render, which brings ranges, labels, m_result and the preview
 * into step. writeResult saves what the last render left in m_result.
 */
#include "fRahmen.h"

#include "EffectPreview.h"
#include "FrameRender.h"
#include "PictureFiles.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

enum Text : int {
    kFrame = 23001,
    kChooseFrame = 23002,
    kTurnFrame = 23003,
    kZoom = 23004,
    kFromTop = 23005,
    kFromSide = 23006,
    kPixel = 23007,
    kOpen = 23008,
    kOriginal = 22126,
    kPreview = 22127,
    kCancel = 22018,
};

constexpr int kShownHeight = 250;

QPixmap shown(const QImage &img)
{
    if (img.isNull())
        return {};
    // Keeps the proportions at a fixed height: 800 x 600 gives 250 * 800 / 600 = 333. A very
    // narrow picture would round to 0, so the width is held at 1 or more.
    const int w = int(std::nearbyint(double(kShownHeight) * img.width() / img.height()));
    return QPixmap::fromImage(img.scaled(std::max(1, w), kShownHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

TRahmenForm::TRahmenForm(TBildModulForm &editor, const QString &picturePath)
    : QDialog(&editor)
    , m_editor(editor)
    , m_picturePath(picturePath)
{
    setObjectName(QStringLiteral("RahmenForm"));
    setModal(true);
    setWindowTitle(editor.settings().windowCaption.isEmpty() ? T(kFrame) : editor.settings().windowCaption);
    auto *v = new QVBoxLayout(this);
    ShowHeaderPicture(AddHeaderPicture(v), editor.dialogHeader());
    AddPreviewPair(v, T(kOriginal), T(kPreview), OriginalImage, PreviewImage);

    auto *row = new QHBoxLayout;
    ChooseBtn = new QPushButton(T(kChooseFrame));
    ChooseBtn->setObjectName(QStringLiteral("RahmenAuswaehlenBtn"));
    TurnBtn = new QPushButton(T(kTurnFrame));
    TurnBtn->setObjectName(QStringLiteral("RahmenDrehenBtn"));
    row->addWidget(ChooseBtn);
    row->addWidget(TurnBtn);
    v->addLayout(row);

    PositionGroup = new QWidget;
    auto *g = new QGridLayout(PositionGroup);
    auto bar = [&](int r, QSlider *&slider, QLabel *&label) {
        label = new QLabel;
        slider = new QSlider(Qt::Horizontal);
        g->addWidget(label, r, 0);
        g->addWidget(slider, r, 1);
        connect(slider, &QSlider::valueChanged, this, [this] { render(false); });
    };
    bar(0, ZoomBar, ZoomLabel);
    bar(1, TopBar, TopLabel);
    bar(2, LeftBar, LeftLabel);
    // This already emits valueChanged, as the bar's 0 is lifted to 100, but render returns early
    // while there is no frame.
    ZoomBar->setRange(100, FrameRender::kZoomMaximum);
    v->addWidget(PositionGroup);

    OkBtn = AddOkCancel(this, v, T(kCancel), [this] { return writeResult(); });

    // Until a frame is chosen only the choice is offered.
    for (QWidget *w : {static_cast<QWidget *>(OriginalImage), static_cast<QWidget *>(PreviewImage),
                       static_cast<QWidget *>(OkBtn), static_cast<QWidget *>(TurnBtn), PositionGroup})
        w->setVisible(false);

    connect(ChooseBtn, &QPushButton::clicked, this, [this] {
        const QString folder = m_editor.context().folders.programFolder + QStringLiteral("frames/");
        const QString file = m_editor.context().dialogs->openFile(T(kOpen), folder, QStringLiteral("*.bmp (*.bmp)"));
        if (!file.isEmpty())
            chooseFrame(file);
    });
    connect(TurnBtn, &QPushButton::clicked, this, &TRahmenForm::turnFrame);
    // A failed load isn't reported here; chooseFrame tests m_picture and shows the message.
    m_picture = PictureFiles::load(m_picturePath);
}

QString TRahmenForm::T(int number) const
{
    return m_editor.context().Translate(number);
}

bool TRahmenForm::chooseFrame(const QString &path)
{
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    // Loaded into a local first, so a file that can't be read leaves the current frame and result
    // as they were.
    const QImage frame = PictureFiles::load(path, &error);
    if (frame.isNull() || m_picture.isNull()) {
        m_editor.context().dialogs->message(T(22028) + u'\n' + path, windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    m_frame = frame;
    for (QWidget *w : {static_cast<QWidget *>(OriginalImage), static_cast<QWidget *>(PreviewImage),
                       static_cast<QWidget *>(OkBtn), static_cast<QWidget *>(TurnBtn), PositionGroup})
        w->setVisible(true);
    OriginalImage->setPixmap(shown(m_picture));
    {
        // Blocked, as each change would otherwise render the new frame with the old zoom;
        // render(true) below does it in one pass.
        const QSignalBlocker block(TopBar), block2(LeftBar);
        TopBar->setValue(0);
        LeftBar->setValue(0);
    }
    render(true);
    return true;
}

void TRahmenForm::turnFrame()
{
    if (m_frame.isNull())
        return;
    m_frame = FrameRender::TurnedClockwise(m_frame);
    // The turned frame can call for another minimum zoom and other offset limits. render works the
    // ranges out again, and the sliders clamp their values to them.
    render(false);
}

void TRahmenForm::render(bool centre)
{
    if (m_rendering || m_frame.isNull() || m_picture.isNull())
        return;
    // Changing ranges and values below emits valueChanged, which calls render again; the flag
    // makes those nested calls return at once.
    m_rendering = true;
    const int minimum = FrameRender::ZoomMinimum(m_picture.size(), m_frame.size());
    // When the minimum exceeds kZoomMaximum, the upper end rises with it and the bar has a single
    // value left.
    ZoomBar->setRange(minimum, std::max(minimum, FrameRender::kZoomMaximum));
    // A new frame starts in the middle of the range: 120 to 400 would give 260.
    if (centre)
        ZoomBar->setValue(ZoomBar->minimum() + (ZoomBar->maximum() - ZoomBar->minimum()) / 2);
    const int zoom = ZoomBar->value();
    const QImage scaled = FrameRender::Scaled(m_picture, zoom);
    // The offsets cover the part by which the scaled picture exceeds the frame: 900 against 600
    // high gives 0 to 300. setRange clamps the old value, so the labels and Paint must read the
    // bars afterwards.
    TopBar->setRange(0, std::max(0, scaled.height() - m_frame.height()));
    LeftBar->setRange(0, std::max(0, scaled.width() - m_frame.width()));
    ZoomLabel->setText(T(kZoom) + QStringLiteral(": ") + QString::number(zoom));
    TopLabel->setText(T(kFromTop) + QStringLiteral(": ") + QString::number(TopBar->value()) + u' ' + T(kPixel));
    LeftLabel->setText(T(kFromSide) + QStringLiteral(": ") + QString::number(LeftBar->value()) + u' ' + T(kPixel));
    m_result = FrameRender::Paint(scaled, m_frame, LeftBar->value(), TopBar->value());
    PreviewImage->setPixmap(shown(m_result));
    m_rendering = false;
}

bool TRahmenForm::writeResult()
{
    // m_result stays null until a frame has been rendered, so there is nothing to write before
    // that and the file is left alone.
    if (m_result.isNull())
        return false;
    return PictureFiles::saveScratch(m_result, m_picturePath, PictureFiles::Format::Bmp);
}
