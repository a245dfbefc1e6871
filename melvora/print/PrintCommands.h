#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make's print studio: the pages of a slideshow's pictures, a wall
// calendar or a poster, written as PDF from a shell.
namespace PrintCommands {

int print(const QStringList &args, QTextStream &out, QTextStream &err);
int calendar(const QStringList &args, QTextStream &out, QTextStream &err);
int poster(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace PrintCommands
