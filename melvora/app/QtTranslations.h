#pragma once

#include <QList>
#include <QString>

class QObject;
class QTranslator;

// Qt's own texts (the buttons of questions, the file and colour dialogs)
// in the interface language: Qt's translation catalogues are installed
// into the application. The translators belong to `owner`; deleting them
// takes the texts back out. Answers the installed ones (none for English,
// whose texts Qt has built in, or when a catalogue is missing).
QList<QTranslator *> InstallQtTranslations(const QString &languageWord, QObject *owner);

// The locale name of a LanguageWord ("GERMAN" → "de"); "en" for unknown words.
QString QtLanguageOf(const QString &languageWord);
