#pragma once

#include <QString>

#include <functional>

class ErrorLog;
class UserDialogs;
struct Slideshow;

// What the project store needs from the running program. The main window
// fills it from the application's folder set, language and edition; tests
// and melvora-make fill it themselves.
struct StoreContext {
    QString slideshowRoot;     // ends in '/'
    QString tempFolder;        // ends in '/'; re-encoded picture copies
    bool german = true;        // German folder names and transition names
    QString productName;       // window caption prefix
    UserDialogs *dialogs = nullptr;
    ErrorLog *errorLog = nullptr;
    // Text number -> text of the translation table; empty when unset.
    std::function<QString(int)> translate;
    // Runs the slideshow player on entry `index` (from 1) of the selection
    // list; the program's one way of starting the player.
    std::function<bool(int index)> runPlayer;
    // Runs after a slideshow was read, before the orphan thumbnails go: the
    // program drops its rotation undo pictures and stores the show time as
    // its default time.
    std::function<void(const Slideshow &)> afterLoad;
    // Fills the audio list of a loaded slideshow with checks and tags; the
    // store's plain reading of Audio.ini when unset.
    std::function<void(Slideshow &)> loadAudioList;
    // Test hook of the save: called after each step of writing the project
    // files; false stops the save there, as a killed program would.
    std::function<bool(const QString &step)> saveStep;

    QString text(int number) const { return translate ? translate(number) : QString(); }
    // The second entry of the transition list ("Zufall" or "Random"): the
    // transition of a new picture and of a picture without one.
    QString randomTransition() const;
    QString folderPrefix() const
    { return german ? QStringLiteral("Diashow_") : QStringLiteral("Slideshow_"); }
};
