/*
 * Runs the player in one of three modes: a single slideshow by number, an endless screensaver
 * round, or a list to pick from. Playback goes through playFolder, which blocks in its own event
 * loop until the window reports its end. The screensaver stops when playFolder says the user ended
 * the show; the other modes ignore that result, so the menu returns to its list either way. The
 * texts and the folder list are read once, at the start.
 */
#include "PlayerApp.h"

#include "PlayerWindow.h"
#include "X11Window.h"
#include "core/PlayerShow.h"
#include "project/ProjectList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plays one slideshow and waits for its end; false when the user ended it.
bool playFolder(const QString &folder, const PlayerTexts &texts, PlayerWindow::Options options)
{
    PlayerShow show = ReadPlayerShow(folder);
    // A show without pictures counts as played to its end, so it is not mistaken for the user
    // stopping.
    if (show.pictures.empty())
        return true;
    PlayerWindow window(std::move(show), texts, options);
    QEventLoop loop;
    QObject::connect(&window, &PlayerWindow::finished, &loop, &QEventLoop::quit);
    window.start();
    loop.exec();
    return !window.userEnded();
}

// The player's own list of every slideshow with its title, with `note`
// above it; answers the picked folder, empty when the user closed the list.
QString pickSlideshow(const QString &root, const PlayerTexts &texts, int &row, const QString &note)
{
    QDialog dialog;
    dialog.setWindowTitle(texts.melvoraEdition ? (texts.german() ? QStringLiteral("Melvora-Player")
                                                                 : QStringLiteral("Melvoran-Player"))
                                               : (texts.german() ? QStringLiteral("Diashow-Player")
                                                                 : QStringLiteral("Slideshow-Player")));
    auto *list = new QListWidget(&dialog);
    const QStringList entries = ProjectList::list(QDir(root).absolutePath() + u'/');
    for (const QString &entry : entries) {
        const QString folder = ProjectList::folderOfEntry(entry);
        // Relies on the entry beginning with its folder name; what follows is the title. The
        // folder is kept in the item's UserRole data, since the visible text may be the title
        // alone.
        const QString title = entry.mid(folder.size()).trimmed();
        auto *item = new QListWidgetItem(title.isEmpty() ? folder : title, list);
        item->setData(Qt::UserRole, folder);
    }
    // The remembered row may lie past the end if the list has shrunk: row 4 of a list now three
    // long becomes 2. The inner max keeps the upper bound at 0 for an empty list, as std::clamp
    // needs bounds in order.
    list->setCurrentRow(std::clamp(row, 0, std::max(0, list->count() - 1)));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, &dialog);
    const QString play = texts.text(100003);
    // Without a text of its own the button keeps Qt's standard label.
    if (!play.isEmpty())
        buttons->button(QDialogButtonBox::Ok)->setText(play);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    auto *layout = new QVBoxLayout(&dialog);
    if (!note.isEmpty())
        layout->addWidget(new QLabel(note, &dialog));
    layout->addWidget(list);
    layout->addWidget(buttons);
    dialog.resize(480, 360);
    // OK on an empty list has no current item and so answers like Close.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return {};
    // Handed back through the reference so the next call opens the list on the same entry.
    row = list->currentRow();
    return QDir(root).filePath(list->currentItem()->data(Qt::UserRole).toString());
}

} // namespace

int RunPlayerCommand(const PlayerCommand &command)
{
    const PlayerTexts texts = ReadPlayerTexts(command.slideshowRoot);
    const QStringList folders = PlayerSlideshowFolders(command.slideshowRoot);
    switch (command.mode) {
    case PlayerCommand::Mode::One:
        // The index counts from 1, so 1 plays folders[0]; a number out of range plays nothing.
        if (command.index >= 1 && command.index <= folders.size())
            playFolder(folders[command.index - 1], texts, {});
        return 0;
    case PlayerCommand::Mode::Screensaver: {
        PlayerWindow::Options options;
        options.screensaver = true;
        // The screensaver's window, or the whole screen's with "-root"; a
        // window that is not there leaves the player full screen.
        const unsigned long window = command.window ? command.window
                                     : command.rootWindow ? X11Window::rootWindow()
                                                          : 0;
        if (const std::optional<QSize> size = X11Window::windowSize(window); size && !size->isEmpty()) {
            options.parentWindow = window;
            options.parentSize = *size;
        }
        // Round and round through every slideshow until the user wakes up.
        for (bool any = true; any;) {
            // Set again by the first folder in the round that has pictures. A round that finds
            // none ends the loop, which would otherwise spin without pause, as playFolder returns
            // at once for empty shows. Shows are read afresh each round, so changed pictures are
            // picked up.
            any = false;
            for (const QString &folder : folders) {
                if (!ReadPlayerShow(folder).pictures.empty())
                    any = true;
                else
                    continue;
                if (!playFolder(folder, texts, options))
                    return 0;
            }
        }
        return 0;
    }
    case PlayerCommand::Mode::Menu:
        // played is 0 for the first list, which therefore has no note; row lives outside the loop
        // body to carry the selection from one list to the next.
        for (int row = 0, played = 0;; ++played) {
            // Back from a slideshow, the list says it has ended.
            const QString folder =
                pickSlideshow(command.slideshowRoot, texts, row, played ? texts.text(100005) : QString());
            if (folder.isEmpty())
                return 0;
            playFolder(folder, texts, {});
        }
    }
    return 0;
}
