/*
 * Lets the user choose the size of a poster made of page-sized tiles and writes those tiles to
 * files. The constructor scales the picture once for the preview; each change of the slider then
 * has Poster::Compute work out a new grid, which sliderMoved() keeps in m_grid and draws over a
 * copy of that scaled picture. DruckenBtnClick() hands the full-size picture and the same m_grid
 * to Poster::WriteTiles, so the files follow the grid last shown. showEvent() decides whether the
 * picture is large enough to work with at all. On success the file names stay in tileFiles and the
 * dialog closes as accepted.
 */
#include "fStarschnitt.h"

#include "util/UserDialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TStarschnittForm::TStarschnittForm(const QImage &picture, const PrintStudioInput &input, UserDialogs &dialogs,
                                   QWidget *parent)
    : StudioDialog(input, dialogs, parent), m_picture(picture)
{
    setObjectName(QStringLiteral("StarschnittForm"));
    resize(848, 605);

    HeadlineLabel = headline(tr5("Starschnitt / Poster drucken", "Print Postre", "Imprimir póster",
                                 "Stampa poster", "Imprimer un poster"));
    setWindowTitle(input.windowCaption);

    PreviewImage = new QLabel(this);
    PreviewImage->setObjectName(QStringLiteral("PreviewImage"));
    PreviewImage->setFixedSize(Poster::kPreviewWidth, Poster::kPreviewHeight);
    PreviewImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    SizeGroup = new QGroupBox(tr5("Größe", "Size", "Tamaño", "Dimensione", "Taille"), this);
    SizeGroup->setObjectName(QStringLiteral("SizeGroup"));
    SizeBar = new QSlider(Qt::Vertical, SizeGroup);
    SizeBar->setObjectName(QStringLiteral("SizeBar"));
    // The arrow keys, the page keys and the tick marks share one step, but dragging with the mouse
    // can stop between ticks, so sliderMoved() has to cope with any value in the range.
    SizeBar->setRange(Poster::kSliderMin, Poster::kSliderMax);
    SizeBar->setSingleStep(Poster::kSliderStep);
    SizeBar->setPageStep(Poster::kSliderStep);
    SizeBar->setTickInterval(Poster::kSliderStep);
    SizeBar->setTickPosition(QSlider::TicksRight);
    // Set before valueChanged is connected further down, so this start value does not trigger a
    // recalculation while the panels are still missing.
    SizeBar->setValue(Poster::kSliderStart);
    auto panel = [this](const char *name) {
        auto *l = new QLabel(SizeGroup);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(90);
        return l;
    };
    WidthPanel = panel("WidthPanel");
    HeightPanel = panel("HeightPanel");
    PagesPanel = panel("PagesPanel");
    auto *g = new QGridLayout(SizeGroup);
    // The slider spans the six rows that the three caption and value pairs take up beside it.
    g->addWidget(SizeBar, 0, 0, 6, 1);
    g->addWidget(new QLabel(tr5("Breite in cm", "Width (cm)", "Ancho en cm", "Larghezza in cm", "Largeur en cm")),
                 0, 1);
    g->addWidget(WidthPanel, 1, 1);
    g->addWidget(new QLabel(tr5("Höhe in cm", "Height (cm)", "Alto en cm", "Altezza in cm", "Hauteur en cm")), 2, 1);
    g->addWidget(HeightPanel, 3, 1);
    g->addWidget(new QLabel(tr5("Anzahl Seiten", "Number of Pages", "Número de páginas", "Numero di pagine",
                                "Nombre de pages")),
                 4, 1);
    g->addWidget(PagesPanel, 5, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setVisible(false);
    DruckenBtn = button(QStringLiteral("DruckenBtn"), tr5("Drucken", "Print", "Imprimir", "Stampa", "Imprimer"));
    DruckenBtn->setDefault(true);
    DruckenBtn->setAutoDefault(true);
    AbbrechenBtn = button(QStringLiteral("AbbrechenBtn"),
                          tr5("Abbrechen", "Cancel", "Cancelar", "Annulla", "Annuler"));
    connect(DruckenBtn, &QPushButton::clicked, this, &TStarschnittForm::DruckenBtnClick);
    connect(AbbrechenBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(SizeBar, &QSlider::valueChanged, this, &TStarschnittForm::sliderMoved);

    auto *h = new QHBoxLayout;
    h->addWidget(PreviewImage, 0, Qt::AlignTop);
    h->addWidget(SizeGroup);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar, 1);
    buttons->addStretch(1);
    buttons->addWidget(DruckenBtn);
    buttons->addWidget(AbbrechenBtn);
    auto *v = new QVBoxLayout(this);
    v->addWidget(HeadlineLabel);
    v->addLayout(h, 1);
    v->addLayout(buttons);

    if (!m_picture.isNull()) {
        // The smaller of the two ratios makes the whole picture fit the preview box; the larger
        // one would push one side over the edge.
        const double s = std::min(double(Poster::kPreviewWidth) / m_picture.width(),
                                  double(Poster::kPreviewHeight) / m_picture.height());
        // Both sides come from the same factor, so the aspect ratio needs no further care from Qt.
        // The lower bound of 1 matters for extreme strips: a height of 2 at a factor of 0.1 rounds
        // to 0, which would give an empty image.
        m_fitted = m_picture.scaled(std::max(1, int(std::lround(m_picture.width() * s))),
                                    std::max(1, int(std::lround(m_picture.height() * s))), Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
    }
    // Fills the panels and the preview for the start value, and must come after m_fitted is made
    // because the drawing starts from it.
    sliderMoved();
}

void TStarschnittForm::sliderMoved()
{
    // Without a picture there are no dimensions to compute from, and m_grid keeps its default
    // state.
    if (m_picture.isNull())
        return;
    m_grid = Poster::Compute(m_picture.width(), m_picture.height(), SizeBar->value());
    WidthPanel->setText(QString::number(m_grid.widthCm));
    HeightPanel->setText(QString::number(m_grid.heightCm));
    PagesPanel->setText(QString::number(m_grid.pages()));
    // The picture again, the grid drawn over the display only.
    QPixmap shown = QPixmap::fromImage(m_fitted);
    // Paints on a pixmap made afresh from m_fitted, so the lines of the previous slider position
    // vanish and m_picture never receives any.
    QPainter p(&shown);
    p.setPen(QPen(Qt::yellow, 3));
    // Lines mark the right edge of each column, hence the start at 1. Each position is rounded
    // from the full product so that errors do not add up: a cell width of 33.4 gives 33, 67 and
    // 100, where adding a rounded 33 would end at 99.
    for (int i = 1; i <= m_grid.columns; ++i) {
        const int x = int(std::nearbyint(i * m_grid.cellWidth));
        p.drawLine(x, 0, x, shown.height());
    }
    for (int j = 1; j <= m_grid.rows; ++j) {
        const int y = int(std::nearbyint(j * m_grid.cellHeight));
        p.drawLine(0, y, shown.width(), y);
    }
    p.end();
    PreviewImage->setPixmap(shown);
}

void TStarschnittForm::showEvent(QShowEvent *event)
{
    StudioDialog::showEvent(event);
    // A missing picture is treated like one that is too small: printing is disabled, and the size
    // group and preview are hidden.
    const bool ok = !m_picture.isNull() && Poster::LargeEnough(m_picture.width(), m_picture.height());
    DruckenBtn->setEnabled(ok);
    SizeGroup->setVisible(ok);
    PreviewImage->setVisible(ok);
    // The zero timer delays the message until control is back in the event loop, so it does not
    // interrupt the show event. With this dialog as its context, the call is dropped if the dialog
    // is destroyed first.
    if (!ok)
        QTimer::singleShot(0, this, [this] {
            m_dialogs.message(tr5("Das Bild ist  zu klein! Bitte wählen Sie ein Bild, welches mindestens 640 x 480 "
                                  "Pixel groß ist",
                                  "The picture is too small! Please choose a picture with a minimum size of 640 x "
                                  "480 px!",
                                  "¡La imagen es demasiado pequeña! Elija una imagen de al menos 640 x 480 píxeles",
                                  "L'immagine è troppo piccola! Scegliere un'immagine di almeno 640 x 480 pixel",
                                  "L'image est trop petite ! Choisissez une image d'au moins 640 x 480 pixels"),
                              windowTitle(), UserDialogs::Icon::Information);
        });
}

void TStarschnittForm::DruckenBtnClick()
{
    // This method is public and can be called without a click, so the check from showEvent() is
    // enforced here again.
    if (!DruckenBtn->isEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar->setVisible(true);
    ProgressBar->setValue(0);
    QString error;
    // The tiles are written inside this call with no return to the event loop, which is why the
    // callback repaints the bar itself.
    tileFiles = Poster::WriteTiles(m_picture, m_grid, tileFolder(), &error, [this](int percent) {
        ProgressBar->setValue(percent);
        ProgressBar->repaint();
    });
    // Undoes the override from above before a message can open, otherwise the wait cursor would
    // stay over it.
    QApplication::restoreOverrideCursor();
    // An empty list counts as failure. The dialog stays open, so the user can change the size and
    // try again.
    if (tileFiles.isEmpty()) {
        ProgressBar->setVisible(false);
        m_dialogs.message(error, windowTitle(), UserDialogs::Icon::Error);
        return;
    }
    accept();
}
