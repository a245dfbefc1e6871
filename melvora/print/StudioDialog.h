#pragma once

#include "StudioPictureGrid.h"
#include "PrintStudioInput.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class UserDialogs;

// The common ground of the print-studio windows: the editor's gradient
// behind the controls (plain without colouredLayout), the picture list
// helpers and the way modal sub-dialogs are shown (tests replace it).
class StudioDialog : public QDialog
{
    Q_OBJECT

public:
    StudioDialog(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent = nullptr);

    const PrintStudioInput &input() const { return m_input; }
    UserDialogs &dialogs() { return m_dialogs; }
    QString tr5(const char *de, const char *en, const char *es, const char *it, const char *fr) const
    { return Tr5(m_input.languageNumber, de, en, es, it, fr); }

    // Shows a modal dialog (the print preview, the printer dialog); the
    // default runs its exec().
    std::function<int(QDialog &)> execDialog;
    int runDialog(QDialog &d);

    // A list thumbnail (a JPEG in the editor's thumbnail folder), 75 x 75.
    static QIcon thumbnailIcon(const QString &path);
    // Splits a list line at "|": thumbnail path and name, both trimmed.
    static std::pair<QString, QString> splitLine(const QString &line);
    // Moves a row one up (the first to the end) or down (the last to the
    // start) and selects it; false without a selected row.
    static bool moveSelectedRow(QTableWidget &grid, bool up);
    static void setAllTicks(QTableWidget &grid, int column, bool ticked);

    // A colour sample showing "  R:" r "  G:" g "  B:" b in the
    // complementary colour.
    static void showSwatch(QLabel *swatch, const QColor &c);

    // The window's rectangle kept inside the screen's work area: smaller
    // when it is larger (never below minimum), then moved inside.
    static QRect fitIntoScreen(const QRect &window, const QRect &available, const QSize &minimum);
    // Applies fitIntoScreen with the screen the window is on.
    static void keepOnScreen(QWidget &window);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Windows designed for larger screens shrink to the screen (1024 x 768).
    void showEvent(QShowEvent *event) override;
    // A button with an object name, for the window's own code and tests.
    QPushButton *button(const QString &name, const QString &text);
    // The window's heading (also its caption).
    QLabel *headline(const QString &text);
    // The picture list: thumbnails 75 x 75, rows selected whole, the
    // thumbnail-path column hidden.
    StudioPictureGrid *pictureGrid(int columns, int thumbPathColumn);
    // A row of thumbnail, tick and thumbnail path (columns 0, 1, 2).
    static int addPictureRow(QTableWidget &grid, const QString &thumb, bool ticked);
    // A colour button (name + "Btn") with its swatch (name + "Swatch"); the
    // button asks for a colour and keeps it in *colour.
    void colourChooser(QPushButton *&button, QLabel *&swatch, const char *name, const QString &text, QColor *colour);

    PrintStudioInput m_input;
    UserDialogs &m_dialogs;
};
