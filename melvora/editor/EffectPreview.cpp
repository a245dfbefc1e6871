/*
 * Builds the widget parts that effect dialogs are put together from, and the reduced picture they
 * preview on. The helpers append to a layout the caller passes in and hand back raw pointers; Qt's
 * parent ownership frees the widgets once that layout sits on a dialog.
 */
#include "EffectPreview.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QImage ReducedCopy(const QImage &picture, QSize box, double *scale)
{
    if (picture.isNull())
        return {};
    // boundedTo undoes any enlargement: 4000 x 3000 in a 360 x 270 box gives 360 x 270 and scale
    // 0.09, while 200 x 100 grows to 360 x 180, is cut back to 200 x 100 and gives scale 1.
    const QSize fitted = picture.size().scaled(box, Qt::KeepAspectRatio).boundedTo(picture.size());
    if (scale)
        *scale = double(fitted.width()) / picture.width();
    return fitted == picture.size() ? picture
                                    : picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void AddPreviewPair(QVBoxLayout *layout, const QString &originalCaption, const QString &previewCaption,
                    QLabel *&original, QLabel *&preview)
{
    auto *pictures = new QHBoxLayout;
    auto picture = [&](const QString &caption, QLabel *&label) {
        auto *box = new QVBoxLayout;
        box->addWidget(new QLabel(caption));
        label = new QLabel;
        label->setFixedSize(kEffectPreviewBox);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        box->addWidget(label);
        pictures->addLayout(box);
    };
    picture(originalCaption, original);
    picture(previewCaption, preview);
    layout->addLayout(pictures);
}

QPushButton *AddOkCancel(QDialog *dialog, QVBoxLayout *layout, const QString &cancelCaption,
                         const std::function<bool()> &apply)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(cancelCaption);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // apply is copied into the lambda because the caller's function object may be gone by the time
    // of the click; false from it keeps the dialog open.
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, apply] {
        if (apply())
            dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

QLabel *AddHeaderPicture(QVBoxLayout *layout)
{
    auto *header = new QLabel;
    header->setObjectName(QStringLiteral("HeaderImage"));
    header->setAlignment(Qt::AlignCenter);
    header->setVisible(false);
    layout->addWidget(header);
    return header;
}

void ShowHeaderPicture(QLabel *header, const QPixmap &picture)
{
    header->setPixmap(picture);
    // A hidden label takes no room in the layout, so a null picture leaves no gap.
    header->setVisible(!picture.isNull());
}
