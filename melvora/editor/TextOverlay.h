#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// Text burned into a picture: one or more lines centred in a text rectangle,
// in one of twelve three-dimensional styles, optionally turned; the text
// dialog's settings file and its rules.
namespace TextOverlay {

enum Style : int {
    NoEffect = 0,
    InsetLight, InsetExtraLight, InsetHeavy, InsetExtraHeavy,
    RaisedLight, RaisedHeavy, RaisedExtraHeavy, RaisedExtraLight,
    DropShadow, ShadowBlock, ShadowAndBorder,
    StyleCount
};

// The dialog's state as "text.ini" keeps it (section "Text").
struct Settings {
    QString fontName = QStringLiteral("Arial Black");
    int size = 32;                          // points, 6 .. 256
    QColor fontColour = QColor(200, 0, 0);
    QColor hiliteColour = QColor(255, 255, 255);
    QColor shadowColour = QColor(0, 0, 0);
    int effect = DropShadow;                // 0 .. 11
    int rotation = 0;                       // degrees, 0 .. 360
    int shadow = 2;                         // pixels, 0 .. 10

    // Missing or bad values keep the defaults; numbers are clamped.
    static Settings read(const QString &iniFile);
    bool write(const QString &iniFile) const;
};

// What one drawing takes.
struct Job {
    QString text;                // lines joined with CR LF
    QRect rect;                  // the text is centred in it both ways
    QString fontName;
    int size = 32;               // points
    QColor colour, light, shadow;
    int distance = 2;            // shadow distance, x and y alike
    int style = DropShadow;
    int angle = 0;               // tenths of a degree, counter-clockwise
};

// A job from the dialog's settings; style 0 takes the text colour as its light colour.
Job JobFor(const Settings &s, const QString &text, const QRect &rect);

// Draws the job onto picture and answers the part that changed (empty when
// nothing did). An empty text draws nothing.
QRect Draw(QImage &picture, const Job &job);

// The font of a job: the named family when it is installed, else a bold
// sans-serif in its place (the name itself stays what the user chose).
QFont FontFor(const QString &family, int points);
bool FontInstalled(const QString &family);

// The text field's lines joined as they are drawn.
QString JoinLines(const QStringList &lines);
// Several lines cannot be turned.
bool RotationAllowed(int lineCount, int angle);
// The size field: a text that is no number gives 12; numbers are kept in 6 .. 256.
int SizeFromField(const QString &text);
// The rectangle at opening: (-W/2, -H/2, 2W, 2H), so the text sits in the middle.
QRect InitialRect(const QSize &picture);
// The text follows the pointer: left := x - W, top := y - H.
QRect MovedRect(const QRect &rect, const QPoint &at, const QSize &picture);

// "  R:" + red + "  G:" + green + "  B:" + blue.
QString PanelText(const QColor &colour);
QColor Inverse(const QColor &colour);

// The style list's texts and its prompt.
QStringList StyleNames(int languageNumber);
QString StylePrompt(int languageNumber);
// Styles with a shadow distance to set (the last three).
bool StyleHasDistance(int style);

} // namespace TextOverlay
