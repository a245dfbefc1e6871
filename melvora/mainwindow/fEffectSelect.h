#pragma once

#include "PictureSettings.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <functional>

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TransitionPreview;

// The per-picture dialog "Einstellungen für aktuelles Bild": show time,
// transition and caption of one row of the slideshow grid, five buttons that
// turn or mirror the picture, and a preview of the transition that leads
// into the picture from the one before it (from black for the first row).
// Made once with the main window and refilled on every opening.
//
// How the picture list page uses it:
//   1. setTransitionList(list) each time the main window is shown (the same
//      list as the grid's transition column).
//   2. Fill the hooks once: runPictureCommand(name) runs the main window's
//      command of that name ("BtnBildLinks", "BtnBildRechts", "BtNBildDrehen",
//      "BtnHorzSpiegeln", "BtnVertSpiegeln") on the current row; the dialog
//      then reloads its picture and replays the preview. effectChanged(name)
//      is called when the user picks another transition while the dialog is
//      open: the page writes it into the row at once, like an edited
//      transition cell (it stays even when the dialog is cancelled).
//   3. fill(row, previousPicturePath) for the row (the path of the row
//      before it, empty for the first row), then run the dialog modally.
//   4. On Accepted: PictureSettings::WriteBack(row, values(), modified) and
//      copy values().caption into the step-1 caption box. Enter in the
//      dialog accepts as OK does; Esc and "Abbrechen" reject.
class TFEffectSelect : public QDialog
{
    Q_OBJECT

public:
    explicit TFEffectSelect(AppContext &ctx, QWidget *parent = nullptr);
    ~TFEffectSelect() override;

    void setTransitionList(const QStringList &names);
    QStringList transitionList() const { return m_transitions; }

    void fill(const PictureEntry &row, const QString &previousPicturePath);
    // What the user set: time box, caption and transition. A row whose
    // transition is not in the list keeps its own until the user picks one.
    PictureSettings::Values values() const;

    // Plays the transition once more from the previous picture; reloads the
    // row's picture first when reloadPicture is set (after a turn).
    void replayPreview(bool reloadPicture = false);

    std::function<void(const QString &controlName)> runPictureCommand;
    std::function<void(const QString &transition)> effectChanged;
    // F1; opens the help file unless a test replaces it.
    std::function<void()> showHelp;

    QLabel *FilenameLabel = nullptr;
    TransitionPreview *PicShow1X = nullptr;
    QLabel *TimeLabel = nullptr;
    QSpinBox *TimeEdit = nullptr;
    QLabel *EffectLabel = nullptr;
    QComboBox *EffectCombo = nullptr;
    QLabel *TextLabel = nullptr;
    QLineEdit *TextEdit = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BtnBildLinks = nullptr;
    QPushButton *BtnBildRechts = nullptr;
    QPushButton *BtNBildDrehen = nullptr;
    QPushButton *BtnHorzSpiegeln = nullptr;
    QPushButton *BtnVertSpiegeln = nullptr;
    QPushButton *btnRepeateffect = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *AbortBitBtn = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *pictureButton(const QString &name, const QString &themeIcon, const QString &glyph, int hint);
    void selectTransition(const QString &name);
    QString chosenTransition() const;
    void onEffectChosen();
    void onPictureButton(const QString &name);

    AppContext &m_ctx;
    QStringList m_transitions;
    QString m_path;
    QString m_previousPath;
    QString m_rowTransition;
    QImage m_from;
    QImage m_to;
    bool m_picturesLoaded = false;
    bool m_filling = false;
};
