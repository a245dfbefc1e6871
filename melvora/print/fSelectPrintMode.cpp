/*
 * Shows a window that offers five print choices as picture buttons with check boxes below, and
 * reports which one was picked. The constructor builds the controls from one table, with pictures
 * that choiceImage paints at run time. A click on a picture or on its box ends in choose, which
 * stores the choice and accepts the dialog. Each show clears the earlier choice first, so after a
 * cancel choice() gives None.
 */
#include "fSelectPrintMode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TSelectPrintModeForm::TSelectPrintModeForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent)
    : StudioDialog(input, dialogs, parent)
{
    setObjectName(QStringLiteral("SelectPrintModeForm"));
    setFixedSize(878, 411);
    HeadlineLabel = headline(QStringLiteral("Druckstudio"));

    // image and box point to the form's own member pointers, so the loop below can create the
    // widgets and still fill the named members that showEvent relies on.
    struct Entry {
        Choice choice;
        QToolButton **image;
        QCheckBox **box;
        const char *imageName, *boxName;
        QString caption;
    };
    // The order here sets the columns, not the enum values: Calendar (4) stands before Email (3).
    const Entry entries[] = {
        {Pictures, &NormalImage, &NormalCheckBox, "NormalImage", "NormalCheckBox",
         tr5("Bilder drucken", "Print pictures", "Imprimir imágenes", "Stampa immagini", "Imprimer des images")},
        {Album, &FotoalbumImage, &FotoalbumCheckBox, "FotoalbumImage", "FotoalbumCheckBox",
         tr5("Fotoalbum drucken", "Print photo album", "Imprimir álbum de fotos", "Stampa album fotografico",
             "Imprimer un album photo")},
        {Poster, &StarschnittImage, &StarschnittCheckBox, "StarschnittImage", "StarschnittCheckBox",
         tr5("Poster / Starschnitt drucken", "Print poster", "Imprimir póster", "Stampa poster",
             "Imprimer un poster")},
        {Calendar, &KalenderImage, &KalenderCheckBox, "KalenderImage", "KalenderCheckBox",
         tr5("Kalender drucken", "Print calendar", "Imprimir calendario", "Stampa calendario",
             "Imprimer un calendrier")},
        {Email, &EmailImage, &EmailCheckBox, "EmailImage", "EmailCheckBox",
         tr5("Bilder per E-Mail versenden", "Send pictures by e-mail", "Enviar imágenes por e-mail",
             "Invia immagini per e-mail", "Envoyer des images par e-mail")},
    };

    // Created without a parent; the addLayout call further down hands it to the window's layout,
    // which then owns it.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(26);
    int column = 0;
    for (const Entry &e : entries) {
        auto *image = new QToolButton(this);
        image->setObjectName(QString::fromLatin1(e.imageName));
        image->setFixedSize(142, 200);
        image->setIcon(QIcon(choiceImage(e.choice)));
        // Same size as the pixmap and the button, so the picture fills the button unscaled.
        image->setIconSize(QSize(142, 200));
        image->setAutoRaise(true);
        image->setToolTip(e.caption);
        auto *box = new QCheckBox(e.caption, this);
        box->setObjectName(QString::fromLatin1(e.boxName));
        // Keeps long captions from widening the window: five columns of 150 and four gaps of 26
        // take 854 of the fixed 878.
        box->setMaximumWidth(150);
        // The handlers run long after the table is gone, so they capture a copy of the value and
        // not the entry.
        const Choice c = e.choice;
        connect(image, &QToolButton::clicked, this, [this, c] { choose(c); });
        connect(box, &QCheckBox::clicked, this, [this, c] { choose(c); });
        *e.image = image;
        *e.box = box;
        grid->addWidget(image, 0, column, Qt::AlignHCenter);
        grid->addWidget(box, 1, column, Qt::AlignHCenter | Qt::AlignTop);
        ++column;
    }

    AbortBitBtn = button(QStringLiteral("AbortBitBtn"),
                         tr5("Abbrechen", "Cancel", "Cancelar", "Annulla", "Annuler"));
    connect(AbortBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *v = new QVBoxLayout(this);
    v->addWidget(HeadlineLabel);
    v->addSpacing(10);
    v->addLayout(grid);
    v->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(AbortBitBtn);
    v->addLayout(bottom);
}

void TSelectPrintModeForm::showEvent(QShowEvent *event)
{
    m_choice = None;
    // A click leaves its box ticked when the window closes, so a reused window would open with the
    // old tick. setChecked does not emit clicked, so clearing here cannot trigger choose.
    for (QCheckBox *b : {NormalCheckBox, FotoalbumCheckBox, StarschnittCheckBox, KalenderCheckBox, EmailCheckBox})
        b->setChecked(false);
    StudioDialog::showEvent(event);
}

void TSelectPrintModeForm::choose(Choice c)
{
    // Stored before accept, so that code reacting to the accepted dialog already reads the new
    // value.
    m_choice = c;
    accept();
}

QPixmap TSelectPrintModeForm::choiceImage(Choice c)
{
    QPixmap pm(142, 200);
    // A new pixmap has undefined content; the transparent fill lets the button show through around
    // the drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor paper(252, 252, 248), edge(110, 110, 120), sky(120, 170, 225), hill(90, 150, 80),
        sun(245, 200, 60);
    // A small landscape photograph in r.
    auto photo = [&](const QRectF &r) {
        p.fillRect(r, sky);
        QPainterPath h;
        h.moveTo(r.left(), r.bottom());
        h.lineTo(r.left(), r.top() + r.height() * 0.65);
        // The control point at 35% of the height pulls the hill up between its ends at 65% and
        // 70%; the curve crests near half height.
        h.quadTo(r.center().x(), r.top() + r.height() * 0.35, r.right(), r.top() + r.height() * 0.7);
        h.lineTo(r.right(), r.bottom());
        p.fillPath(h, hill);
        p.setBrush(sun);
        p.setPen(Qt::NoPen);
        // The sun scales with the photo: for a height of 62 the radius is about 11, with its
        // centre about 18 from the right edge and 16 from the top.
        const double s = r.height() * 0.18;
        p.drawEllipse(QPointF(r.right() - s * 1.6, r.top() + s * 1.4), s, s);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(edge, 1));
        p.drawRect(r);
    };
    // Like photo, this leaves the painter with the edge pen and no brush, so cases that need
    // another pen must set it after these calls.
    auto sheet = [&](const QRectF &r) {
        p.setPen(QPen(edge, 1.5));
        p.setBrush(paper);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    };
    switch (c) {
    case Pictures:
        // A small stack of prints, the top one slightly turned.
        sheet(QRectF(22, 40, 100, 140));
        p.save();
        // Moving the origin first makes the sheet, centred on 0,0, turn about its own middle.
        // Turned by 8 degrees it spans about 9 to 133 across, still inside the 142 wide pixmap.
        p.translate(71, 100);
        p.rotate(-8);
        sheet(QRectF(-52, -72, 104, 144));
        photo(QRectF(-44, -64, 88, 62));
        photo(QRectF(-44, 4, 88, 62));
        p.restore();
        break;
    case Album: {
        // An open book with a photo on each side.
        p.setPen(QPen(edge, 1.5));
        p.setBrush(QColor(130, 60, 50));
        p.drawRoundedRect(QRectF(6, 40, 130, 120), 6, 6);
        sheet(QRectF(12, 46, 58, 108));
        sheet(QRectF(72, 46, 58, 108));
        photo(QRectF(18, 58, 46, 34));
        photo(QRectF(18, 104, 46, 34));
        photo(QRectF(78, 58, 46, 34));
        photo(QRectF(78, 104, 46, 34));
        break;
    }
    case Poster: {
        // One picture cut into a 3 x 2 grid of pages.
        const QRectF r(10, 45, 122, 110);
        photo(r);
        p.setPen(QPen(Qt::white, 3));
        // Cuts at one and two thirds of the width, x about 51 and 91; the line after the loop
        // halves the height at y 100.
        for (int i = 1; i < 3; ++i)
            p.drawLine(QPointF(r.left() + r.width() * i / 3, r.top()), QPointF(r.left() + r.width() * i / 3, r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    }
    case Calendar: {
        // A wall calendar: photo above, a grid of days below.
        sheet(QRectF(20, 20, 102, 160));
        p.setPen(QPen(edge, 2));
        p.drawLine(QPointF(60, 14), QPointF(60, 26));
        p.drawLine(QPointF(82, 14), QPointF(82, 26));
        photo(QRectF(28, 30, 86, 70));
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 7; ++col) {
                // A step of 12.3 fits seven cells under the photo: the last starts at 101.8 and
                // ends at 111.8, just inside the photo's right edge at 114.
                const QRectF cell(28 + col * 12.3, 108 + row * 13, 10, 10);
                // The last column of each row is red, the others grey.
                p.fillRect(cell, col == 6 ? QColor(220, 60, 50) : QColor(170, 170, 180));
            }
        break;
    }
    case Email: {
        // An envelope with a photo sticking out.
        photo(QRectF(34, 40, 74, 56));
        // Drawn after the photo, so from y 80 down it hides the photo's lowest 16 pixels and the
        // picture seems to stick out.
        const QRectF env(14, 80, 114, 80);
        p.setPen(QPen(edge, 1.5));
        p.setBrush(QColor(235, 225, 200));
        p.drawRect(env);
        p.setBrush(Qt::NoBrush);
        p.drawLine(env.topLeft(), env.center());
        p.drawLine(env.topRight(), env.center());
        p.setPen(QPen(QColor(40, 90, 170), 3));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 18, QFont::Bold));
        p.drawText(QRectF(14, 128, 114, 30), Qt::AlignCenter, QStringLiteral("@"));
        break;
    }
    // Gives a fully transparent picture of the usual size.
    case None:
        break;
    }
    return pm;
}
