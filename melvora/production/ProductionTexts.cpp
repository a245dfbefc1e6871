/*
 * Looks up a production's status text by two keys, the id giving the row and the language word
 * giving the column. The table is constant and no state is kept between calls. Placeholders and
 * the blanks at the ends of a text come back untouched; filling and joining them is left to the
 * caller.
 */
#include "ProductionTexts.h"

#include "app/Edition.h"

namespace ProductionTexts {

namespace {

// One text in its five languages. The values in kRows are given by position, so a new language or
// a changed order here has to be carried through every row.
struct Row {
    const char *german, *english, *french, *italian, *spanish;
};

// In the order of Id.
constexpr Row kRows[kCount] = {
    {"Bereite Bilder vor", "Prepare pictures", "Préparation des images", "Preparazione delle immagini",
     "Preparando las imágenes"},
    {"Konvertiere Bilder: Bild %1 von %2", "Converting Picture %1 of %2", "Conversion de l'image %1 sur %2",
     "Conversione dell'immagine %1 di %2", "Convirtiendo la imagen %1 de %2"},
    {"Berechne Übergänge", "Calculating slides", "Calcul des transitions", "Calcolo delle transizioni",
     "Calculando las transiciones"},
    {"Berechne Übergänge: Bild %1 von %2", "Calculating slides: Picture %1 of %2",
     "Calcul des transitions : image %1 sur %2", "Calcolo delle transizioni: immagine %1 di %2",
     "Calculando las transiciones: imagen %1 de %2"},
    {"Suche Audiofiles", "Loading audiofiles", "Chargement des fichiers audio", "Caricamento dei file audio",
     "Cargando los archivos de audio"},
    {"Bereite Audio vor", "preparing audio", "Préparation de l'audio", "Preparazione dell'audio",
     "Preparando el audio"},
    {"Bilder zum Video hinzufügen", "Add pictures to video", "Ajout des images à la vidéo",
     "Aggiunta delle immagini al video", "Añadiendo las imágenes al vídeo"},
    {"Konvertiere Audio Dateien, bitte warten Sie...", "Converting AudioFiles, please wait...",
     "Conversion des fichiers audio, veuillez patienter...", "Conversione dei file audio, attendere prego...",
     "Convirtiendo los archivos de audio, espere por favor..."},
    {"Konvertiere Audio Datei Nr. ", "Converting AudioFile Nr. ", "Conversion du fichier audio n° ",
     "Conversione del file audio n. ", "Convirtiendo el archivo de audio n.º "},
    {"lese Bild Nr %d", "read frame nr %d", "lecture de l'image n° %d", "lettura del fotogramma n. %d",
     "leyendo el fotograma n.º %d"},
    {" von ", " of ", " sur ", " di ", " de "},
    {"Video Finalisiert!", "Video Finalized!", "Vidéo finalisée !", "Video finalizzato!", "¡Vídeo finalizado!"},
};

} // namespace

QString text(Id id, const QString &word)
{
    // The id is the row number, with no range check: Id::Of is 10 and picks the eleventh row, so a
    // new id needs its row at the same place. A missing row would still compile and leave null
    // pointers at the end of the table.
    const Row &r = kRows[int(id)];
    const char *t = r.english;
    if (word == Language::German)
        t = r.german;
    else if (word == Language::France)
        t = r.french;
    else if (word == Language::Italian)
        t = r.italian;
    else if (word == Language::Spain)
        t = r.spanish;
    return QString::fromUtf8(t);
}

} // namespace ProductionTexts
