#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make info FILE: what the program reads from a music file, one
// "name: value" line each.
int RunAudioInfoCommand(const QStringList &args, QTextStream &out, QTextStream &err);
