#pragma once

#include <QString>

// What the main window gives the picture editor before every opening; the
// editor keeps its own copy.
struct EditorSettings {
    QString picturePath;            // empty for the free-standing editor and the print-studio host
    QString windowCaption;          // caption of the editor and of every tool dialog
    QString returnButtonCaption;    // the "back" button; shown only when a picture was passed
    QString programName;            // the program's own file name
    QString logoPicture;            // file names in the recommendation folder
    QString dialogHeaderPicture;
    int languageNumber = 1;         // 1 GERMAN, 2 ENGLISH, 3 SPAIN, 4 ITALIAN, 5 FRANCE
    bool compactLayout = false;     // reduced tool set
    bool colouredLayout = true;     // panels in the gradient colours
    int gradientStartColour = 16246494;   // colour numbers, red in the lowest byte
    int gradientEndColour = 15051662;
    // The Melvora edition opens the editor without its file and help menus
    // and without the command bar; the main window owns the files there.
    bool hideFileMenu = false;
};
