#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QPixmap;
class QPushButton;
class QVBoxLayout;

// Parts the two effect dialogs share.

// The size of the preview pictures.
inline constexpr QSize kEffectPreviewBox(360, 270);

// The reduced copy the dialogs preview on: the picture fitted into box,
// never larger than the picture itself; scale is its size against the full
// picture.
QImage ReducedCopy(const QImage &picture, QSize box, double *scale = nullptr);

// The editor's header picture at the top of a dialog; hidden while it has
// no picture.
QLabel *AddHeaderPicture(QVBoxLayout *layout);
void ShowHeaderPicture(QLabel *header, const QPixmap &picture);

// "Original" and "Vorschau" side by side.
void AddPreviewPair(QVBoxLayout *layout, const QString &originalCaption, const QString &previewCaption,
                    QLabel *&original, QLabel *&preview);

// OK (default; runs apply, closes on success) and Cancel.
QPushButton *AddOkCancel(QDialog *dialog, QVBoxLayout *layout, const QString &cancelCaption,
                         const std::function<bool()> &apply);
