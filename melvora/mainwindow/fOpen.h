#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class AppContext;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The selection list of the slideshows: one entry "folder title" each.
// Used for opening (one entry) and for deleting (several). The list is
// read again each time the dialog becomes active.
class TOpenForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Open, Delete };

    // entries() gives the current "folder title" lines of the slideshow root.
    TOpenForm(AppContext &ctx, std::function<QStringList()> entries, QWidget *parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // Reads the list again in file-system order.
    void refill();
    // Alternates between title order (first) and folder order.
    void sortList();

    // Open: the folder of the chosen entry. Delete: the selected entries.
    QString chosenFolder() const { return m_chosen; }
    QStringList selectedEntries() const;
    // The dialog was closed by a double-click on an entry.
    bool closedByDoubleClick() const { return m_doubleClicked; }
    QStringList listedEntries() const;

    QLabel *DoLabel = nullptr;
    QListWidget *OpenListBox = nullptr;
    QPushButton *OpenBitBtn = nullptr;
    QPushButton *AdvGlowButton1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyMode();
    bool onOpen();
    void onCancel();
    void onDoubleClick(QListWidgetItem *item);

    AppContext &m_ctx;
    std::function<QStringList()> m_entries;
    Mode m_mode = Mode::Open;
    QString m_chosen;
    bool m_doubleClicked = false;
    bool m_byTitleNext = true;
};
