#pragma once

#include <QString>

#include <functional>

class QDialog;
class TBildModulForm;

// The picture-in-picture tools ("Bild in Bild zeichnen", "Cliparts
// einfügen", "Symbole und Linien", "Collagen erstellen"), the masks tool
// and the text page, hooked into the editor. Each hands the picture to its
// dialog in "gr32.bmp" and takes the file back on OK as one undoable edit;
// the file is deleted in every case.
namespace PicInPicTools {

void Install(TBildModulForm &editor);

// The picture-in-picture dialog in a mode (0 cliparts, 1 pictures, 2
// symbols, 3 collage); true when a merged picture was taken.
bool pictureInPicture(TBildModulForm &editor, int mode);
// "Collagen erstellen": a new plain picture, then the dialog in mode 3.
bool collage(TBildModulForm &editor);
// "Masken".
bool applyMask(TBildModulForm &editor);
// The text page: colour dialog, a plain picture "new-" + n + ".jpg" in
// folder, the dialog in its text-page mode; the finished page is written
// over that file as JPEG and its path answered; empty when cancelled (the
// file is then gone again).
QString createTextPage(TBildModulForm &editor, int width, int height, int colour, const QString &folder);

} // namespace PicInPicTools
