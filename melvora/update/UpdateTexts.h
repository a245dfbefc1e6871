#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The update window's own translation table: "IDS_1" ... in five languages,
// chosen by the language index (1 German, 2 English, 3 Spanish, 4 Italian,
// 5 French; any other index is German).
namespace UpdateTexts {

// Entries 3 ... 37 are the component's 35 message texts (positions 0 ...
// 34); 38 onwards are the messages of the download checks.
enum Id {
    CheckUpdate = 1,
    VersionWord = 2,
    FirstMessage = 3,
    LastMessage = 37,
    LocationNotHttps = 38,
    BadSignature = 39,
    BadDescription = 40,
    ServerNotVerified = 41,
    InsecureRedirect = 42,
    CannotSave = 43,
};

QString text(int id, int languageIndex);
// The 35 message texts in component order.
QStringList messages(int languageIndex);
// The locale whose digit grouping the numbers of the progress text use.
QLocale locale(int languageIndex);

} // namespace UpdateTexts

// Fills a message with its arguments the way the texts are written:
// %s text, %d whole number, %.2d whole number of at least two digits,
// %.2n number with thousands separators and two decimals, %% a percent sign.
QString FormatUpdateMessage(const QString &format, const QVariantList &args, const QLocale &locale = QLocale::c());
