/*
 * Lays a picture over a one-colour background through a mask and shows the result at a zoom that
 * can be changed. The picture and the background are files: a colour change rewrites the
 * background file, a mask change names another mask, and both then go through compose, which reads
 * the files anew and keeps the full-size result in memory. Zooming touches only the view of that
 * result. The picture's own file is replaced only when the OK handler runs writeResult.
 */
#include "fMasken.h"

#include "EffectPreview.h"
#include "LayerCanvas.h"
#include "MaskGrid.h"
#include "PicInPicTexts.h"
#include "PictureFiles.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QSize kViewBox(560, 420);

} // namespace

TMasksForm::TMasksForm(TBildModulForm &editor, const QString &picturePath)
    : QDialog(&editor)
    , m_editor(editor)
    , m_picturePath(picturePath)
    , m_backgroundPath(editor.document().folders().root + QStringLiteral("maskk-bkg.bmp"))
{
    setObjectName(QStringLiteral("MasksForm"));
    setModal(true);
    setWindowTitle(editor.settings().windowCaption.isEmpty() ? T(PicInPicTexts::MasksTitle)
                                                             : editor.settings().windowCaption);
    auto *v = new QVBoxLayout(this);
    ShowHeaderPicture(AddHeaderPicture(v), editor.dialogHeader());
    auto *h = new QHBoxLayout;
    Grid = new MaskGrid;
    Grid->setMinimumHeight(kViewBox.height());
    h->addWidget(Grid);
    ViewBox = new QScrollArea;
    ViewBox->setMinimumSize(kViewBox);
    ViewBox->setAlignment(Qt::AlignCenter);
    ImgView = new QLabel;
    ImgView->setObjectName(QStringLiteral("ImgView"));
    ViewBox->setWidget(ImgView);
    h->addWidget(ViewBox, 1);
    v->addLayout(h);

    auto *row = new QHBoxLayout;
    // Takes the member pointer by reference, so the call both creates the button and stores it in
    // the form's field.
    auto button = [&](QPushButton *&b, const char *name, PicInPicTexts::Id text) {
        b = new QPushButton(T(text));
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
    };
    button(BkgColorBtn, "BkgColorBtn", PicInPicTexts::BackgroundColour);
    button(OwnMaskBtn, "OwnMaskBtn", PicInPicTexts::OwnMask);
    button(ZoomInBtn, "ZoomInBtn", PicInPicTexts::ZoomIn);
    button(ZoomOutBtn, "ZoomOutBtn", PicInPicTexts::ZoomOut);
    row->addStretch(1);
    v->addLayout(row);
    OkBtn = AddOkCancel(this, v, T(PicInPicTexts::Cancel), [this] { return writeResult(); });

    connect(Grid, &MaskGrid::chosenChanged, this, [this](int k) { chooseMask(k); });
    connect(BkgColorBtn, &QPushButton::clicked, this, [this] {
        // An empty answer from the colour dialog skips the block and leaves background and result
        // as they are.
        if (const auto c = m_editor.context().dialogs->chooseColor(m_background, windowTitle()))
            setBackground(*c);
    });
    connect(OwnMaskBtn, &QPushButton::clicked, this, [this] {
        const QString file = m_editor.context().dialogs->openFile(T(PicInPicTexts::Open), {},
                                                                  QStringLiteral("*.jpg;*.jpeg (*.jpg *.jpeg)"));
        if (!file.isEmpty())
            useMask(file);
    });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { setViewScale(m_scale * 1.5); });
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { setViewScale(m_scale / 1.5); });

    // Opening: the grid, the first mask, a white background, the fitting scale.
    const QString folder = editor.context().folders.programFolder + QStringLiteral("masks/");
    Grid->fill(MaskGrid::ThumbnailsIn(folder));
    if (Grid->thumbnails().isEmpty())
        editor.context().dialogs->message(T(PicInPicTexts::MissingFiles) + QDir::toNativeSeparators(folder),
                                          windowTitle(), UserDialogs::Icon::Error);
    const QSize size = PictureFiles::storedSize(m_picturePath);
    // The smaller ratio makes both sides fit, and 0.02 less leaves a margin: 2000 x 1500 gives
    // 0.28 - 0.02 = 0.26, shown as 520 x 390. A picture smaller than the box is enlarged.
    if (size.isValid())
        m_scale = std::min(double(kViewBox.width()) / size.width(), double(kViewBox.height()) / size.height()) - 0.02;
    // For very large pictures the subtraction can reach zero or below: a width of 28000 gives 0.02
    // - 0.02 = 0.
    m_scale = std::max(0.02, m_scale);
    if (!Grid->thumbnails().isEmpty())
        m_maskPath = MaskGrid::MaskOf(Grid->thumbnails().front());
    // Must come last: it composes with m_maskPath and draws into ImgView at m_scale, so all three
    // have to be set by now. Without thumbnails the mask path is still empty and the picture is
    // composed with a null mask.
    setBackground(0xFFFFFF);
}

TMasksForm::~TMasksForm()
{
    // The background is only a working file of this dialog; the picture file stays, as it carries
    // the result.
    QFile::remove(m_backgroundPath);
}

QString TMasksForm::T(int id) const
{
    return PicInPicTexts::text(PicInPicTexts::Id(id), m_editor.settings().languageNumber);
}

bool TMasksForm::chooseMask(int index)
{
    // Rejects an index outside the list, such as -1 for no choice, before it is used to look up
    // the thumbnail.
    if (index < 0 || index >= Grid->thumbnails().size())
        return false;
    return useMask(MaskGrid::MaskOf(Grid->thumbnails()[index]));
}

bool TMasksForm::useMask(const QString &path)
{
    return compose(path);
}

bool TMasksForm::setBackground(int colour)
{
    const QSize size = PictureFiles::storedSize(m_picturePath);
    if (!size.isValid())
        return false;
    // The background gets the picture's stored size, so the two layers cover each other pixel for
    // pixel.
    QImage background(size, QImage::Format_RGB32);
    if (background.isNull())
        return false;
    background.fill(QColorOf(colour));
    if (!PictureFiles::saveScratch(background, m_backgroundPath, PictureFiles::Format::Bmp))
        return false;
    // Remembered only once the file is written, so a failed save keeps the former colour as the
    // colour dialog's starting value.
    m_background = colour;
    return compose(m_maskPath);
}

bool TMasksForm::compose(const QString &maskPath)
{
    // Always from the files, so that changes never pile up.
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    const QImage picture = PictureFiles::load(m_picturePath, &error);
    const QImage background = PictureFiles::load(m_backgroundPath);
    QImage mask;
    if (!maskPath.isEmpty())
        mask = PictureFiles::load(maskPath, &error);
    // Names the first file that failed, in the order picture, background, mask. An empty mask path
    // is no failure.
    const QString failed = picture.isNull() ? m_picturePath : background.isNull() ? m_backgroundPath
                           : (!maskPath.isEmpty() && mask.isNull()) ? maskPath : QString();
    if (!failed.isEmpty()) {
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(MasksForm.Compose): ") + failed);
        m_editor.context().dialogs->message(T(PicInPicTexts::NotLoaded) + QDir::toNativeSeparators(failed),
                                            windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    const QImage result = LayerCanvas::ComposeOnBackground(picture, mask, background);
    if (result.isNull())
        return false;
    // Path and result change only after everything succeeded; a mask that can't be loaded leaves
    // the previous one in use and on view.
    m_maskPath = maskPath;
    m_result = result;
    showResult();
    return true;
}

void TMasksForm::setViewScale(double scale)
{
    // At the upper limit zooming in stays at 10, and the next step out gives about 6.67.
    m_scale = std::clamp(scale, 0.01, 10.0);
    showResult();
}

void TMasksForm::showResult()
{
    if (m_result.isNull())
        return;
    // At least one pixel each way: 40 pixels at 0.01 are 0.4, which rounds to 0, and scaling to an
    // empty size would give a null image.
    const QSize size(std::max(1, int(std::lround(m_result.width() * m_scale))),
                     std::max(1, int(std::lround(m_result.height() * m_scale))));
    // Scaled from the full result each time, so repeated zooming doesn't add up losses.
    ImgView->setPixmap(QPixmap::fromImage(m_result.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The scroll area doesn't resize its widget by default, so the label has to take the new size
    // itself for the scroll bars to match.
    ImgView->resize(size);
}

bool TMasksForm::writeResult()
{
    if (m_result.isNull())
        return false;
    // Saves the full-size result, whatever the zoom, over the file compose reads as its source;
    // composing again afterwards would start from the already masked picture.
    return PictureFiles::saveScratch(m_result, m_picturePath, PictureFiles::Format::Bmp);
}
