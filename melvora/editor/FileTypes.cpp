/*
 * Makes the editor the user's default program for picture types and later undoes it. associate()
 * writes the launcher file, notes the earlier default in an INI file, sets the new one through
 * xdg-mime and reads it back; release() uses those notes to restore or clear the default. The
 * earlier default has to be read before the change, since afterwards mimeapps.list names the
 * editor. Defaults are set through xdg-mime, but clearing one rewrites mimeapps.list directly.
 */
#include "FileTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

QStringList FileTypes::mimeTypes(Row row)
{
    switch (row) {
    case Jpeg: return {QStringLiteral("image/jpeg")};
    case Gif: return {QStringLiteral("image/gif")};
    case Tiff: return {QStringLiteral("image/tiff")};
    case Bmp: return {QStringLiteral("image/bmp")};
    }
    return {};
}

FileTypes::Setup FileTypes::forUser(const QString &programPath, const QString &caption, const QString &edition)
{
    Setup s;
    // This name is both the launcher's file name and the id compared with the entries in
    // mimeapps.list, so it has to stay the same between runs for release() to recognise its own
    // entries.
    s.desktopFileName = edition.toLower() + QStringLiteral("-editor.desktop");
    s.programPath = programPath;
    s.name = caption;
    s.applicationsFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications/");
    s.stateFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/QUVATEK/FileTypes.ini");
    return s;
}

FileTypes::FileTypes(Setup setup)
    : m_setup(std::move(setup))
{
}

QString DesktopExecQuote(const QString &argument)
{
    // Inside double quotes a backslash, a double quote, a backtick and a
    // dollar sign are escaped with a backslash; the whole line is then
    // escaped once more as a string value (each backslash doubled).
    QString quoted;
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // The order matters: the escapes added above are doubled here too, so a dollar sign ends up
    // behind two backslashes. A percent sign is doubled because a single one starts a field code
    // such as %f.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QString FileTypes::desktopFilePath() const
{
    return m_setup.applicationsFolder + m_setup.desktopFileName;
}

QString FileTypes::desktopEntry() const
{
    QString name = m_setup.name;
    // A line break in the caption would end the Name line and begin a new key. The two-argument
    // arg() below fills both places in one pass, so a %2 inside the caption is not replaced.
    name.replace(u'\n', u' ');
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2 %f\n"
                          "MimeType=image/jpeg;image/tiff;image/bmp;image/gif;\n"
                          "Terminal=false\n"
                          "NoDisplay=true\n"
                          "Categories=Graphics;2DGraphics;RasterGraphics;\n")
        .arg(name, DesktopExecQuote(m_setup.programPath));
}

bool FileTypes::writeDesktopFile(QString *error) const
{
    if (!QDir().mkpath(m_setup.applicationsFolder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + m_setup.applicationsFolder;
        return false;
    }
    // QSaveFile writes to a temporary file and commit() renames it into place, so a failed write
    // leaves an earlier launcher as it was.
    QSaveFile out(desktopFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(desktopEntry().toUtf8()) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool FileTypes::runXdgMime(const QStringList &args, QString *output, QString *error) const
{
    QProcess p;
    p.start(xdgMime, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = xdgMime + QStringLiteral(": ") + p.errorString();
        return false;
    }
    p.closeWriteChannel();
    // A run that hangs is killed after 30 seconds; the short second wait lets the process end
    // before p is destroyed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        if (error)
            *error = xdgMime + QStringLiteral(" did not finish");
        return false;
    }
    // The output is filled in even when the exit code reports a failure, so callers have to check
    // the result first, as currentDefault() does.
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = xdgMime + QStringLiteral(" ") + args.join(u' ') + QStringLiteral(": ")
                + QString::fromUtf8(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

QString FileTypes::currentDefault(const QString &mimeType) const
{
    QString out;
    return runXdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType}, &out, nullptr) ? out : QString();
}

namespace {

QString mimeappsList()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

QString keyOf(const QString &mimeType)
{
    // A slash in a QSettings key opens a subgroup. Written as image_jpeg the key stays directly
    // under Associated, where release() finds it with childKeys().
    return QString(mimeType).replace(u'/', u'_');
}

} // namespace

QString FileTypes::userDefault(const QString &mimeType) const
{
    QFile in(mimeappsList());
    if (!in.open(QIODevice::ReadOnly))
        return {};
    bool inDefaults = false;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        // Other sections of the list may name the same type, so only lines under the defaults
        // heading count. Of "image/gif=a.desktop;b.desktop;" the first entry, a.desktop, is the
        // answer.
        if (t.startsWith(u'['))
            inDefaults = t == u"[Default Applications]";
        else if (inDefaults && t.startsWith(mimeType + u'='))
            return t.mid(mimeType.size() + 1).section(u';', 0, 0).trimmed();
    }
    return {};
}

bool FileTypes::associate(Row row, QString *error)
{
    if (!writeDesktopFile(error))
        return false;
    QSettings state(m_setup.stateFile, QSettings::IniFormat);
    for (const QString &mime : mimeTypes(row)) {
        const QString before = userDefault(mime);
        // The user's own default from before the editor took the type over,
        // kept across repeated registrations.
        if (!state.contains(QStringLiteral("Associated/") + keyOf(mime))) {
            // When the editor is already the default but no note exists, an empty previous default
            // is stored, so release() clears the entry instead of giving the type back to the
            // editor.
            state.setValue(QStringLiteral("Previous/") + keyOf(mime), before == m_setup.desktopFileName ? QString() : before);
            state.setValue(QStringLiteral("Associated/") + keyOf(mime), true);
        }
        if (!runXdgMime({QStringLiteral("default"), m_setup.desktopFileName, mime}, nullptr, error))
            return false;
        // A zero exit code alone is not taken as success: the user's list must now name the
        // editor.
        if (userDefault(mime) != m_setup.desktopFileName) {
            if (error)
                *error = mime + QStringLiteral(": the default was not changed");
            return false;
        }
    }
    state.sync();
    return state.status() == QSettings::NoError;
}

bool FileTypes::removeDefaultEntry(const QString &mimeType, QString *error) const
{
    // xdg-mime cannot unset a default: the editor's line is taken out of the
    // user's mimeapps.list itself.
    const QString list = mimeappsList();
    QFile in(list);
    if (!in.exists())
        return true;
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    in.close();
    QStringList kept;
    QString section;
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(u'['))
            section = t;
        if (section == u"[Default Applications]" && t.startsWith(mimeType + u'=')) {
            QStringList apps = t.mid(mimeType.size() + 1).split(u';', Qt::SkipEmptyParts);
            // Other programs on the line are kept: the editor followed by b.desktop becomes
            // "b.desktop;". With no program left the whole line is dropped.
            apps.removeAll(m_setup.desktopFileName);
            if (!apps.isEmpty())
                kept << mimeType + u'=' + apps.join(u';') + u';';
            continue;
        }
        kept << line;
    }
    QSaveFile out(list);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept.join(u'\n').toUtf8()) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

bool FileTypes::release(Row row, QString *error)
{
    QSettings state(m_setup.stateFile, QSettings::IniFormat);
    for (const QString &mime : mimeTypes(row)) {
        const QString previous = state.value(QStringLiteral("Previous/") + keyOf(mime)).toString();
        // A type the user has since given to another program keeps that default; its notes are
        // still dropped below.
        if (userDefault(mime) == m_setup.desktopFileName) {
            const bool ok = previous.isEmpty()
                ? removeDefaultEntry(mime, error)
                : runXdgMime({QStringLiteral("default"), previous, mime}, nullptr, error);
            if (!ok)
                return false;
        }
        state.remove(QStringLiteral("Previous/") + keyOf(mime));
        state.remove(QStringLiteral("Associated/") + keyOf(mime));
    }
    state.sync();
    // With no type left to the editor its launcher goes too, so the desktop
    // no longer offers it for pictures at all.
    state.beginGroup(QStringLiteral("Associated"));
    // Each remaining key is a type still noted as taken over by the editor. The launcher has to
    // stay while there is one, since that type's default refers to it by name.
    const bool anyLeft = !state.childKeys().isEmpty();
    state.endGroup();
    if (!anyLeft)
        QFile::remove(desktopFilePath());
    return state.status() == QSettings::NoError;
}
