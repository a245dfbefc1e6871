#pragma once

#include "project/ProjectStore.h"
#include "project/Slideshow.h"

#include <QObject>

#include <functional>
#include <memory>

class AppContext;
class QDialog;
class TMainForm;
class TNewForm;
class TOpenForm;

// The open slideshow of the main window and everything that replaces it:
// New, Open and Delete with their dialogs, the step-3 settings page, and
// the rules and actions of moving between the four step pages. Every step
// change writes the project folder, so a crash loses at most the edit of
// the current step.
class SlideshowLifecycle : public QObject
{
    Q_OBJECT

public:
    SlideshowLifecycle(TMainForm &form, AppContext &ctx);
    ~SlideshowLifecycle() override;

    Slideshow &show() { return m_show; }
    ProjectStore &store() { return *m_store; }
    TNewForm &newForm() { return *m_newForm; }
    TOpenForm &openForm() { return *m_openForm; }
    // A slideshow was created or opened and not deleted since.
    bool isOpen() const { return m_open; }

    void New();
    void Open();
    void Delete();
    // Opens the slideshow in folder (a name below the slideshow root) as
    // Open does after its dialog.
    void openFolder(const QString &folder);
    // Before a restore replaces every slideshow: the open one is dropped
    // without saving, its pages hidden, nothing of it kept for later.
    void letGoOfSlideshow();

    // Writes the open slideshow (with the values of the settings page).
    bool saveNow();
    // The step-3 controls from the slideshow and back.
    void showToControls();
    void controlsToShow();
    // Puts the slideshow's pictures and music into the grids and counters.
    void showInGrids();
    // The slideshow grid as plain text rows, for a main window whose
    // picture page does not fill it itself.
    void fillPictureGridPlain();

    // Whether the page `from` may be left; tells the user why not.
    bool mayLeavePage(int from);

    int returnPage() const { return m_returnPage; }
    // Music was added or ripped: the next page change reads Audio.ini again.
    bool audioChanged = false;
    // Cleared by New; set once the slideshow grid first holds rows.
    bool firstRows = false;

    // Runs a modal dialog and answers its result; tests answer for the user.
    std::function<int(QDialog &)> execDialog;
    // Parts other steps provide; each may stay unset.
    std::function<bool()> showMakeWizard;            // false when the user cancelled
    std::function<bool()> productionWindowVisible;
    std::function<void()> closeProductionWindow;
    std::function<void(const QString &folder)> fillSourceGrid;
    std::function<void()> stopAudioPreview;
    std::function<void()> fillGrids;                 // replaces the plain grid filling

signals:
    void slideshowReplaced();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectCommands();
    void connectSettingsPage();
    bool closeProductionWindowIfIdle();
    void onPageChanged(int index);
    // What follows every page change and every step button, allowed or not.
    void pageChangeActions(int index);
    void hidePicturePreview();
    void selectPage(int index);
    void onTitleEdited(const QString &text);
    void selectFont(const QString &name);
    void setCaption();
    void zeroCounters();
    // Back to no open slideshow; discardFolder: its folder is deleted.
    void resetOpenSlideshow(bool discardFolder);
    QString pictureFolderArgument() const;

    TMainForm &m_form;
    AppContext &m_ctx;
    Slideshow m_show;
    std::unique_ptr<ProjectStore> m_store;
    TNewForm *m_newForm = nullptr;     // children of the main window
    TOpenForm *m_openForm = nullptr;
    bool m_open = false;
    int m_page = 0;
    int m_returnPage = 0;
    int m_approvedPage = -1;
    bool m_reverting = false;
};
