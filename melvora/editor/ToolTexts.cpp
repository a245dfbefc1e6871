/*
 * Looks up the texts of the editor's tools by id and language number. The texts stand in one
 * constant array of rows, each with five languages side by side. On the first lookup, table builds
 * an index from id to row, and text then goes from id to row, from language number to column, and
 * falls back to English where the column is empty. Nothing is changed after that first build, so
 * lookups share the index without further locking. A new text needs an enumerator below Count and
 * a row in the array.
 */
#include "ToolTexts.h"

#include <array>

namespace ToolTexts {

namespace {

// One text in its five languages. The rows below are filled by position, so the order of the
// members is part of the data: moving one would shift the words into another language without any
// error from the compiler, because the five have the same type.
struct Row {
    // The key that decides where the row is found. The place of a row in the array does not
    // matter, so rows can be sorted or grouped freely. Ids with equal words, such as Cancel and
    // BatchCancel, keep separate rows, so that one wording can change without the other.
    Id id;
    // Pointers to string literals, which live as long as the program, so nothing is copied or
    // freed. The English entry is the one the others fall back to and has to be filled; if it were
    // empty, the fallback would give an empty text. A row written with fewer than six entries
    // leaves the last pointers null, which the lookup treats like an empty entry.
    const char *de, *en, *es, *it, *fr;
};

// Empty entries fall back to English.
const Row kRows[] = {
    {RotateTitle, "Bild drehen", "Rotate picture", "Girar imagen", "Ruota immagine", "Faire pivoter l'image"},
    {RotateRight, "Drehen Sie das aktuelle Bild nach rechts", "Rotate the current picture to the right",
     "Gire la imagen actual a la derecha", "Ruota l'immagine attuale verso destra",
     "Faites pivoter l'image actuelle vers la droite"},
    {RotateLeft, "Drehen Sie das aktuelle Bild nach links", "Rotate the current picture to the left",
     "Gire la imagen actual a la izquierda", "Ruota l'immagine attuale verso sinistra",
     "Faites pivoter l'image actuelle vers la gauche"},
    {Apply, "Anwenden", "Apply", "Aplicar", "Applica", "Appliquer"},
    {Cancel, "Abbrechen", "Cancel", "Cancelar", "Annulla", "Annuler"},
    {Angle, "Winkel (Grad)", "Angle (degrees)", "Ángulo (grados)", "Angolo (gradi)", "Angle (degrés)"},
    {SizeHeading, "Größe verändern", "Change size", "Cambiar tamaño", "Modifica dimensioni", "Modifier la taille"},
    {PictureSizeHeading, "Bild Größe", "Picture size", "Tamaño de imagen", "Dimensioni immagine", "Taille de l'image"},
    {Unit, "Einheit", "Unit", "Unidad", "Unità", "Unité"},
    {Pixel, "Pixel", "Pixel", "Píxel", "Pixel", "Pixel"},
    {WidthPixel, "Breite in Pixel", "Width in pixels", "Ancho en píxeles", "Larghezza in pixel", "Largeur en pixels"},
    {HeightPixel, "Höhe in Pixel", "Height in pixels", "Alto en píxeles", "Altezza in pixel", "Hauteur en pixels"},
    {WidthCm, "Breite in cm", "Width in cm", "Ancho en cm", "Larghezza in cm", "Largeur en cm"},
    {HeightCm, "Höhe in cm", "Height in cm", "Alto en cm", "Altezza in cm", "Hauteur en cm"},
    {WidthMm, "Breite in mm", "Width in mm", "Ancho en mm", "Larghezza in mm", "Largeur en mm"},
    {HeightMm, "Höhe in mm", "Height in mm", "Alto en mm", "Altezza in mm", "Hauteur en mm"},
    {Resolution, "Auflösung", "Resolution", "Resolución", "Risoluzione", "Résolution"},
    {ChooseFormat, "Bildformat auswählen", "Choose picture format", "Elegir formato", "Scegli formato",
     "Choisir le format"},
    {Portrait, "Hochformat", "Portrait", "Vertical", "Verticale", "Portrait"},
    {Landscape, "Querformat", "Landscape", "Horizontal", "Orizzontale", "Paysage"},
    {KeepAspect, "Seitenverhältnis beibehalten", "Keep aspect ratio", "Mantener proporciones",
     "Mantieni proporzioni", "Conserver les proportions"},
    {TooLarge, "Ihr Bild überschreitet die Maximal zulässige Bildgröße. Bitte wählen Sie kleinere Werte!",
     "Your picture exceeds the maximum picture size. Please choose smaller values!",
     "Su imagen supera el tamaño máximo permitido. ¡Elija valores más pequeños!",
     "L'immagine supera la dimensione massima consentita. Scegliere valori più piccoli!",
     "Votre image dépasse la taille maximale autorisée. Veuillez choisir des valeurs plus petites !"},
    {FixedFormats, "Feste Formate", "Fixed formats", "Formatos fijos", "Formati fissi", "Formats fixes"},
    {BatchChoice, "Bitte wählen Sie eine Funktion aus, welche auf alle Bilder angewendet werden soll.",
     "Please choose a function to apply to all pictures.",
     "Elija una función que se aplicará a todas las imágenes.",
     "Scegliere una funzione da applicare a tutte le immagini.",
     "Veuillez choisir une fonction à appliquer à toutes les images."},
    {BatchResize, "Bei allen Bildern die Größe verändern", "Change the size of all pictures",
     "Cambiar el tamaño de todas las imágenes", "Modifica le dimensioni di tutte le immagini",
     "Modifier la taille de toutes les images"},
    {BatchShadow, "Allen Bildern einen Schatten hinzufügen", "Add a shadow to all pictures",
     "Añadir una sombra a todas las imágenes", "Aggiungi un'ombra a tutte le immagini",
     "Ajouter une ombre à toutes les images"},
    {BatchBrightness, "Bei allen Bildern Helligkeit/Kontrast/Farbe ändern",
     "Change brightness/contrast/colour of all pictures", "Cambiar brillo/contraste/color de todas las imágenes",
     "Modifica luminosità/contrasto/colore di tutte le immagini",
     "Modifier luminosité/contraste/couleur de toutes les images"},
    {BatchColour, "Bei allen Bildern Farbkorrektur anwenden", "Apply colour correction to all pictures",
     "Aplicar corrección de color a todas las imágenes", "Applica la correzione colore a tutte le immagini",
     "Appliquer la correction des couleurs à toutes les images"},
    {BatchAuto, "Alle Bilder automatisch verbessern", "Enhance all pictures automatically",
     "Mejorar todas las imágenes automáticamente", "Migliora automaticamente tutte le immagini",
     "Améliorer automatiquement toutes les images"},
    {Next, "Weiter", "Next", "Siguiente", "Avanti", "Suivant"},
    {ChooseFirst, "Bitte zuerst eine Auswahl treffen!", "Please make a choice first!", "¡Elija primero una opción!",
     "Effettuare prima una scelta!", "Veuillez d'abord faire un choix !"},
    {BatchHeading, "Stapelbearbeitung", "Batch processing", "Procesamiento por lotes", "Elaborazione in serie",
     "Traitement par lots"},
    {NewWidth, "Neue Breite der Bilder in Pixel", "New width of the pictures in pixels",
     "Nuevo ancho de las imágenes en píxeles", "Nuova larghezza delle immagini in pixel",
     "Nouvelle largeur des images en pixels"},
    {HeightFollows, "(die Höhe ergibt sich aus dem Seitenverhältnis)", "(the height follows from the aspect ratio)",
     "(el alto resulta de las proporciones)", "(l'altezza risulta dalle proporzioni)",
     "(la hauteur découle des proportions)"},
    {NoNumber, "Keine gültige Zahl eingegeben!", "No valid number entered!", "¡No se ha introducido un número válido!",
     "Nessun numero valido inserito!", "Aucun nombre valide saisi !"},
    {AllPictures, "(Bearbeitung aller Bilder)", "(processing all pictures)", "(procesar todas las imágenes)",
     "(elaborazione di tutte le immagini)", "(traitement de toutes les images)"},
    {ShadowPrompt, "Bitte wählen Sie die Hintergrundfarbe auf die der Schatten abgedunkelt werden soll!",
     "Please choose the background colour the shadow is darkened from!",
     "¡Elija el color de fondo sobre el que se oscurecerá la sombra!",
     "Scegliere il colore di sfondo da cui scurire l'ombra!",
     "Veuillez choisir la couleur de fond à partir de laquelle l'ombre est assombrie !"},
    {BackgroundColour, "Hintergrund Farbe", "Background colour", "Color de fondo", "Colore di sfondo",
     "Couleur de fond"},
    {BatchRunning, "Bild %1 von %2: %3", "Picture %1 of %2: %3", "Imagen %1 de %2: %3", "Immagine %1 di %2: %3",
     "Image %1 sur %2 : %3"},
    {BatchCancel, "Abbrechen", "Cancel", "Cancelar", "Annulla", "Annuler"},
    {BatchFailed, "Diese Bilder konnten nicht bearbeitet werden:", "These pictures could not be processed:",
     "Estas imágenes no se pudieron procesar:", "Queste immagini non sono state elaborate:",
     "Ces images n'ont pas pu être traitées :"},
    {BatchDone, "%1 von %2 Bildern wurden bearbeitet.", "%1 of %2 pictures were processed.",
     "Se procesaron %1 de %2 imágenes.", "%1 di %2 immagini elaborate.", "%1 images sur %2 ont été traitées."},
    {BatchStopped, "Die Bearbeitung wurde angehalten, weil eine Datei nicht geschrieben werden konnte:",
     "Processing stopped because a file could not be written:",
     "El procesamiento se detuvo porque no se pudo escribir un archivo:",
     "L'elaborazione è stata interrotta perché non è stato possibile scrivere un file:",
     "Le traitement a été arrêté car un fichier n'a pas pu être écrit :"},
    {BatchCancelled, "Die Bearbeitung wurde abgebrochen. Fertige Bilder bleiben erhalten.",
     "Processing was cancelled. Finished pictures are kept.",
     "Se canceló el procesamiento. Las imágenes terminadas se conservan.",
     "Elaborazione annullata. Le immagini finite vengono conservate.",
     "Le traitement a été annulé. Les images terminées sont conservées."},
    {FolderNotWritable, "In diesen Ordner kann nicht geschrieben werden:", "This folder cannot be written to:",
     "No se puede escribir en esta carpeta:", "Impossibile scrivere in questa cartella:",
     "Impossible d'écrire dans ce dossier :"},
    {ConvertHeading, "Bildkonvertierung", "Picture conversion", "Conversión de imágenes", "Conversione immagini",
     "Conversion d'images"},
    {ConvertButton, "Bilder konvertieren", "Convert pictures", "Convertir imágenes", "Converti immagini",
     "Convertir les images"},
    {MarkAll, "Alle markieren", "Mark all", "Marcar todo", "Seleziona tutto", "Tout cocher"},
    {UnmarkAll, "Alle unmarkieren", "Unmark all", "Desmarcar todo", "Deseleziona tutto", "Tout décocher"},
    {FileType, "Dateityp", "File type", "Tipo de archivo", "Tipo di file", "Type de fichier"},
    {OriginalSize, "Originalgröße", "Original size", "Tamaño original", "Dimensioni originali", "Taille d'origine"},
    {OtherSize, "Andere Größe", "Other size", "Otro tamaño", "Altre dimensioni", "Autre taille"},
    {ConvertQuestion, "Wollen Sie alle Bilder in das folgendes Format konvertieren: ",
     "Do you want to convert all pictures into this format: ", "¿Desea convertir todas las imágenes a este formato? ",
     "Convertire tutte le immagini in questo formato? ", "Voulez-vous convertir toutes les images dans ce format : "},
    {FileTypesTitle, "Dateiverknüpfungen", "File associations", "Asociaciones de archivos", "Associazioni file",
     "Associations de fichiers"},
    {LinkWith, "mit %1 verknüpfen", "associate with %1", "asociar con %1", "associa a %1", "associer à %1"},
    {Unlink, "Verknüpfung löschen", "Remove association", "Eliminar asociación", "Elimina associazione",
     "Supprimer l'association"},
    {LinkAllWith, "alle mit %1 verknüpfen", "associate all with %1", "asociar todo con %1", "associa tutti a %1",
     "tout associer à %1"},
    {Help, "Hilfe", "Help", "Ayuda", "Guida", "Aide"},
    {FileTypesHelp,
     "Mit den Dateiverküpfungen legen Sie fest, dass bestimmte Dateitypen standardmässig per Doppelklick mit der "
     "Software geöffnet werden! Sie können entweder nur bestimmte Dateitypen festlegen oder alle oben angeführten "
     "auf einmal zuweisen.",
     "File associations decide that certain file types open with this software by default when double-clicked! "
     "You can choose single file types or assign all of the types above at once.",
     "", "", ""},
    {RegJpeg, "Dateiendungen .JPG und .JPEG konnten erfolgreich registriert werden.",
     "The file extensions .JPG and .JPEG were registered successfully.", "", "", ""},
    {RegGif, "Dateiendung .GIF konnte erfolgreich registriert werden.",
     "The file extension .GIF was registered successfully.", "", "", ""},
    {RegTiff, "Dateiendungen .TIF und .TIFF konnten erfolgreich registriert werden.",
     "The file extensions .TIF and .TIFF were registered successfully.", "", "", ""},
    {RegBmp, "Dateiendung .BMP konnte erfolgreich registriert werden.",
     "The file extension .BMP was registered successfully.", "", "", ""},
    {RegAll, "Die Dateiendungen .JPG, .JPEG, .GIF, .TIF, .TIFF, und .BMP konnten erfolgreich registriert werden.",
     "The file extensions .JPG, .JPEG, .GIF, .TIF, .TIFF and .BMP were registered successfully.", "", "", ""},
    {FreeJpeg, "Die Dateiendungen .JPG und .JPEG wurden wieder freigegeben.",
     "The file extensions .JPG and .JPEG were released.", "", "", ""},
    {FreeGif, "Die Dateiendung .GIF wurde wieder freigegeben.", "The file extension .GIF was released.", "", "", ""},
    {FreeTiff, "Die Dateiendungen .TIF und .TIFF wurden wieder freigegeben.",
     "The file extensions .TIF and .TIFF were released.", "", "", ""},
    {FreeBmp, "Die Dateiendung .BMP wurde wieder freigegeben.", "The file extension .BMP was released.", "", "", ""},
    {FileTypesFailed, "Die Dateiverknüpfung konnte nicht geändert werden:", "The file association could not be changed:",
     "", "", ""},
    {MorphTitle, "Bild verformen - Morphing", "Bend picture - morphing", "Deformar imagen - morphing",
     "Deforma immagine - morphing", "Déformer l'image - morphing"},
    {MorphStrength, "Effektstärke", "Effect strength", "Intensidad", "Intensità", "Intensité"},
    {BrushSize, "Pinselgröße", "Brush size", "Tamaño del pincel", "Dimensione pennello", "Taille du pinceau"},
    {Feather, "Pinselfeder:", "Brush feather:", "Difuminado:", "Sfumatura:", "Adoucissement :"},
    {Pressure, "Pinseldruck:", "Brush pressure:", "Presión:", "Pressione:", "Pression :"},
    {Pinch, "Pinsel-Pinch:", "Brush pinch:", "Pellizco:", "Pizzico:", "Pincement :"},
    {Softness, "Weichheit", "Softness", "Suavidad", "Morbidezza", "Douceur"},
    {Strength, "Stärke", "Strength", "Fuerza", "Forza", "Force"},
    {Petals, "Blütenzahl", "Petals", "Pétalos", "Petali", "Pétales"},
    {Rate, "Rate:", "Rate:", "Velocidad:", "Velocità:", "Cadence :"},
    {Reset, "Zurücksetzen", "Reset", "Restablecer", "Ripristina", "Réinitialiser"},
    {BrushMask, "Pinsel Maske:", "Brush mask:", "Máscara:", "Maschera:", "Masque :"},
    {Warp, "Warp", "Warp", "Warp", "Warp", "Warp"},
    {Zoom, "Zoom", "Zoom", "Zoom", "Zoom", "Zoom"},
    {Twirl, "Wirbel", "Twirl", "Remolino", "Vortice", "Tourbillon"},
    {Flower, "Blume", "Flower", "Flor", "Fiore", "Fleur"},
    {Tool, "Werkzeug", "Tool", "Herramienta", "Strumento", "Outil"},
    {BrushGroup, "Pinsel", "Brush", "Pincel", "Pennello", "Pinceau"},
    {AirbrushTitle, "Zeichnen - Retuschieren - Airbrush", "Draw - retouch - airbrush", "Dibujar - retocar - aerógrafo",
     "Disegna - ritocca - aerografo", "Dessiner - retoucher - aérographe"},
    {Size, "Größe", "Size", "Tamaño", "Dimensione", "Taille"},
    {Opacity, "Deckkraft", "Opacity", "Opacidad", "Opacità", "Opacité"},
    {BrushColour, "Pinselfarbe", "Brush colour", "Color del pincel", "Colore pennello", "Couleur du pinceau"},
    {PickColour, "Farbe aus Bild ermitteln", "Pick colour from picture", "Tomar color de la imagen",
     "Preleva colore dall'immagine", "Prendre la couleur dans l'image"},
    {PickHint, "Klicken Sie nun mit der Maus auf die gewünschte Farbe im Bild!",
     "Now click the colour you want in the picture!", "¡Haga clic en el color deseado de la imagen!",
     "Fare clic sul colore desiderato nell'immagine!", "Cliquez maintenant sur la couleur voulue dans l'image !"},
    {Undo, "Rückgänig", "Undo", "Deshacer", "Annulla", "Annuler"},
    {Fit, "Einpassen", "Fit", "Ajustar", "Adatta", "Ajuster"},
    {SaveChanges, "Änderungen speichern?", "Save changes?", "¿Guardar cambios?", "Salvare le modifiche?",
     "Enregistrer les modifications ?"},
    {ShapeRound, "Rund", "Round", "Redondo", "Rotondo", "Rond"},
    {ShapeSquare, "Quadrat", "Square", "Cuadrado", "Quadrato", "Carré"},
    {ShapeSlashLeft, "Schräger links", "Slash left", "Oblicuo izquierda", "Obliquo sinistra", "Oblique gauche"},
    {ShapeSlashRight, "Schräger rechts", "Slash right", "Oblicuo derecha", "Obliquo destra", "Oblique droite"},
    {ShapeHorizontal, "Horizontal", "Horizontal", "Horizontal", "Orizzontale", "Horizontal"},
    {ShapeVertical, "Vertikal", "Vertical", "Vertical", "Verticale", "Vertical"},
    {ShapeSpray, "Airbrush", "Airbrush", "Aerógrafo", "Aerografo", "Aérographe"},
    {Close, "Schließen", "Close", "Cerrar", "Chiudi", "Fermer"},
};

// The index from id to row, which spares text a search through the array. It has Count places, so
// the id of each row must lie from 0 to Count - 1; the loop that fills it does not check this, and
// an id beyond would write outside the array.
const std::array<const Row *, Count> &table()
{
    // A local static is initialised once, on the first call, and since C++11 concurrent first
    // calls wait for that to finish. The lambda is called on the spot, which lets the finished
    // array be const although it is filled in a loop.
    static const std::array<const Row *, Count> t = [] {
        // The empty braces set each pointer to null. An id that has no row therefore stays
        // recognisable, and text can answer it with an empty string; without them the unfilled
        // places would hold indeterminate pointers.
        std::array<const Row *, Count> a{};
        // Taken by reference because the address is stored: a copy would be gone after each pass
        // and leave a dangling pointer. The rows themselves are static, so the stored addresses
        // stay valid. If two rows carried the same id, the later one would replace the earlier.
        for (const Row &r : kRows)
            a[size_t(r.id)] = &r;
        return a;
    }();
    // Handed out by reference, which is valid for the rest of the program as the array is static.
    return t;
}

} // namespace

// Language numbers count from 1 in the order German, English, Spanish, Italian, French. For
// example, Undo with 3 gives "Deshacer". The text comes back exactly as stored: placeholders such
// as %1 are still in it for the caller to fill, and the space that ends ConvertQuestion is kept,
// so something can be appended directly.
QString text(Id id, int languageNumber)
{
    // Checked before the id is used as an index. Count itself is refused too, since it is the
    // number of places and not a text. An id from a converted integer can lie outside the range,
    // and a negative one would become a huge index through size_t.
    if (id < 0 || id >= Count)
        return {};
    const Row *r = table()[size_t(id)];
    // Reached for an id within the range that has no row. The result is a null QString, the same
    // as for an id out of range, so a caller cannot tell the two cases apart.
    if (!r)
        return {};
    // Puts the members into an array so that the language can be chosen by number. The order here
    // defines what the numbers mean: exchanging two entries would swap those languages for each
    // text. A new language needs a member in Row, an entry here and a higher limit in the line
    // below.
    const char *byLanguage[] = {r->de, r->en, r->es, r->it, r->fr};
    // The range is tested before 1 is subtracted, so the index stays within 0 to 4. Number 1 gives
    // 0, German, and 5 gives 4, French. Any other number, such as 0 or 9, gives 1, the place of
    // English, so an unknown language still shows a text.
    const int i = languageNumber >= 1 && languageNumber <= 5 ? languageNumber - 1 : 1;
    // May point to an empty string: some rows, such as FileTypesHelp and RegGif, have only German
    // and English filled.
    const char *t = byLanguage[i];
    // The pointer is tested before its first character is read, so null and "" both lead to
    // English. RegGif with 4 finds "" in the Italian column and answers "The file extension .GIF
    // was registered successfully." The literals hold letters beyond ASCII, so they are decoded as
    // UTF-8; read as Latin-1, each umlaut would show as two wrong characters. This relies on the
    // compiler storing the literals as UTF-8.
    return QString::fromUtf8(t && *t ? t : r->en);
}

} // namespace ToolTexts
