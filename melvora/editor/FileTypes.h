#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Registration of the picture file types with the editor, the freedesktop
// way: a ".desktop" file that names the four picture types, and the user's
// default application for each type set with xdg-mime. The default each
// type had before is kept, so releasing a type gives it back.
class FileTypes
{
public:
    // The four rows of the dialog.
    enum Row { Jpeg, Gif, Tiff, Bmp };
    static constexpr int kRows = 4;
    static QStringList mimeTypes(Row row);

    struct Setup {
        QString desktopFileName;   // "melvora-editor.desktop"
        QString programPath;       // the running program
        QString name;              // the launcher's name (the editor's caption)
        QString applicationsFolder;   // $XDG_DATA_HOME/applications/
        QString stateFile;         // where the previous defaults are kept (INI)
    };
    // The folders of the current user.
    static Setup forUser(const QString &programPath, const QString &caption, const QString &edition);

    explicit FileTypes(Setup setup);

    // Writes the .desktop file (atomically); false with error set.
    bool writeDesktopFile(QString *error = nullptr) const;
    QString desktopFilePath() const;
    // The text of the .desktop file.
    QString desktopEntry() const;

    // Makes the editor the default for the row's types; the default before
    // is remembered. False with error set when a step fails.
    bool associate(Row row, QString *error = nullptr);
    // Gives each type of the row its previous default back (or none, when
    // there was none); only types the editor is the default of are changed.
    bool release(Row row, QString *error = nullptr);
    // The desktop file that opens the type now (xdg-mime query default).
    QString currentDefault(const QString &mimeType) const;
    // The user's own choice for the type (their mimeapps.list), empty when
    // they made none.
    QString userDefault(const QString &mimeType) const;

    // How xdg-mime is run (tests may point it elsewhere).
    QString xdgMime = QStringLiteral("xdg-mime");

private:
    bool runXdgMime(const QStringList &args, QString *output, QString *error) const;
    bool removeDefaultEntry(const QString &mimeType, QString *error) const;

    Setup m_setup;
};

// Quotes one argument of a .desktop Exec line.
QString DesktopExecQuote(const QString &argument);
