/*
 * Shows the editor's pictures with tick boxes and turns the ticked ones into a photo order. The
 * constructor fills the list from input.list and wires the buttons. Ordering copies the chosen
 * working files into an order folder, writes a list of the copies and starts the order program,
 * then closes the window. If no copies result, the window stays open for another try.
 */
#include "fFotosEntwickeln.h"

#include "PhotoOrder.h"
#include "fSelectPrintMode.h"
#include "util/UserDialogs.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFotosEntwickelnForm::TFotosEntwickelnForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent)
    : StudioDialog(input, dialogs, parent)
{
    setObjectName(QStringLiteral("FotosEntwickelnForm"));
    setWindowFlag(Qt::Tool);
    resize(899, 559);

    HeadlineLabel =
        headline(QStringLiteral("Entwicklung von Fotoabzügen, Fotogeschenken, Poster, Tassen. Fototextielen etc."));
    // The heading is longer than the window is wide: it wraps instead of
    // widening the window past its design.
    HeadlineLabel->setWordWrap(true);
    // headline() has just made the long heading the window caption as well; this puts the editor's
    // caption back.
    setWindowTitle(input.windowCaption);
    InstructionLabel = new QLabel(QStringLiteral("Wählen Sie die Fotos zum Entwicken aus"), this);
    InstructionLabel->setObjectName(QStringLiteral("InstructionLabel"));

    GalleryNextGrid = pictureGrid(4, ColThumbPath);
    GalleryNextGrid->setFixedWidth(361);
    GalleryNextGrid->horizontalHeader()->setVisible(false);
    // Lines without a name are left out, since the name is what the order later copies by.
    // addPictureRow fills the first three columns and returns the row, which then gets its name in
    // ColName. No picture starts ticked.
    for (const QString &line : input.list) {
        const auto [thumb, name] = splitLine(line);
        if (!name.isEmpty())
            GalleryNextGrid->setItem(addPictureRow(*GalleryNextGrid, thumb, false), ColName, new QTableWidgetItem(name));
    }

    DesignImage = new QLabel(this);
    DesignImage->setObjectName(QStringLiteral("DesignImage"));
    // The same size as the pixmap designImage() draws, so it is shown unscaled and uncropped.
    DesignImage->setFixedSize(492, 481);
    DesignImage->setPixmap(designImage());

    AlleMarkierenBtn = button(QStringLiteral("AlleMarkierenBtn"), QStringLiteral("Alle markieren"));
    AlleUnmarkierenBtn = button(QStringLiteral("AlleUnmarkierenBtn"), QStringLiteral("Alle unmarkieren"));
    EntwickelnBtn = button(QStringLiteral("EntwickelnBtn"), QStringLiteral("Fotos entwicken"));
    SchliessenBtn = button(QStringLiteral("SchliessenBtn"), QStringLiteral("Schließen"));
    connect(AlleMarkierenBtn, &QPushButton::clicked, this, [this] { setAllTicks(*GalleryNextGrid, ColTick, true); });
    connect(AlleUnmarkierenBtn, &QPushButton::clicked, this,
            [this] { setAllTicks(*GalleryNextGrid, ColTick, false); });
    connect(EntwickelnBtn, &QPushButton::clicked, this, &TFotosEntwickelnForm::EntwickelnBtnClick);
    connect(SchliessenBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *g = new QGridLayout(this);
    g->addWidget(HeadlineLabel, 0, 0, 1, 2);
    g->addWidget(InstructionLabel, 1, 0, 1, 2);
    auto *marks = new QHBoxLayout;
    marks->addWidget(AlleMarkierenBtn);
    marks->addWidget(AlleUnmarkierenBtn);
    marks->addStretch(1);
    g->addLayout(marks, 2, 0);
    g->addWidget(GalleryNextGrid, 3, 0);
    // Spans rows 2 to 4, so the picture stands beside the mark buttons, the list and the lower
    // buttons without stretching any one of these rows.
    g->addWidget(DesignImage, 2, 1, 3, 1, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(EntwickelnBtn);
    buttons->addWidget(SchliessenBtn);
    buttons->addStretch(1);
    g->addLayout(buttons, 4, 0);
}

// Each click draws a new random number for its order folder, so another try does not reuse the
// folder variable of the last one.
void TFotosEntwickelnForm::EntwickelnBtnClick()
{
    orderFolder = PhotoOrder::OrderFolder(m_input.tempFolder, PhotoOrder::RandomNumber());
    QStringList names;
    // Collects the names in list order. Both cells are read without a null check, which holds
    // because the constructor gives every row a tick and a name.
    for (int r = 0; r < GalleryNextGrid->rowCount(); ++r)
        if (GalleryNextGrid->item(r, ColTick)->checkState() == Qt::Checked)
            names << GalleryNextGrid->item(r, ColName)->text();
    const QStringList copies = PhotoOrder::CopyPictures(names, m_input.workFolder, orderFolder);
    // Written from the copies that CopyPictures returned, not from the ticked names, so the list
    // follows what was copied.
    PhotoOrder::WriteOrderList(orderListFile(), copies);
    // The test is on the copies too, so the message depends on the result of the copying and not
    // on the ticks alone. Returning without accept() keeps the window and its ticks.
    if (copies.isEmpty()) {
        m_dialogs.message(QStringLiteral("Bitte markieren Sie zuerst Bilder zum entwickeln mit der Maus!"),
                          QString());
        return;
    }
    PhotoOrder::Start(orderProgram(), orderListFile(), m_input.windowCaption, m_dialogs);
    accept();
}

// Paints the sample picture in code from the images of the mode selection. The order matters: the
// mug comes last and covers the poster where the two overlap, from x = 175 to 190.
QPixmap TFotosEntwickelnForm::designImage()
{
    QPixmap pm(492, 481);
    pm.fill(QColor(246, 242, 232));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(20, 30, TSelectPrintModeForm::choiceImage(TSelectPrintModeForm::Pictures));
    // The target box is 300 x 422, as 300 * 200 / 142 is cut to a whole number. From (175, 20) it
    // reaches at most 475 and 442, inside the 492 x 481 pixmap.
    p.drawPixmap(175, 20, TSelectPrintModeForm::choiceImage(TSelectPrintModeForm::Poster).scaled(
                              300, 300 * 200 / 142, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // A mug with a photograph on it.
    const QRectF mug(40, 280, 150, 150);
    p.setPen(QPen(QColor(90, 90, 100), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(mug, 12, 12);
    p.setBrush(Qt::NoBrush);
    // The handle begins 12 pixels inside the mug's right edge, at x = 178, so that it joins the
    // body. It is drawn without a brush, otherwise its filling would hide what lies behind it.
    p.drawEllipse(QRectF(mug.right() - 12, mug.top() + 30, 50, 70));
    // Draws a 122 x 110 cut-out of the poster image into 110 x 100 on the mug; the two proportions
    // are nearly equal, so the picture is hardly distorted.
    p.drawPixmap(QRectF(mug.left() + 20, mug.top() + 25, 110, 100).toRect(),
                 TSelectPrintModeForm::choiceImage(TSelectPrintModeForm::Poster), QRect(10, 45, 122, 110));
    return pm;
}
