#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Importing slideshows of the older layout: slideshow folders kept below
// "Diashow", "Mel-Vora" or "Slideshow" on another disk, a disc or a stick
// become new project folders below the slideshow root.
namespace UImport {

// One slideshow found for import.
struct Source {
    QString folder;   // absolute path of the slideshow folder
    QString entry;    // folder name + " " + title, as the list shows it
};

// The subfolders of base + "/Diashow/", "/Mel-Vora/" and "/Slideshow/" (in
// this order; names of these three matched without regard to case) whose
// upper-cased name does not contain "DEL" and that hold a "Diashow.ini".
std::vector<Source> Scan(const QString &base);

struct Target {
    QString slideshowRoot;
    QString folderPrefix;        // "Diashow_" or "Slideshow_"
    QString templateSettings;    // the shipped show settings, Settings.ini
};

struct Result {
    QStringList created;   // names of the new project folders, in order
    QList<int> messages;   // text numbers of the failures, in order
};

// Imports each source folder into the next free project folder: copies
// everything inside it (links left out), puts the template Settings.ini
// in place of the copied one, and with deleteAfter moves the source to the
// trash. A failing entry reports its text number (200007 folder not
// created, 200006 not copied, 200005 source not deleted) and the next one
// follows. stepped is called three times per entry.
Result Import(const QStringList &sourceFolders, const Target &target, bool deleteAfter,
              const std::function<void()> &stepped = {});

} // namespace UImport
