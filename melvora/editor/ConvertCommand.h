#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make convert FOLDER ...: the batch and conversion work of the
// picture editor on the pictures of a folder, from a shell.
namespace ConvertCommand {
int run(const QStringList &args, QTextStream &out, QTextStream &err);
}
