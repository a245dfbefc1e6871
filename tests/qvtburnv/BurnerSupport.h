#pragma once

#include "core/BurnUnit.h"
#include "util/ScriptedDialogs.h"

#include <QString>
#include <QStringList>

#include <memory>

// A burner run as the window would drive it, with scripted answers.
struct BurnRun {
    ScriptedDialogs dialogs;
    std::unique_ptr<BurnUnit> unit;
    bool ended = false;
    bool ok = false;

    // Starts the burner for these parameters; the drive list holds only the
    // image-file entry (or the given drives before it).
    explicit BurnRun(const QStringList &arguments, const QList<BurnDriveEntry> &recorders = {});
    // Picks the image-file entry.
    void chooseImageFile();
    // Runs burn() and waits until the job has ended (or the time is up).
    // False when nothing ended.
    bool burnAndWait(int timeoutMs = 120000);
    bool eraseAndWait(int timeoutMs = 120000);

private:
    bool wait(int timeoutMs);
};

// Lines of `xorriso -indev IMAGE -find /` (paths, quotes removed), with the
// names of the given tree: "rr" Rock Ridge, "joliet" the Joliet names.
QStringList isoTree(const QString &image, const QString &tree = QStringLiteral("rr"));
// Runs a program and answers its output (stdout and stderr), empty on failure.
QString output(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
               const QString &workingFolder = {});
