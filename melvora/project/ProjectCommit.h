#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// Saving several files of a project folder as one change. Options.ini ties
// transitions and times to the line numbers of Pictures.ini, so a save that
// stops between two files would give every picture another one's settings.
//
// The new contents are first written beside their files under a staging
// name; then a commit marker naming them is written, which is the moment
// the save happens; then the staged files are renamed over the old ones and
// the marker is removed. recover(), run when a folder is loaded, finishes a
// save whose marker exists and drops staged files without one, so a save
// stopped at any moment leaves either the old or the new slideshow.
class ProjectCommit
{
public:
    static constexpr char kMarker[] = "Save.commit";
    static constexpr char kStagingSuffix[] = ".saving";

    // Test hook: called after each step ("staged Pictures.ini", "marked",
    // "renamed Pictures.ini"); answering false stops the save right there,
    // as if the program had been killed.
    using StepHook = std::function<bool(const QString &step)>;

    explicit ProjectCommit(QString folder);

    // A project file of the folder (Pictures.ini, Options.ini, Diashow.ini,
    // Settings.ini or Audio.ini) and its new content.
    void add(const QString &name, const QByteArray &bytes);
    bool isEmpty() const { return m_files.empty(); }

    // Writes every added file as one change. False when a file could not be
    // written (error names it) or the hook stopped the save; without the
    // marker nothing has changed then.
    bool commit(const StepHook &hook = {}, QString *error = nullptr);

    // Finishes or drops what an earlier save left in folder. Only staged
    // project files and the marker are ever renamed or removed.
    static void recover(const QString &folder);

private:
    struct File {
        QString name;
        QByteArray bytes;
    };
    QString m_folder;
    std::vector<File> m_files;
};
