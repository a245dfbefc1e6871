#pragma once

#include "BusyDialog.h"
#include "UImport.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// The import window: the user picks a place (a mounted disc, a USB stick,
// another disk; the home folder at first), the window lists the older
// slideshows found there, and "importieren" copies the ticked ones into
// new slideshow folders, on a worker thread.
class TFImport : public TBusyDialog
{
    Q_OBJECT

public:
    explicit TFImport(AppContext &ctx, QWidget *parent = nullptr);
    ~TFImport() override;

    // Shows the window modally with the list of the current place.
    void showImportWindow();

    // The place that is searched; setting it searches again.
    void setPlace(const QString &folder);
    QString place() const;
    void rescan();
    QStringList listedEntries() const;
    bool setChecked(const QString &folderName, bool checked = true);

    // "importieren", on a worker thread (waitUntilIdle waits for its end).
    void importChecked();

    // Opens an imported slideshow (its folder name) in the main window.
    std::function<void(const QString &folder)> openSlideshow;
    // Runs the window modally; tests replace it to act on the window.
    std::function<int(QDialog &)> execDialog;

    QLabel *Label1 = nullptr;
    QLineEdit *DriveEdit = nullptr;
    QPushButton *DriveBtn = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BtnImport = nullptr;
    QPushButton *BtnAbbrechen = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseDrive();
    void finishImport(const UImport::Result &result);

    std::vector<UImport::Source> m_sources;
};
