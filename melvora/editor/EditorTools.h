#pragma once

#include <QString>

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

} // namespace EditorTools
