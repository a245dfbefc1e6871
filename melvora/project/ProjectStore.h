#pragma once

#include "Slideshow.h"
#include "StoreContext.h"

#include <QString>

#include <functional>

// The operations of the main window that keep a slideshow and its project
// folder in step: load, save, add and remove pictures. The slideshow object
// itself belongs to the caller; the store only works on it.
class ProjectStore
{
public:
    enum class SaveResult {
        Saved,
        NoTitle,       // the title was empty; the user was told, nothing written
        Deleted,       // no pictures: the folder was deleted
        WriteFailed,   // a file could not be written; noted in the error log
    };

    ProjectStore(Slideshow &show, StoreContext context);

    Slideshow &show() { return m_show; }
    const StoreContext &context() const { return m_context; }

    // The slideshow root + the next free folder name; remembers the number.
    // The folder itself is not created.
    QString NewProjectFolder();

    // Entries "folder title" of the selection dialog.
    QStringList ListProjects() const;

    // Reads the project in folder. progress(i, lineCount) is called for
    // every line of Pictures.ini when given. Answers false when the folder
    // holds no Diashow.ini (title and time are then reset, the lists kept).
    bool LoadSlideshow(const QString &folder, const std::function<void(int, int)> &progress = {});

    SaveResult SaveSlideshow(bool startPlayer);
    // Pictures.ini and Options.ini only.
    bool SavePictureList();

    // Copies a picture into the project folder and inserts its row at
    // position (0 <= position < row count - 1), else appends it. Answers
    // the new row, or -1 when the picture was not added.
    int AddPicture(const QString &source, int position = -1);
    // Removes a row and deletes its copy when no other row uses the file.
    void RemovePicture(int row);
    // Deletes thumbnails whose picture no longer exists.
    void PurgeThumbnails();

    // Reads Audio.ini into the audio list (files that exist, in order);
    // StoreContext::loadAudioList replaces it when set.
    void LoadAudioList();

    // Names mended on the way in by AddPicture ("old" -> "new"), for the
    // caller to mention; cleared by each AddPicture.
    QString lastMendedName() const { return m_lastMended; }

private:
    QString projectFile(const char *name) const;
    void logFailure(const QString &what) const;
    PictureEntry makeEntry(const QString &path) const;

    Slideshow &m_show;
    StoreContext m_context;
    QString m_lastMended;
};
