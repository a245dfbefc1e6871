#pragma once

#include "Batch.h"

#include <QString>

#include <functional>
#include <vector>

class QDialog;
class TBildModulForm;
class TRotateForm;
class TSizeForm;

// The geometry, batch, conversion, file-type, morph and drawing tools of
// the picture editor, hooked into its buttons, menu items and symbol-bar
// buttons. The dialogs are made on first use and belong to the editor
// window.
namespace EditorTools {

// Hooks every tool of this set into the editor (called once when the
// editor window is made).
void Install(TBildModulForm &editor);

// The reused dialogs (made on first use).
TRotateForm &rotateForm(TBildModulForm &editor);
TSizeForm &sizeForm(TBildModulForm &editor);

// "Größe verändern": the size dialog on the current picture, then the
// picture resized as one undoable edit. False when cancelled.
bool resizePicture(TBildModulForm &editor);
// "Neues Bild": size dialog, colour dialog, a plain picture "new-" + n +
// ".jpg" in the working folder, added to the list and selected. Answers
// the list index, -1 when cancelled or failed.
int newPicture(TBildModulForm &editor);
// Adds a working copy already in temp/ to the list (thumbnail, line) and
// selects it; -1 on failure.
int addToList(TBildModulForm &editor, const QString &workingName);

// Runs a batch on the workers while the window shows its progress (with
// Cancel) and stays responsive.
Batch::Result runWithProgress(TBildModulForm &editor, const std::vector<Batch::Item> &items,
                              const Batch::Operation &operation, const QString &title,
                              const std::function<void(int index, const QImage &written)> &written = {});
// The end of a batch: a stop, a cancel or the pictures that could not be
// read, as one message; nothing when all went well.
void reportBatch(TBildModulForm &editor, const Batch::Result &result);

// "Stapelverarbeitung": the choice, the operation's own dialog, the run
// over every picture of the list. False when nothing ran.
bool runBatch(TBildModulForm &editor);
// Runs one batch operation over the list's working copies (the picture at
// skip, when given, is left out: it already got it) and refreshes the
// thumbnails; the size writes JPEG, the others lossless BMP like every edit.
Batch::Result batchOverList(TBildModulForm &editor, const Batch::Operation &operation, int skip = -1);
// "Bildformat konvertieren": the conversion dialog; on success the editor
// shows the "convert" folder as its series.
bool convertPictures(TBildModulForm &editor);
// "Dateiverknüpfungen verwalten": the file-type dialog for the running
// program.
void showFileTypes(TBildModulForm &editor);
// "Bild verformen (Morphing)" and "Zeichnen/Retuschieren": the picture goes
// to the dialog through its hand-off file ("Morph.jpg", "airbrush.bmp"),
// comes back on OK as one undoable edit; the file is deleted in every
// case. run shows the dialog (exec when empty; tests drive it instead).
bool morphPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run = {});
bool drawOnPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run = {});

} // namespace EditorTools
