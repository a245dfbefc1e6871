#pragma once

#include "TextOverlay.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class TBildModulForm;
class TTextForm;
class UserDialogs;

// The picture fitted into the dialog; the text follows the pointer while
// the left button is held, or the pointer picks a colour.
class TextPictureView : public QWidget
{
    Q_OBJECT

public:
    explicit TextPictureView(TTextForm &form);
    QSize sizeHint() const override { return {640, 480}; }
    // Where the fitted picture lies in the widget.
    QRectF pictureArea() const;
    // A widget position in picture pixels.
    QPoint toPicture(QPointF at) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    TTextForm &m_form;
};

// "Text": lines of text burned into the picture in a font, size, colour,
// 3-D style, shadow distance and angle; the user drags the text into place.
// Made once per editor; every opening reads "text.ini", every closing
// writes it.
class TTextForm : public QDialog
{
    Q_OBJECT

public:
    TTextForm(QWidget *parent, int languageNumber, const QString &settingsFile, UserDialogs &dialogs);

    // Shows picture with the settings of "text.ini" and the text in the middle.
    void prepare(const QImage &picture);
    // The picture with the text drawn in, as shown.
    const QImage &textPicture() const { return m_shown; }
    const QImage &picture() const { return m_picture; }
    const TextOverlay::Settings &settings() const { return m_settings; }
    QRect textRect() const { return m_rect; }
    QString text() const;

    // Draws the text again onto a fresh copy of the picture; false when
    // several lines were to be turned (then the angle goes back to 0).
    bool redraw();
    // The text's centre to a picture position.
    void moveTextTo(QPoint at);
    bool picking() const { return m_picking; }
    void startPicking();
    // The colour under the pointer becomes the text colour; a click ends picking.
    void pickAt(QPoint at, bool click);

    QPlainTextEdit *TextMemo = nullptr;
    QComboBox *FontBox = nullptr;
    QSlider *SizeBar = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QSlider *RotationBar = nullptr;
    QLineEdit *RotationEdit = nullptr;
    QLabel *ShadowLabel = nullptr;
    QSlider *ShadowBar = nullptr;
    QLineEdit *ShadowEdit = nullptr;
    QComboBox *EffectBox = nullptr;
    QPushButton *FontColourBtn = nullptr;
    QPushButton *LightColourBtn = nullptr;
    QPushButton *ShadowColourBtn = nullptr;
    QLabel *ColourPanel = nullptr;
    QPushButton *PickBtn = nullptr;
    QLabel *PickHint = nullptr;
    TextPictureView *View = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

public slots:
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString t(int id) const;
    void showSettings();
    void showColour();
    void setShadowVisible(bool on);
    std::optional<QColor> askColour(const QColor &current);

    int m_language = 1;
    QString m_settingsFile;
    UserDialogs &m_dialogs;
    TextOverlay::Settings m_settings;
    QImage m_picture, m_shown;
    QRect m_drawnArea;   // where m_shown differs from m_picture
    QRect m_rect;
    bool m_filling = false;
    bool m_picking = false;
    bool m_blinkDark = false;
    QTimer m_blink;
};

// "Text hinzufügen": the text dialog on the editor's picture; OK takes the
// result as one undoable edit. run shows the dialog (tests script it).
bool addTextToPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run = {});
TTextForm &textForm(TBildModulForm &editor);
