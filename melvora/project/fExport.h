#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class AppContext;
class QLabel;
class QListWidget;
class QPushButton;

// The slideshow chooser of the packaging targets: a check list of the
// slideshows of the slideshow root ("folder title"), without CD-ROM output
// folders and recycling folders. The caller sets the instruction, shows the
// window and reads the ticked entries; what it does with several is its own
// choice. The list is read again each time the window becomes active.
class TExportForm : public QDialog
{
    Q_OBJECT

public:
    // Instruction texts of the two callers.
    static constexpr int kCdRomInstruction = 2602;
    static constexpr int kScreensaverInstruction = 2603;

    explicit TExportForm(AppContext &ctx, QWidget *parent = nullptr);

    // The instruction above the list, as a text number of the table.
    void setInstruction(int textNumber);
    // Shows the window modally with that instruction; answers the folder
    // names of the ticked slideshows, empty when the window was closed
    // without a choice.
    QStringList chooseSlideshows(int instructionText);

    // Whether several entries can be highlighted at once (on unless a
    // caller switches it off); ticking is free either way.
    void setMultiSelect(bool on);

    // Reads the slideshow root again; entries that were ticked stay ticked.
    void refill();
    QStringList listedEntries() const;
    QStringList checkedEntries() const;
    // The folder names of the ticked entries (first word of each), in list order.
    QStringList checkedFolders() const;
    // Ticks the entry of a folder; false when it is not listed.
    bool setChecked(const QString &folderName, bool checked = true);

    // Runs the window modally; tests replace it to act on the window.
    std::function<int(QDialog &)> execDialog;

    QLabel *Label1 = nullptr;
    QListWidget *CheckListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onChoose();

    AppContext &m_ctx;
};
