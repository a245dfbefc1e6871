#pragma once

#include <QStringList>
#include <QTextStream>

// melvora-make gallery SLIDESHOW_FOLDER [--out DIR]: the web gallery of a
// slideshow, built as the gallery window builds it.
namespace GalleryCommand {
int run(const QStringList &args, QTextStream &out, QTextStream &err);
}
