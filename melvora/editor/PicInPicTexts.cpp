/*
 * Holds the German and English wording of the tools in one constant table and looks it up by Id.
 * The Id value is the row index, so the enum in the header and the table must change together, at
 * the same place. A row put elsewhere would shift the texts between the two places.
 */
#include "PicInPicTexts.h"

namespace PicInPicTexts {

namespace {

// Both strings are UTF-8 literals. Some end in a colon and a space, so that a value or path can
// follow directly.
struct Row {
    const char *de, *en;
};

// In the order of Id.
const Row kRows[Count] = {
    {"Bild in Bild", "Picture in picture"},
    {"Clipart einfügen", "Insert clipart"},
    {"Bild in Bild zeichnen", "Draw picture in picture"},
    {"Symbole einfügen", "Insert symbols"},
    {"Objekte einfügen", "Insert objects"},
    {"Ausgewähltes Clipart -->", "Selected clipart -->"},
    {"Ausgewähltes Bild -->", "Selected picture -->"},
    {"Ausgewähltes Symbol -->", "Selected symbol -->"},
    {"Ausgewähltes Objekt -->", "Selected object -->"},
    {"Weiteres Bild", "Another picture"},
    {"Weiteres Bild mit Effekt", "Another picture with effect"},
    {"Clipart", "Clipart"},
    {"Symbole", "Symbols"},
    {"Text", "Text"},
    {"Experten Modus", "Expert mode"},
    {"Bitte klicken Sie auf ein Clipart, um es einzufügen!", "Please click a clipart to insert it!"},
    {"Cliparts: mitgelieferte Sammlung", "Cliparts: the supplied collection"},
    {"ERROR: Es wurden bei der Installation nicht alles mitgeliefert! Path: ",
     "ERROR: The installation is incomplete! Path: "},
    {"Öffnen", "Open"},
    {"Ziehen Sie das neue Bild mit gedrückter Maustaste an die richtige Position. Die Größe des Bildes können Sie "
     "an den Ecken des Bildes verändern.",
     "Drag the new picture to its place with the mouse button held down. Drag its corners to change its size."},
    {"Transparenz: ", "Transparency: "},
    {"Rotation: ", "Rotation: "},
    {"Bild 90° nach rechts drehen", "Rotate picture 90° right"},
    {"Bild 180° drehen", "Rotate picture 180°"},
    {"Bild vertikal spiegeln", "Mirror picture vertically"},
    {"Bild horizontal spiegeln", "Mirror picture horizontally"},
    {"Bild nach vorne setzen", "Bring picture forward"},
    {"Bild nach hinten setzen", "Send picture backward"},
    {"Bild entfernen", "Remove picture"},
    {"Zoom: ", "Zoom: "},
    {"100%", "100%"},
    {"Einpassen", "Fit"},
    {"Änderungen speichern?", "Save changes?"},
    {"OK", "OK"},
    {"Abbrechen", "Cancel"},
    {"Die Datei konnte nicht geladen werden: ", "The file could not be loaded: "},
    {"Masken", "Masks"},
    {"Hintergrundfarbe", "Background colour"},
    {"Eigene Maske öffnen", "Open own mask"},
    {"Zoom +", "Zoom +"},
    {"Zoom -", "Zoom -"},
    {"Bild öffnen", "Open picture"},
    {"Ihr Text", "Your text"},
    {"Schrift", "Font"},
    {"Schriftfarbe", "Text colour"},
    {"Schattenfarbe", "Shadow colour"},
    {"Schattenabstand", "Shadow distance"},
};

} // namespace

// Answers an empty string for an id outside the table. For example, Cancel with language number 1
// gives "Abbrechen", and with 0 or 2 "Cancel".
QString text(Id id, int languageNumber)
{
    // Id is a plain int underneath, so a cast number can be negative or too large; Count marks the
    // end and has no row itself.
    if (id < 0 || id >= Count)
        return {};
    return QString::fromUtf8(languageNumber == 1 ? kRows[id].de : kRows[id].en);
}

} // namespace PicInPicTexts
