#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The description of an offered update: a small INI file beside the update
// files on the server, signed by a detached Ed25519 signature in a file of
// the same name + ".sig".
//
//   [Update]
//   Version=1.2.0
//   Files=2
//   [File1]
//   Name=Melvora-1.2.0-setup.run
//   Size=48213311
//   SHA256=9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//   [File2]
//   ...
//
// File1 is the setup handed to the installer; further files are downloaded
// beside it.
struct UpdateFile {
    QString name;
    qint64 size = 0;
    QByteArray sha256;   // 32 bytes
};

struct UpdateDescription {
    QString version;
    std::vector<UpdateFile> files;
};

// Limits that keep a hostile server from filling memory or the disk.
namespace UpdateLimits {
constexpr qint64 kDescriptionBytes = 64 * 1024;
constexpr qint64 kSignatureBytes = 64;             // an Ed25519 signature
constexpr int kFiles = 64;
constexpr qint64 kFileBytes = qint64(4) * 1024 * 1024 * 1024;
constexpr int kNameLength = 200;
} // namespace UpdateLimits

// A file name from the server that may be used as a name in the download
// folder: not empty, no folder part ('/' or '\\'), not "." or "..", no ".."
// anywhere, no control characters, not hidden (leading '.'), at most
// kNameLength characters.
bool IsSafeUpdateFileName(const QString &name);

// Parses and checks a description. On failure answers false and a reason
// in English in *error.
bool ParseUpdateDescription(const QByteArray &text, UpdateDescription *out, QString *error);

// The description text for a release, as the signing tool writes it.
QByteArray WriteUpdateDescription(const UpdateDescription &d);
