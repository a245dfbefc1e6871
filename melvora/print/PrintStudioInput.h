#pragma once

#include <QString>
#include <QStringList>

// What the picture editor hands every print-studio window: its working
// folders, its look, the language and its list of pictures.
struct PrintStudioInput {
    QString workFolder;        // the editor's "temp" folder: the working copies (ends in '/')
    QString settingsFolder;    // where the studio's settings files live (ends in '/')
    QString programFolder;     // shipped data: the calendar layouts (ends in '/')
    QString tempFolder;        // the user's temporary folder, for order folders (ends in '/')
    QString windowCaption;     // printed in page footers, caption of the windows
    bool colouredLayout = true;
    int gradientStartColour = 16246494;   // colour numbers, red in the lowest byte
    int gradientEndColour = 15051662;
    int languageNumber = 1;    // 1 GERMAN, 2 ENGLISH, 3 SPAIN, 4 ITALIAN, 5 FRANCE
    // Thumbnail path + "|" + display name (working-copy name for photo
    // ordering), one a picture, in list order.
    QStringList list;
};

// Picks the text of languageNumber (1 German, 2 English, 3 Spanish,
// 4 Italian, 5 French; German for any other number).
inline QString Tr5(int languageNumber, const char *de, const char *en, const char *es, const char *it,
                   const char *fr)
{
    const char *t = languageNumber == 2 ? en : languageNumber == 3 ? es : languageNumber == 4 ? it
                  : languageNumber == 5 ? fr : de;
    return QString::fromUtf8(t);
}
