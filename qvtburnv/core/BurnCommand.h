#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the burner was started with: the source (an ".mpg" file for a video
// CD, a folder for a data disc), the language word and the write method.
struct BurnCommand {
    QString source;
    QString sourceFolder;      // the source's folder, ending in "/"
    QString languageWord = QStringLiteral("GERMAN");
    bool useTao = false;       // "USETAO": track at once
    bool videoCd = false;      // the upper-cased source contains ".MPG"
    bool superVideoCd = false; // ... and "SVCD"

    // The command line without the program; std::nullopt without any
    // parameter, when the program ends at once.
    static std::optional<BurnCommand> parse(const QStringList &arguments);
};
