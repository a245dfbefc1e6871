#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The three sets of navigation buttons the pages link to. Each set has five
// small pictures drawn here: slideshow, gallery, previous, home, next.
namespace GalleryButtons {

constexpr int kSetCount = 3;

// "slideshow.gif", "gallery.gif", "previous.gif", "home.gif", "next.gif".
QStringList fileNames();

// Picture `index` (0-4, order of fileNames()) of set `set` (0-2); null
// outside those ranges.
QImage picture(int set, int index);

// The five pictures side by side with a small gap, as the window previews them.
QImage previewStrip(int set);

// Writes the five GIF files of the set into folder (with trailing '/').
// Nothing is written for a set outside 0-2; false when a file fails.
bool write(int set, const QString &folder, QString *error = nullptr);

} // namespace GalleryButtons
