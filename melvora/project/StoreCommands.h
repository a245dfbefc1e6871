#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make's view of the project store.
namespace StoreCommands {

// list [--root FOLDER] [--language WORD]: the selection list of the
// slideshow root, one entry per line, then the next free folder name.
int list(const QStringList &args, QTextStream &out, QTextStream &err);

// show SLIDESHOW_FOLDER [--language WORD]: the slideshow as it loads, title
// and time, then one tab-separated line per picture.
int show(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace StoreCommands
