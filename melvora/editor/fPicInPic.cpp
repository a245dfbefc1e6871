/*
 * Puts further pictures, cliparts, symbols and texts as layers over a base picture and merges them
 * into it on OK. Each way of adding ends in addLayer, which puts the layer into the shared
 * document m_doc and then refreshes the view and the controls. Buttons and bars change the
 * selected layer in m_doc, and selectionChanged carries that layer's values back into the bars.
 * finish settles a pending turn, merges the layers and overwrites the file the base came from,
 * whereas reject drops them unless the user chooses to save.
 */
#include "fPicInPic.h"

#include "LayerView.h"
#include "PicInPicTexts.h"
#include "PictureFiles.h"
#include "fBildModul.h"
#include "fPicInPicDialogs.h"
#include "fSelectSymbol.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace PicInPicTexts;

namespace {

// Side of a gallery cell in pixels. Thumbnails are loaded to fit it and shown 4 pixels smaller,
// and the list is 3 * 80 + 24 = 264 wide, enough for three columns beside a scroll bar.
constexpr int kGalleryRow = 80;

struct ModeTexts {
    Id heading, hint;
};
// Indexed by the mode, which is why setMode clamps to 0 to 4. The last two modes share their
// texts.
const ModeTexts kModeTexts[5] = {
    {HeadingClipart, HintClipart}, {HeadingPicture, HintPicture}, {HeadingSymbol, HintSymbol},
    {HeadingObjects, HintObject},  {HeadingObjects, HintObject},
};

// The clipart's mask: "-mask" before the extension.
QString maskOfClipart(const QString &clipart)
{
    // completeBaseName() cuts off only the last extension, so "a.b.jpg" becomes "a.b-mask.jpg" in
    // the same folder.
    const QFileInfo info(clipart);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("-mask.") + info.suffix();
}

} // namespace

// The editor is kept by reference and asked for texts, folders and dialogs throughout, so it must
// outlive this dialog. The file at picturePath is read here and written again by finish.
TPicInPicForm::TPicInPicForm(TBildModulForm &editor, const QString &picturePath, int mode, bool fixedMode)
    : QDialog(&editor)
    , m_editor(editor)
    , m_picturePath(picturePath)
    , m_fixedMode(fixedMode)
{
    setObjectName(QStringLiteral("PicInPicForm"));
    setModal(true);
    setWindowTitle(editor.settings().windowCaption.isEmpty() ? T(Title) : editor.settings().windowCaption);
    auto *h = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    HeadingLabel = new QLabel;
    HeadingLabel->setObjectName(QStringLiteral("HeadingLabel"));
    QFont bold = HeadingLabel->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    HeadingLabel->setFont(bold);
    HintLabel = new QLabel;
    HintLabel->setObjectName(QStringLiteral("HintLabel"));
    left->addWidget(HeadingLabel);
    left->addWidget(HintLabel);
    // Creates the button straight into the member passed by reference. Auto-default is switched
    // off because a focused auto-default button would take over the Enter key from OK.
    auto button = [this](QPushButton *&b, const char *name, Id text, QBoxLayout *into) {
        b = new QPushButton(T(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        into->addWidget(b);
    };
    button(WeiteresBildBtn, "WeiteresBildBtn", MorePicture, left);
    button(WeiteresBildEffektBtn, "WeiteresBildEffektBtn", MorePictureEffect, left);
    button(ClipartBtn, "ClipartBtn", Clipart, left);
    button(SymboleBtn, "SymboleBtn", PicInPicTexts::Symbols, left);
    button(TextBtn, "TextBtn", Text, left);
    ExpertBox = new QCheckBox(T(Expert));
    ExpertBox->setObjectName(QStringLiteral("ExpertBox"));
    left->addWidget(ExpertBox);
    ClipartGallery = new QListWidget;
    ClipartGallery->setObjectName(QStringLiteral("ClipartGallery"));
    ClipartGallery->setViewMode(QListView::IconMode);
    ClipartGallery->setIconSize(QSize(kGalleryRow - 4, kGalleryRow - 4));
    ClipartGallery->setGridSize(QSize(kGalleryRow, kGalleryRow));
    ClipartGallery->setMovement(QListView::Static);
    ClipartGallery->setResizeMode(QListView::Adjust);
    ClipartGallery->setDragEnabled(false);
    ClipartGallery->setFixedWidth(3 * kGalleryRow + 24);
    // Mouse events of an item view arrive at its viewport, not at the list itself; eventFilter
    // compares against the same object.
    ClipartGallery->viewport()->installEventFilter(this);
    left->addWidget(ClipartGallery, 1);
    CreditLabel = new QLabel(T(Credit));
    CreditLabel->setObjectName(QStringLiteral("CreditLabel"));
    left->addWidget(CreditLabel);
    left->addStretch(0);
    h->addLayout(left);

    auto *centre = new QVBoxLayout;
    ViewBox = new QScrollArea;
    ViewBox->setObjectName(QStringLiteral("ViewBox"));
    ViewBox->setMinimumSize(640, 480);
    ViewBox->setWidgetResizable(true);
    View = new LayerView(m_doc);
    ViewBox->setWidget(View);
    centre->addWidget(ViewBox, 1);
    auto *zoomRow = new QHBoxLayout;
    ZoomLabel = new QLabel;
    ZoomBar = new QSlider(Qt::Horizontal);
    ZoomBar->setObjectName(QStringLiteral("ZoomBar"));
    ZoomBar->setRange(2, 1000);
    ZoomBar->setValue(100);
    zoomRow->addWidget(ZoomLabel);
    zoomRow->addWidget(ZoomBar, 1);
    button(Zoom100Btn, "Zoom100Btn", Zoom100, zoomRow);
    button(FitBtn, "FitBtn", Fit, zoomRow);
    centre->addLayout(zoomRow);
    h->addLayout(centre, 1);

    auto *right = new QVBoxLayout;
    TransparencyLabel = new QLabel(T(Transparency));
    TransparencyBar = new QSlider(Qt::Horizontal);
    TransparencyBar->setObjectName(QStringLiteral("TransparencyBar"));
    TransparencyBar->setRange(0, 255);
    TransparencyBar->setValue(255);
    RotationLabel = new QLabel(T(Rotation));
    RotationBar = new QSlider(Qt::Horizontal);
    RotationBar->setObjectName(QStringLiteral("RotationBar"));
    RotationBar->setRange(0, 360);
    for (QWidget *w : {static_cast<QWidget *>(TransparencyLabel), static_cast<QWidget *>(TransparencyBar),
                       static_cast<QWidget *>(RotationLabel), static_cast<QWidget *>(RotationBar)})
        right->addWidget(w);
    button(Rotate90Btn, "Rotate90Btn", Turn90, right);
    button(Rotate180Btn, "Rotate180Btn", Turn180, right);
    button(MirrorVertBtn, "MirrorVertBtn", MirrorVertical, right);
    button(MirrorHorzBtn, "MirrorHorzBtn", MirrorHorizontal, right);
    button(ForwardBtn, "ForwardBtn", Forward, right);
    button(BackwardBtn, "BackwardBtn", Backward, right);
    button(RemoveBtn, "RemoveBtn", Remove, right);
    right->addStretch(1);
    button(OkBtn, "OkBtn", Ok, right);
    OkBtn->setDefault(true);
    OkBtn->setAutoDefault(true);
    button(CancelBtn, "CancelBtn", Cancel, right);
    h->addLayout(right);

    connect(ExpertBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // Has to be saved before setMode overwrites m_mode, as it is the way back when the box
            // is cleared.
            m_previousMode = m_mode;
            setMode(Collage);
        } else {
            setMode(m_previousMode);
        }
    });
    connect(WeiteresBildBtn, &QPushButton::clicked, this, &TPicInPicForm::openPictureDialog);
    connect(WeiteresBildEffektBtn, &QPushButton::clicked, this, &TPicInPicForm::openEffectDialog);
    connect(ClipartBtn, &QPushButton::clicked, this, [this] { message(T(ClickClipart)); });
    connect(SymboleBtn, &QPushButton::clicked, this, &TPicInPicForm::openSymbolDialog);
    connect(TextBtn, &QPushButton::clicked, this, &TPicInPicForm::openTextDialog);
    // The label follows each value, but the document is touched only when the value differs from
    // the layer's own, which spares a needless change and repaint.
    connect(TransparencyBar, &QSlider::valueChanged, this, [this](int v) {
        TransparencyLabel->setText(T(Transparency) + QString::number(v));
        if (m_doc.selected() >= 0 && m_doc.layer(m_doc.selected()).masterAlpha != v) {
            m_doc.setMasterAlpha(v);
            View->changed();
        }
    });
    connect(RotationBar, &QSlider::valueChanged, this, [this](int v) {
        RotationLabel->setText(T(Rotation) + QString::number(v));
        if (m_doc.selected() >= 0 && m_doc.layer(m_doc.selected()).rotation != v) {
            // While the bar is dragged the view turns the layer as it draws it.
            if (RotationBar->isSliderDown())
                m_doc.previewRotation(v);
            else
                m_doc.setRotation(v);
            View->changed();
        }
    });
    // Dragging has only previewed the angle; settle() lets the document complete the turn once the
    // handle is released.
    connect(RotationBar, &QSlider::sliderReleased, this, [this] {
        m_doc.settle();
        View->changed();
    });
    // Takes document methods without arguments or result. removeSelected returns a result and does
    // not fit this pointer type, so it is connected separately below.
    auto edit = [this](QPushButton *b, void (LayerCanvas::Document::*op)()) {
        connect(b, &QPushButton::clicked, this, [this, op] {
            (m_doc.*op)();
            layersChanged();
        });
    };
    edit(Rotate90Btn, &LayerCanvas::Document::turnRight);
    edit(Rotate180Btn, &LayerCanvas::Document::turnHalf);
    edit(MirrorVertBtn, &LayerCanvas::Document::mirrorLeftRight);
    edit(MirrorHorzBtn, &LayerCanvas::Document::mirrorTopBottom);
    connect(ForwardBtn, &QPushButton::clicked, this, [this] {
        m_doc.moveUp();
        layersChanged();
    });
    connect(BackwardBtn, &QPushButton::clicked, this, [this] {
        m_doc.moveDown();
        layersChanged();
    });
    connect(RemoveBtn, &QPushButton::clicked, this, [this] {
        m_doc.removeSelected();
        layersChanged();
    });
    connect(ZoomBar, &QSlider::valueChanged, this, [this](int v) {
        ZoomLabel->setText(T(Zoom) + QString::number(v) + u'%');
        View->setScale(v / 100.0);
    });
    connect(Zoom100Btn, &QPushButton::clicked, this, [this] { ZoomBar->setValue(100); });
    connect(FitBtn, &QPushButton::clicked, this, &TPicInPicForm::fit);
    // When the picture cannot be written, finish returns false and the dialog stays open with OK
    // still usable.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (finish())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &TPicInPicForm::reject);
    connect(View, &LayerView::selectionChanged, this, &TPicInPicForm::selectionChanged);
    // The symbol chooser of the text tools.
    chooseSymbol = [this](SymbolSpec &design) {
        // The chooser is run through run(), so a runDialog that has been set replaces it as well.
        // A cancelled choice leaves the caller's design as it was.
        const std::optional<SymbolSpec> chosen = TSelectSymbolForm::choose(
            this, m_editor.settings().languageNumber, *m_editor.context().dialogs,
            [this](QDialog &d) { return run(d) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
        if (chosen)
            design = *chosen;
        return chosen.has_value();
    };

    // Opening: the gallery, the base picture without layers, the fitting
    // scale, the bars hidden, the mode's tools.
    m_mode = std::clamp(mode, 0, 4);
    // Needs m_mode already set, because the gallery reports missing cliparts depending on the
    // mode.
    fillGallery();
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    m_doc.setBase(PictureFiles::load(m_picturePath, &error));
    // Without a base picture the dialog still opens, but addLayer and finish both refuse to work
    // on the empty document.
    if (m_doc.isEmpty())
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(PicInPicForm.Open): ") + m_picturePath);
    OkBtn->setEnabled(!m_doc.isEmpty());
    CancelBtn->setEnabled(!m_doc.isEmpty());
    ZoomLabel->setText(T(Zoom) + QString::number(ZoomBar->value()) + u'%');
    fit();
    m_previousMode = mode;
    setMode(mode);
    selectionChanged();
}

QString TPicInPicForm::T(int id) const
{
    return PicInPicTexts::text(Id(id), m_editor.settings().languageNumber);
}

QString TPicInPicForm::workFile(const QString &name) const
{
    // Joined without a separator, so the root folder must end with one.
    return m_editor.document().folders().root + name;
}

bool TPicInPicForm::run(QDialog &dialog)
{
    // A runDialog that has been set stands in for the modal exec(); both ways true means the
    // dialog was accepted.
    return runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
}

// Changes only which controls and texts show. The document is not touched, so existing layers
// survive a switch of mode, for example through the expert box, which stays visible in a collage
// while it is checked so that the user can go back.
void TPicInPicForm::setMode(int mode)
{
    m_mode = std::clamp(mode, 0, 4);
    HeadingLabel->setText(T(kModeTexts[m_mode].heading));
    HintLabel->setText(T(kModeTexts[m_mode].hint));
    // The text page gets the picture and symbol tools like a collage, but not the gallery.
    const bool all = m_mode == Collage || m_mode == TextPage;
    const bool gallery = m_mode == Cliparts || m_mode == Collage;
    WeiteresBildBtn->setVisible(all || m_mode == Pictures);
    WeiteresBildEffektBtn->setVisible(all || m_mode == Pictures);
    ClipartBtn->setVisible(gallery);
    ClipartGallery->setVisible(gallery);
    CreditLabel->setVisible(gallery);
    SymboleBtn->setVisible(all || m_mode == Symbols);
    // The constructor sets chooseSymbol before its setMode call; in the other order the button
    // would start disabled.
    SymboleBtn->setEnabled(bool(chooseSymbol));
    TextBtn->setVisible(true);
    // A collage opened as such and the text page have all tools already.
    ExpertBox->setVisible(!m_fixedMode && !(m_mode == TextPage) && !(m_mode == Collage && !ExpertBox->isChecked()));
}

void TPicInPicForm::fillGallery()
{
    ClipartGallery->clear();
    const QString folder = m_editor.context().folders.programFolder + QStringLiteral("cliparts/");
    QStringList thumbs;
    QDirIterator it(folder, {QStringLiteral("*-thumb.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        thumbs << it.next();
    // The directory iterator promises no order, so sorting keeps the gallery the same from one
    // opening to the next.
    thumbs.sort();
    for (const QString &thumb : thumbs) {
        QString clipart = thumb;
        // "-thumb.jpg" has 10 characters. Taking the last match leaves a folder of similar name
        // earlier in the path alone: "cat-thumb.jpg" becomes "cat.jpg".
        clipart.replace(clipart.lastIndexOf(QStringLiteral("-thumb.jpg")), 10, QStringLiteral(".jpg"));
        const QImage img = PictureFiles::load(thumb, nullptr, QSize(kGalleryRow, kGalleryRow));
        // An unreadable thumbnail is left out, and the gallery goes on with the next one.
        if (img.isNull())
            continue;
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(img)), QString());
        // The full path travels with the item; cliparts() and the mouse handling in eventFilter
        // read it from this role.
        item->setData(Qt::UserRole, clipart);
        item->setToolTip(QFileInfo(clipart).completeBaseName());
        ClipartGallery->addItem(item);
    }
    // Also reached when thumbnails exist but none could be loaded. The text page has no gallery,
    // so it gives no message.
    if (ClipartGallery->count() == 0 && m_mode != TextPage)
        message(T(MissingFiles) + QDir::toNativeSeparators(folder));
}

// Paths of the full pictures, in gallery order, for those whose thumbnail loaded.
QStringList TPicInPicForm::cliparts() const
{
    QStringList out;
    for (int i = 0; i < ClipartGallery->count(); ++i)
        out << ClipartGallery->item(i)->data(Qt::UserRole).toString();
    return out;
}

void TPicInPicForm::message(const QString &text)
{
    m_editor.context().dialogs->message(text, windowTitle());
}

void TPicInPicForm::fit()
{
    // Before the first layout the viewport can be tiny, so at least 200 x 150 is assumed to keep
    // the scale usable.
    const QSize box = ViewBox->viewport()->size().expandedTo(QSize(200, 150));
    const double scale = View->fitScale(box);
    // The bar holds whole percents while the view gets the exact scale: 0.3347 puts the bar at 33.
    // Unblocked, the bar would send 0.33 to the view as well. The blocked signal is also why the
    // label is set by hand.
    const QSignalBlocker block(ZoomBar);
    ZoomBar->setValue(std::clamp(int(std::lround(scale * 100)), ZoomBar->minimum(), ZoomBar->maximum()));
    ZoomLabel->setText(T(Zoom) + QString::number(ZoomBar->value()) + u'%');
    View->setScale(scale);
}

// ---- adding -----------------------------------------------------------------------------

bool TPicInPicForm::addLayer(const QImage &picture, const QImage &mask)
{
    // The common gate for the ways of adding: a null picture or a missing base adds nothing. The
    // mask is not checked, since plain picture files come with a null one.
    if (picture.isNull() || m_doc.isEmpty())
        return false;
    // A negative index means the document took no layer, so neither the controls nor the balloon
    // are updated.
    if (m_doc.addPicture(picture, mask) < 0)
        return false;
    layersChanged();
    showBalloon();
    return true;
}

bool TPicInPicForm::addPictureFile(const QString &path)
{
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    const QImage picture = PictureFiles::load(path, &error);
    if (picture.isNull()) {
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(PicInPicForm.AddPicture): ") + path);
        message(T(NotLoaded) + QDir::toNativeSeparators(path));
        return false;
    }
    return addLayer(picture, {});
}

bool TPicInPicForm::addClipart(const QString &clipartPath)
{
    const QImage picture = PictureFiles::load(clipartPath);
    const QString maskPath = maskOfClipart(clipartPath);
    // The mask is not tried once the picture has failed, and the message below then names the
    // picture. A clipart needs both files.
    const QImage mask = picture.isNull() ? QImage() : PictureFiles::load(maskPath);
    if (picture.isNull() || mask.isNull()) {
        const QString failed = picture.isNull() ? clipartPath : maskPath;
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(PicInPicForm.AddClipart): ") + failed);
        message(T(NotLoaded) + QDir::toNativeSeparators(failed));
        return false;
    }
    return addLayer(picture, mask);
}

bool TPicInPicForm::addText(const QString &text, const QString &fontName, QColor textColour, QColor shadowColour,
                            int shadow)
{
    const LayerCanvas::TextLayer t = LayerCanvas::RenderText(text, fontName, textColour, shadowColour, shadow);
    // Nothing was rendered, so no layer is added and the symbol files keep their previous content.
    if (t.bitmap.isNull())
        return false;
    // The last text layer stays at hand as the symbol files.
    PictureFiles::saveScratch(t.bitmap, workFile(QStringLiteral("actsymbol.bmp")), PictureFiles::Format::Bmp);
    PictureFiles::saveScratch(t.mask, workFile(QStringLiteral("actsymbol-mask.bmp")), PictureFiles::Format::Bmp);
    return addLayer(t.bitmap, t.mask);
}

bool TPicInPicForm::addSymbol(const QImage &picture, const QImage &mask)
{
    if (picture.isNull())
        return false;
    // The same two files that addText writes, so they hold whichever of the two came last.
    PictureFiles::saveScratch(picture, workFile(QStringLiteral("actsymbol.bmp")), PictureFiles::Format::Bmp);
    PictureFiles::saveScratch(mask, workFile(QStringLiteral("actsymbol-mask.bmp")), PictureFiles::Format::Bmp);
    return addLayer(picture, mask);
}

bool TPicInPicForm::addSymbol(const SymbolSpec &design)
{
    // Renders the design and leaves saving and adding to the overload for finished pictures.
    const SymbolPictures symbol = RenderSymbol(design);
    return addSymbol(symbol.picture, symbol.mask);
}

void TPicInPicForm::openPictureDialog()
{
    const QString file = m_editor.context().dialogs->openFile(
        T(Open), {}, QStringLiteral("*.jpg;*.jpeg;*.bmp (*.jpg *.jpeg *.bmp)"));
    // An empty name means the user cancelled the file dialog.
    if (!file.isEmpty())
        addPictureFile(file);
}

void TPicInPicForm::openEffectDialog()
{
    TPicInPicRGBALoaderForm dialog(m_editor);
    // The effect dialog supplies the mask along with the picture, unlike a plain picture file.
    if (run(dialog))
        addLayer(dialog.picture(), dialog.mask());
}

void TPicInPicForm::openTextDialog()
{
    TPicInPicFontForm dialog(m_editor, workFile(QStringLiteral("text_picinpic.ini")));
    if (run(dialog))
        addText(dialog.text(), dialog.fontName(), dialog.textColour(), dialog.shadowColour(), dialog.shadow());
}

void TPicInPicForm::openSymbolDialog()
{
    if (!chooseSymbol)
        return;
    // Starts from a default design, which the chooser fills in; addSymbol runs only when something
    // was chosen.
    SymbolSpec design;
    if (chooseSymbol(design))
        addSymbol(design);
}

void TPicInPicForm::showBalloon()
{
    m_balloon = T(Balloon);
    const QImage &base = m_doc.base();
    // Points at a quarter of the base picture's width and height, so (200, 150) for 800 x 600,
    // taken through the view's scale to screen coordinates. The text is kept in m_balloon even
    // when the dialog is not visible and no tip appears.
    const QPoint at = View->mapToGlobal(View->toWidget(QPointF(base.width() / 4.0, base.height() / 4.0)).toPoint());
    if (isVisible())
        QToolTip::showText(at, m_balloon, View, {}, 10000);
}

// ---- the selected layer ---------------------------------------------------------------

void TPicInPicForm::layersChanged()
{
    // For changes to the layers themselves: the view is told first, then the controls are matched
    // to the layer now selected.
    View->changed();
    selectionChanged();
}

// Without a selection the bars and their labels disappear, while the layer buttons stay in place
// but disabled. The two order buttons ask the document, as they also depend on the layer's
// position.
void TPicInPicForm::selectionChanged()
{
    const int i = m_doc.selected();
    const bool on = i >= 0;
    for (QWidget *w : {static_cast<QWidget *>(TransparencyLabel), static_cast<QWidget *>(TransparencyBar),
                       static_cast<QWidget *>(RotationLabel), static_cast<QWidget *>(RotationBar)})
        w->setVisible(on);
    for (QPushButton *b : {Rotate90Btn, Rotate180Btn, MirrorVertBtn, MirrorHorzBtn, RemoveBtn})
        b->setEnabled(on);
    ForwardBtn->setEnabled(m_doc.canMoveUp());
    BackwardBtn->setEnabled(m_doc.canMoveDown());
    if (on) {
        // Blocked so that loading a layer's values does not run the handlers for user changes.
        // Those handlers also write the labels, hence the two setText calls below.
        const QSignalBlocker a(TransparencyBar), r(RotationBar);
        TransparencyBar->setValue(m_doc.layer(i).masterAlpha);
        RotationBar->setValue(m_doc.layer(i).rotation);
        TransparencyLabel->setText(T(Transparency) + QString::number(TransparencyBar->value()));
        RotationLabel->setText(T(Rotation) + QString::number(RotationBar->value()));
    }
    View->update();
}

// ---- closing ------------------------------------------------------------------------

bool TPicInPicForm::finish()
{
    if (m_doc.isEmpty())
        return false;
    // Without changes the file stays as it is, and this still counts as success so that OK closes
    // the dialog.
    if (!m_doc.modified)
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A previewed turn must be completed before merge() draws the layers into the base, which is
    // then what gets saved.
    m_doc.settle();
    m_doc.merge();
    const bool ok = PictureFiles::saveScratch(m_doc.base(), m_picturePath, PictureFiles::Format::Bmp);
    // The result is kept in ok first, so the wait cursor is taken back after a failed save too.
    QApplication::restoreOverrideCursor();
    return ok;
}

// Cancel, Escape and the window's close button all end here. The question appears only when the
// document was modified; on yes, a successful finish turns the rejection into an accept.
void TPicInPicForm::reject()
{
    if (m_doc.modified && m_editor.context().dialogs->askYesNo(T(SaveChanges), windowTitle())) {
        if (finish()) {
            accept();
            return;
        }
    }
    // Nothing reaches the editor: the layers are dropped.
    m_doc.modified = false;
    QDialog::reject();
}

void TPicInPicForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        if (m_doc.removeSelected())
            layersChanged();
        // Delete is used up here even when no layer was selected, so it is not passed on to
        // QDialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPicInPicForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The view has its real size only now.
    if (!m_fitted) {
        // Fits only on the first showing, so that showing the dialog again keeps the user's zoom.
        m_fitted = true;
        // A zero timer runs once control is back in the event loop, when the layout has given the
        // viewport its size. The fit in the constructor had to do without that.
        QTimer::singleShot(0, this, &TPicInPicForm::fit);
    }
}

bool TPicInPicForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches. Events pass on to the base class in each case, so the list still
    // handles its own clicks and tooltips.
    if (watched != ClipartGallery->viewport())
        return QDialog::eventFilter(watched, event);
    // A click adds the clipart; so does dragging it, 200 ms after the drag
    // starts.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Stays null for another button or an empty spot, and then neither the move nor the
        // release adds anything.
        m_pressedItem = e->button() == Qt::LeftButton ? ClipartGallery->itemAt(e->position().toPoint()) : nullptr;
        m_pressAt = e->position().toPoint();
        m_dragStarted = false;
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        // Small jitters still count as a click. With a drag distance of 10, moving 6 right and 4
        // down is enough for a drag.
        if (m_pressedItem && !m_dragStarted && (e->buttons() & Qt::LeftButton)
            && (e->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            // Set at once so that further moves start no second timer and the release does not add
            // the clipart again.
            m_dragStarted = true;
            // The path is copied now because the release may clear m_pressedItem before the 200 ms
            // are over. With this as the timer's context, the call is dropped if the dialog is
            // destroyed meanwhile.
            const QString clipart = m_pressedItem->data(Qt::UserRole).toString();
            QTimer::singleShot(200, this, [this, clipart] { addClipart(clipart); });
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A press and release without a drag is the plain click. After a drag the timer does the
        // adding, so the release just resets the state for the next press.
        if (m_pressedItem && !m_dragStarted)
            addClipart(m_pressedItem->data(Qt::UserRole).toString());
        m_pressedItem = nullptr;
        m_dragStarted = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
