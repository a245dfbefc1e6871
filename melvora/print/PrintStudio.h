#pragma once

#include "PrintStudioInput.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class AppContext;
class QDialog;
class TBildModulForm;
struct EditorSettings;

// The print studio as the picture editor hosts it: the editor's
// "Druckstudio" command opens the mode selection, whose choice leads to
// picture or album printing, e-mail, the poster or the calendar; its
// "Fotos entwickeln" button opens the photo ordering; around the turn of
// the year the German editor advertises the calendar once.
//
// The main window comes in through OpenWithPictures: the slideshow's
// pictures go into the editor's list and the studio opens there.
class PrintStudio : public QObject
{
    Q_OBJECT

public:
    // The mode-selection choices (TSelectPrintModeForm::Choice).
    enum Choice { Select = -1, Pictures = 0, Album = 1, Poster = 2, Email = 3, Calendar = 4 };

    PrintStudio(AppContext &ctx, TBildModulForm &editor, QObject *parent = nullptr);

    // The slideshow's pictures copied into the editor's list, then the mode
    // selection (Select) or straight into one of its choices. False when no
    // picture could be taken.
    bool OpenWithPictures(const EditorSettings &settings, const QStringList &pictures, Choice choice = Select);
    // The editor's print dispatch.
    void Dispatch();
    void Open(Choice choice);
    void OrderPhotos();
    // The calendar tip, when its time has come (the editor was activated).
    void MaybeShowTip();

    PrintStudioInput input(bool workingNames = false) const;

    // Every modal window of the studio is shown through this (tests answer
    // them); the default runs exec().
    std::function<int(QDialog &)> execDialog;
    // Today, for the calendar tip (tests set it).
    std::function<QDate()> today;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int run(QDialog &d);

    AppContext &m_ctx;
    TBildModulForm &m_editor;
    Choice m_pending = Select;
    bool m_tipShown = false;
    int m_busy = 0;   // a studio window is open: no tip over it
};
