/*
 * Holds fixed interface texts in five languages and picks them by language word and edition. The
 * functions keep no state and depend only on their arguments. They test for English, Italian,
 * Spanish and French by name and treat whatever is left as German, so an unknown word gives German
 * text instead of an empty one. The edition flag changes only some of the texts, and which ones
 * differs between languages.
 */
#include "AppTexts.h"

#include "Edition.h"

namespace AppTexts {

// AppContext::ConfirmStopProduction() shows this as a yes/no question where Yes stops the
// production, so a new wording must still ask whether to abort, not whether to go on. Only the
// English and German questions differ by edition; the other three ignore the flag.
QString stopProductionQuestion(const QString &w, bool melvora)
{
    if (w == Language::English)
        return melvora ? QStringLiteral("Creating Video photo archive. Do you really want to Abort?")
                       : QStringLiteral("Creating Video Slideshow. Do you really want to Abort?");
    if (w == Language::Spain)
        return QStringLiteral("Creación de diapositivas de vídeo. ¿Estás seguro que quieres abortar?");
    if (w == Language::Italian)
        return QStringLiteral("Creazione di presentazione video. Sei sicuro di voler interrompere?");
    if (w == Language::France)
        return QStringLiteral("Création de diaporama vidéo. Voulez-vous vraiment faire avorter?");
    return melvora ? QStringLiteral("Die Erstellung des Melvoraes läuft gerade, wollen Sie diese abbrechen?")
                   : QStringLiteral("Die Erstellung der Video Diashow läuft gerade, wollen Sie diese abbrechen?");
}

// Returns the title first and the text second. Type 1 is about inserting pictures and type 2 about
// effects; any other number, 0 or 3 for example, gives the hint to open pictures first. Every
// switch has a default that returns, so a language block never runs on into the German texts at
// the end.
Balloon balloon(int type, const QString &w, bool melvora)
{
    // The English titles use an en dash, the others a hyphen.
    const QString help = QStringLiteral("Help \u2013 ");
    if (w == Language::English) {
        switch (type) {
        case 1: return {help + QStringLiteral("Insert Pictures"),
                        QStringLiteral("Move selected Pictures with pressed Mouse Button from Source to Target Window or use Doubleclick.")};
        // The escape is \r alone, a carriage return between the two halves of the sentence; the
        // letters after it belong to the word "or". The type 2 texts of the other languages are
        // built the same way, so "\ro" in Italian is a carriage return and the word "o".
        case 2: return {help + QStringLiteral("Select Effects"),
                        QStringLiteral("Doubleclick the Effect you want to use\ror move Effect to selected Picture with pressed left Mouse Button.")};
        default: return {help + QStringLiteral("Pictures"), QStringLiteral("At first you have to open your own pictures here")};
        }
    }
    // The Italian, Spanish and French hints are the same for both editions.
    if (w == Language::Italian) {
        switch (type) {
        case 1: return {QStringLiteral("Aiuto - Inserire Immagini"),
                        QStringLiteral("Sposta le foto con un selezionato con il tasto premuto da sorgenti a fine finestra o utilizzare Doubleclick.")};
        case 2: return {QStringLiteral("Aiuto - Selezionare Effetti"),
                        QStringLiteral("Doubleclick effetti che si desidera utilizzare\ro spostare Effetto di immagini selezionate con il tasto del mouse premuto.")};
        default: return {QStringLiteral("Aiuto - Immagini"), QStringLiteral("In un primo momento si deve aprire una tua foto qui")};
        }
    }
    if (w == Language::Spain) {
        switch (type) {
        case 1: return {QStringLiteral("Ayuda - Insertar Imágenes"),
                        QStringLiteral("Mover las imágenes seleccionadas con el botón del ratón pulsado desde el código fuente de la ventana de destino o el uso Doubleclick.")};
        case 2: return {QStringLiteral("Ayuda - Seleccione Efectos"),
                        QStringLiteral("Doble click en el efecto que desea utilizar\ro mover a una selección de efectos de imagen con el botón del ratón pulsado.")};
        default: return {QStringLiteral("Ayuda - Imágenes"), QStringLiteral("Al principio tiene que abrir sus propias imágenes aquí")};
        }
    }
    if (w == Language::France) {
        switch (type) {
        case 1: return {QStringLiteral("Aide - Insérer Images"),
                        QStringLiteral("Déplacer, sélectionnez Photos avec bouton de la souris enfoncé Source de fenêtre cible ou Doubleclick.")};
        case 2: return {QStringLiteral("Aide - Sélectionnez Effets"),
                        QStringLiteral("Doubleclick l effet que vous souhaitez utiliser\rou pour effet de déplacer l image sélectionnée avec la souris bouton enfoncé.")};
        default: return {QStringLiteral("Aide - Images"), QStringLiteral("Au début, vous devez ouvrir vos propres photos ici")};
        }
    }
    // Reached for German and for any word not matched above.
    switch (type) {
    // The only hint that depends on the edition. It is joined from three pieces, and the blanks at
    // the end of the first and the start of the last keep the words apart: "für " + "die Diashow"
    // + " mit gedrückter".
    case 1: return {QStringLiteral("Hilfe - Bilder auswählen"),
                    QStringLiteral("Ziehen Sie die gewünschten Bilder für ")
                        + (melvora ? QStringLiteral("das Melvora") : QStringLiteral("die Diashow"))
                        + QStringLiteral(" mit gedrückter Maustaste vom Quellfenster ins Zielfenster.")};
    case 2: return {QStringLiteral("Hilfe - Effekte auswählen"),
                    QStringLiteral("Klicken Sie doppelt auf den gewünschten Übergang, um diesen dem ausgewählten Bild hinzuzufügen\roder ziehen Sie den Übergang mit gedrückter linker Maustaste auf das Bild.")};
    default: return {QStringLiteral("Hilfe - Bilder"), QStringLiteral("Öffnen Sie zuerst hier Ihre Eigenen Bilder")};
    }
}

// Each branch fills the whole structure from a list of ten values that are matched to the fields
// by position alone. Two swapped strings would still compile and put captions in the wrong places,
// so a new field needs its value at the same position in all five lists. In every language the
// fourth value, the player caption, depends on the edition.
FixedCaptions fixedCaptions(const QString &w, bool melvora)
{
    FixedCaptions c;
    // Only the English and German lists supply the tenth value, the backup caption, and both word
    // it by edition.
    if (w == Language::English) {
        c = {QStringLiteral("Insert Page with Text"), QStringLiteral("Display Selection of Transition"),
             QStringLiteral("Start Demo Video"),
             melvora ? QStringLiteral("Start photo archive Player") : QStringLiteral("Start Slideshow Player"),
             QStringLiteral("Show Ballon Hints"), QStringLiteral("Previous Step"), QStringLiteral("Next Step"),
             QStringLiteral("Settings for active picture"), QStringLiteral("Select Transitions"),
             melvora ? QStringLiteral("Backup / restore photo archives") : QStringLiteral("Backup / restore Slideshows")};
    } else if (w == Language::Italian) {
        // The closing {} leaves the backup caption empty, as in the Spanish and French lists, so
        // whoever uses it must cope with an empty text.
        c = {QStringLiteral("Inserire una Pagina con il Testo"), QStringLiteral("Mostra Selezione di Transizione"),
             QStringLiteral("Inizio Video Demo"),
             melvora ? QStringLiteral("Avvia photo archive Player") : QStringLiteral("Avvia Slideshow Player"),
             QStringLiteral("Visualizza Istruzioni"), QStringLiteral("Indietro  Procedere"),
             QStringLiteral("Prossimo Procedere"), QStringLiteral("Impostazioni per attiva Immagine"),
             QStringLiteral("Selezione Transizioni"), {}};
    } else if (w == Language::Spain) {
        c = {QStringLiteral("Insertar una Página con Texto"), QStringLiteral("Mostrar la Selección de la Transición"),
             QStringLiteral("Inicio Video Demo"),
             melvora ? QStringLiteral("Arrancar Reproductor photo archive") : QStringLiteral("Arrancar Reproductor Slideshow"),
             QStringLiteral("Mostrar Instrucciones"), QStringLiteral("Paso anterior"), QStringLiteral("Paso siguiente"),
             QStringLiteral("Ajustes de Imagen activa"), QStringLiteral("Selección de Transiciones"), {}};
    } else if (w == Language::France) {
        c = {QStringLiteral("Ajouter une Page avec du Texte"), QStringLiteral("Sélection de l affichage de la Transition"),
             QStringLiteral("Vidéo de démonstration"),
             melvora ? QStringLiteral("Lancer Lecteur photo archive") : QStringLiteral("Lancer Lecteur Slideshow"),
             QStringLiteral("Voir instructions Aide"), QStringLiteral("Étape précédente"), QStringLiteral("Étape suivant"),
             QStringLiteral("Paramètres de l image active"), QStringLiteral("Transitions de Sélection"), {}};
    } else {
        // Here the {} stands in eighth place and leaves the caption for the active picture's
        // settings empty. It cannot be dropped: "Auswahl Übergänge" would move up into that field
        // and the backup caption into the one after it.
        c = {QStringLiteral("Textseite einfügen"), QStringLiteral("Übergangsauswahl anzeigen"),
             QStringLiteral("Demo Video starten"),
             melvora ? QStringLiteral("Melvora Player starten") : QStringLiteral("Diashow Player starten"),
             QStringLiteral("Hilfe Hinweis anzeigen"), QStringLiteral("Vorheriger Schritt"),
             QStringLiteral("Nächster Schritt"), {}, QStringLiteral("Auswahl Übergänge"),
             melvora ? QStringLiteral("Melvora Komplettsicherung") : QStringLiteral("Diashow Komplettsicherung")};
    }
    return c;
}

} // namespace AppTexts
