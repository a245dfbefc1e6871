/*
 * Turns a language word into a Qt locale name and loads the matching Qt catalogue into the
 * application. English and unknown words end before any folder is searched; for the other
 * languages the first catalogue that both loads and installs is the one kept.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString QtLanguageOf(const QString &languageWord)
{
    const QString word = languageWord.trimmed().toUpper();
    if (word == u"GERMAN")
        return QStringLiteral("de");
    if (word == u"FRANCE")
        return QStringLiteral("fr");
    if (word == u"ITALIAN")
        return QStringLiteral("it");
    if (word == u"SPAIN")
        return QStringLiteral("es");
    return QStringLiteral("en");
}

QList<QTranslator *> InstallQtTranslations(const QString &languageWord, QObject *owner)
{
    QList<QTranslator *> installed;
    const QString language = QtLanguageOf(languageWord);
    if (language == u"en")
        return installed;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt_xx" gathers the catalogues of every Qt module the program uses;
    // "qtbase_xx" alone stands in where a distribution ships only that one.
    for (const char *catalogue : {"qt_", "qtbase_"}) {
        // The owner is the parent, so a kept translator lives until the owner is destroyed or the
        // caller deletes it. One that fails is deleted at once instead of staying behind as an
        // idle child.
        auto *translator = new QTranslator(owner);
        // For "de" the names tried are qt_de and then qtbase_de.
        if (translator->load(QLatin1String(catalogue) + language, folder)
            && QCoreApplication::installTranslator(translator)) {
            installed << translator;
            break;
        }
        delete translator;
    }
    return installed;
}
