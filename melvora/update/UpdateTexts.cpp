/*
 * Holds the update texts in five languages and fills values into them. A text is found by its id,
 * which is the row number written beside it and counts from 1, and by a language index from 1 to 5
 * that picks the column. messages hands out a run of rows as the list for NetUpdate::MsgStrs, and
 * locale gives the number format that belongs to the same language. FormatUpdateMessage then
 * replaces placeholders such as %s and %.2d. Translations of a row must keep its placeholders in
 * the same order, because arguments are matched by position alone.
 */
#include "UpdateTexts.h"

#include <array>

namespace {

// German, English, Spanish, Italian, French.
using Row = std::array<const char *, 5>;

// clang-format off
const Row kTable[] = {
    /* 1 */ {"CheckUpdate", "Check Update", "Buscar actualización", "Cerca aggiornamento", "Rechercher une mise à jour"},
    /* 2 */ {"Version ", "Version ", "Version ", "Version ", "Version "},
    /* 3 */ {"Online Aktualisierung", "Online Update", "Actualización en línea", "Aggiornamento online", "Mise à jour en ligne"},
    /* 4 */ {"Suche nach Aktualisierungen...", "Checking for updates...", "Buscando actualizaciones...", "Ricerca aggiornamenti...", "Recherche de mises à jour..."},
    /* 5 */ {"Lade Dateien herunter...", "Downloading files...", "Descargando archivos...", "Download dei file...", "Téléchargement des fichiers..."},
    /* 6 */ {"Prozesss fertig!", "Update completed!", "¡Actualización completada!", "Aggiornamento completato!", "Mise à jour terminée !"},
    /* 7 */ {"Aktuelle Version: ", "Update Version: ", "Versión de la actualización: ", "Versione dell'aggiornamento: ", "Version de la mise à jour : "},
    /* 8 */ {"Ziel: %s", "Destination: %s", "Destino: %s", "Destinazione: %s", "Destination : %s"},
    /* 9 */ {"Quelle: %s", "Source: %s", "Origen: %s", "Origine: %s", "Source : %s"},
    /* 10 */ {"Datei: %s", "File: %s", "Archivo: %s", "File: %s", "Fichier : %s"},
    /* 11 */ {"Empfange Datei Information... Bitte warten.", "Retreiving file information... please wait.",
              "Recibiendo información del archivo... espere, por favor.", "Ricezione informazioni sul file... attendere prego.",
              "Réception des informations sur le fichier... veuillez patienter."},
    /* 12 */ {"Fortschritt: %d.%.2d min, Verbleibend: %d.%.2d min  (%.2n von %.2n Kb)",
              "Elapsed: %d.%.2d min, Remaining: %d.%.2d min  (%.2n of %.2n Kb)",
              "Transcurrido: %d.%.2d min, Restante: %d.%.2d min  (%.2n de %.2n Kb)",
              "Trascorso: %d.%.2d min, Rimanente: %d.%.2d min  (%.2n di %.2n Kb)",
              "Écoulé : %d.%.2d min, Restant : %d.%.2d min  (%.2n sur %.2n Ko)"},
    /* 13 */ {"Lade Datei %d von %d herunter", "Downloading file %d of %d", "Descargando archivo %d de %d", "Download del file %d di %d",
              "Téléchargement du fichier %d sur %d"},
    /* 14 */ {"Installiere Datei %d von %d", "Installing file %d of %d", "Instalando archivo %d de %d", "Installazione del file %d di %d",
              "Installation du fichier %d sur %d"},
    /* 15 */ {"Installationsdatei wurde erfolgreich heruntergeladen. Drücken Sie OK um das Setup zu starten.",
              "Setup downloaded successfully. Press OK to start setup.",
              "El programa de instalación se ha descargado correctamente. Pulse Aceptar para iniciar la instalación.",
              "Il programma di installazione è stato scaricato correttamente. Premere OK per avviare l'installazione.",
              "Le programme d'installation a été téléchargé. Appuyez sur OK pour lancer l'installation."},
    /* 16 */ {"Das Programm %s ist noch geöffnet. Bitte schliessen Sie das Programm und drücken Sie OK.",
              "The application, %s, is open. Close the application and press OK to continue.",
              "La aplicación %s está abierta. Ciérrela y pulse Aceptar para continuar.",
              "L'applicazione %s è aperta. Chiuderla e premere OK per continuare.",
              "L'application %s est ouverte. Fermez-la et appuyez sur OK pour continuer."},
    /* 17 */ {"Das Programm ist noch geöffnet. Wollen Sie das Programm schliessen?",
              "Application is still open. Do you want Net Update to close the application?",
              "La aplicación sigue abierta. ¿Desea que Net Update la cierre?",
              "L'applicazione è ancora aperta. Si desidera che Net Update la chiuda?",
              "L'application est toujours ouverte. Voulez-vous que Net Update la ferme ?"},
    /* 18 */ {"&Yes", "Yes", "Sí", "Sì", "Oui"},
    /* 19 */ {"&No", "No", "No", "No", "Non"},
    /* 20 */ {"&OK", "", "Aceptar", "OK", "OK"},
    /* 21 */ {"&Cancel", "Cancel", "Cancelar", "Annulla", "Annuler"},
    /* 22 */ {"&Next >", "Next >", "Siguiente >", "Avanti >", "Suivant >"},
    /* 23 */ {"&Later", "Later", "Más tarde", "Più tardi", "Plus tard"},
    /* 24 */ {"&Finish", "Finish", "Finalizar", "Fine", "Terminer"},
    /* 25 */ {"Warnung", "Warning", "Advertencia", "Avviso", "Avertissement"},
    /* 26 */ {"Fehler", "Error", "Error", "Errore", "Erreur"},
    /* 27 */ {"Information", "Information", "Información", "Informazione", "Information"},
    /* 28 */ {"Eine neue Version ist verfügbar.", "A new version is availabe.", "Hay una nueva versión disponible.",
              "È disponibile una nuova versione.", "Une nouvelle version est disponible."},
    /* 29 */ {"Möchten Sie diese Installationsdatei herunterladen und ausführen?", "Do you want to download latest version?",
              "¿Desea descargar la última versión?", "Scaricare l'ultima versione?", "Voulez-vous télécharger la dernière version ?"},
    /* 30 */ {"Es ist keine neuere Version verfügbar!", "No newer version is available.", "No hay ninguna versión más reciente.",
              "Non è disponibile una versione più recente.", "Aucune version plus récente n'est disponible."},
    /* 31 */ {"Aktualisierung abgebrochen. Folgende Datei wurde nicht gefunden: %s", "Update cancelled. File not found: %s",
              "Actualización cancelada. Archivo no encontrado: %s", "Aggiornamento annullato. File non trovato: %s",
              "Mise à jour annulée. Fichier introuvable : %s"},
    /* 32 */ {"Aktualisierung abgebrochen. Datei korrupt: %s", "Update cancelled. File corrupt: %s",
              "Actualización cancelada. Archivo dañado: %s", "Aggiornamento annullato. File danneggiato: %s",
              "Mise à jour annulée. Fichier corrompu : %s"},
    /* 33 */ {"Sind Sie sicher, daß Sie das Programm schließen möchten?", "Are you sure you want to exit?",
              "¿Está seguro de que desea salir?", "Uscire davvero?", "Voulez-vous vraiment quitter ?"},
    /* 34 */ {"Zielserver ist nicht erreichbar. Bitte überprüfen Sie Ihre Internet Einstellungen.",
              "Host is unreachable. Please check your Internet connection.",
              "No se puede acceder al servidor. Compruebe su conexión a Internet.",
              "Il server non è raggiungibile. Controllare la connessione a Internet.",
              "Le serveur est inaccessible. Vérifiez votre connexion Internet."},
    /* 35 */ {"Die Aktualisierung ist noch nicht abgeschlossen. Möchten Sie wirklich abbrechen?",
              "The update is not complete. Are you sure you want to cancel?",
              "La actualización no ha terminado. ¿Seguro que desea cancelarla?",
              "L'aggiornamento non è completo. Annullarlo davvero?",
              "La mise à jour n'est pas terminée. Voulez-vous vraiment l'annuler ?"},
    /* 36 */ {"Fehler 404 - auf folgende Datei kann nicht zugegriffen werden:", "Error 404: - File not found or inaccessible: ",
              "Error 404: archivo no encontrado o inaccesible: ", "Errore 404: file non trovato o non accessibile: ",
              "Erreur 404 : fichier introuvable ou inaccessible : "},
    /* 37 */ {"Verbindung zum Server wurde unterbrochen. Bitte stellen Sie diese wieder her und versuchen Sie es erneut.",
              "Connection with remote server lost. Restore connection and try again.",
              "Se ha perdido la conexión con el servidor. Restablézcala e inténtelo de nuevo.",
              "Connessione con il server persa. Ripristinare la connessione e riprovare.",
              "Connexion au serveur perdue. Rétablissez la connexion et réessayez."},
    /* 38 */ {"Die Update-Adresse %s wird nicht verwendet: Aktualisierungen werden nur über eine gesicherte Verbindung (https://) geladen.",
              "The update location %s is not used: updates are only downloaded over a secure connection (https://).",
              "No se utiliza la dirección de actualización %s: las actualizaciones solo se descargan mediante una conexión segura (https://).",
              "L'indirizzo di aggiornamento %s non viene utilizzato: gli aggiornamenti vengono scaricati solo tramite una connessione sicura (https://).",
              "L'adresse de mise à jour %s n'est pas utilisée : les mises à jour ne sont téléchargées que par une connexion sécurisée (https://)."},
    /* 39 */ {"Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung trägt keine gültige Unterschrift: %s",
              "Update cancelled. The update description carries no valid signature: %s",
              "Actualización cancelada. La descripción de la actualización no tiene una firma válida: %s",
              "Aggiornamento annullato. La descrizione dell'aggiornamento non ha una firma valida: %s",
              "Mise à jour annulée. La description de la mise à jour ne porte pas de signature valide : %s"},
    /* 40 */ {"Aktualisierung abgebrochen. Die Beschreibung der Aktualisierung ist ungültig: %s",
              "Update cancelled. The update description is invalid: %s",
              "Actualización cancelada. La descripción de la actualización no es válida: %s",
              "Aggiornamento annullato. La descrizione dell'aggiornamento non è valida: %s",
              "Mise à jour annulée. La description de la mise à jour n'est pas valide : %s"},
    /* 41 */ {"Die Verbindung zum Update-Server ist nicht sicher: sein Zertifikat oder sein Name konnte nicht bestätigt werden.",
              "The connection to the update server is not secure: its certificate or name could not be verified.",
              "La conexión con el servidor de actualizaciones no es segura: no se ha podido verificar su certificado o su nombre.",
              "La connessione al server di aggiornamento non è sicura: non è stato possibile verificarne il certificato o il nome.",
              "La connexion au serveur de mise à jour n'est pas sûre : son certificat ou son nom n'a pas pu être vérifié."},
    /* 42 */ {"Aktualisierung abgebrochen. Der Update-Server leitet auf eine ungesicherte Adresse um.",
              "Update cancelled. The update server redirects to an insecure location.",
              "Actualización cancelada. El servidor de actualizaciones redirige a una dirección no segura.",
              "Aggiornamento annullato. Il server di aggiornamento reindirizza a un indirizzo non sicuro.",
              "Mise à jour annulée. Le serveur de mise à jour redirige vers une adresse non sécurisée."},
    /* 43 */ {"Aktualisierung abgebrochen. Die Datei konnte nicht gespeichert werden: %s",
              "Update cancelled. The file could not be saved: %s",
              "Actualización cancelada. No se ha podido guardar el archivo: %s",
              "Aggiornamento annullato. Impossibile salvare il file: %s",
              "Mise à jour annulée. Le fichier n'a pas pu être enregistré : %s"},
};
// clang-format on

int column(int languageIndex)
{
    // Index 1 gives column 0 (German) and 5 gives column 4 (French); anything else, such as 0 or
    // 9, falls back to German. The result is therefore a valid position both in a Row and in the
    // languages of locale.
    return languageIndex >= 1 && languageIndex <= 5 ? languageIndex - 1 : 0;
}

} // namespace

namespace UpdateTexts {

QString text(int id, int languageIndex)
{
    // Ids outside the table give an empty text. Without this test id 0 would read the element
    // before the first row.
    if (id < 1 || id > int(std::size(kTable)))
        return {};
    // Ids count from 1 and the array from 0, so id 4 reads kTable[3], "Checking for updates..." in
    // English. The literals hold accented letters and are decoded as UTF-8.
    return QString::fromUtf8(kTable[id - 1][size_t(column(languageIndex))]);
}

// The position in the list is id - FirstMessage, and NetUpdate::Msg relies on it: msgReallyCancel
// is 32 and its text is row 35, msgSetupReady is 12 and its text is row 15, so position 0 is row
// 3. A row inserted or removed among these would shift the later texts to the wrong message; new
// texts belong at the end of the table.
QStringList messages(int languageIndex)
{
    QStringList out;
    for (int id = FirstMessage; id <= LastMessage; ++id)
        out << text(id, languageIndex);
    return out;
}

QLocale locale(int languageIndex)
{
    // The order must be that of the columns in Row, since column serves as the index for both. A
    // language added to one has to be added to the other at the same place, and the upper limit of
    // 5 raised with it.
    static const QLocale::Language languages[] = {QLocale::German, QLocale::English, QLocale::Spanish,
                                                  QLocale::Italian, QLocale::French};
    return QLocale(languages[column(languageIndex)]);
}

} // namespace UpdateTexts

// Understands a small part of printf style: %s, %d, %n and %%, with an optional precision such as
// %.2d. The format is read once from left to right while next counts the arguments used. "Elapsed:
// %d.%.2d min" with 3 and 7 gives "Elapsed: 3.07 min". Arguments left over at the end are ignored.
// Inserted text goes straight to out and is not read again, so a '%' inside a file name does no
// harm.
QString FormatUpdateMessage(const QString &format, const QVariantList &args, const QLocale &locale)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A '%' as the very last character starts no placeholder and is copied like any other,
        // which also keeps format.at(j) below within the text.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        // %[.precision]type
        qsizetype j = i + 1;
        // -1 stands for no precision given, which has to differ from 0: "%n" shows two decimals,
        // "%.0n" none.
        int precision = -1;
        // Only a precision may stand between '%' and the type. In "%5d" the '5' is taken for the
        // type, so "%5" is copied by the default case, the 'd' follows as plain text and no
        // argument is used.
        if (format.at(j) == u'.') {
            qsizetype k = j + 1;
            while (k < format.size() && format.at(k).isDigit())
                ++k;
            // A dot without digits, as in "%.n", gives 0, because toInt answers 0 for an empty
            // text.
            precision = format.mid(j + 1, k - j - 1).toInt();
            j = k;
        }
        // The format ended within a placeholder, as in "50 %.2"; the rest is copied as it stands
        // and the loop ends, since there is no type to read.
        if (j >= format.size()) {
            out += format.mid(i);
            break;
        }
        const QChar type = format.at(j);
        // With too few arguments an invalid QVariant is used, so %s adds nothing and %d adds 0
        // instead of reading past the list.
        const QVariant arg = next < args.size() ? args.at(next) : QVariant();
        switch (type.unicode()) {
        // next stays where it is, so "%%" takes no argument away from the placeholders after it.
        case '%':
            out += u'%';
            break;
        // A precision is ignored here: "%.3s" inserts the whole text.
        case 's':
            out += arg.toString();
            ++next;
            break;
        case 'd':
            // The precision is the least number of digits, filled with zeros on the left: with 2,
            // 7 becomes "07" and 123 stays "123". This is what makes the seconds in "%d.%.2d min"
            // two digits wide. The locale plays no part here, so the digits are not grouped.
            out += QStringLiteral("%1").arg(arg.toLongLong(), precision > 0 ? precision : 0, 10, QChar(u'0'));
            ++next;
            break;
        case 'n':
            // Decimals and grouping follow the locale: 1234.5 with "%.2n" becomes "1,234.50" in
            // English and "1.234,50" in German. Two decimals are the default.
            out += locale.toString(arg.toDouble(), 'f', precision >= 0 ? precision : 2);
            ++next;
            break;
        default:
            // An unknown type is kept in the output with its '%' and precision and uses no
            // argument, so a mistake in a text stays visible instead of shifting the values after
            // it.
            out += format.mid(i, j - i + 1);
            break;
        }
        // Moves to the type character, and the loop's ++i then steps past it. For "%.2d" starting
        // at 3 the type is at 6, so reading goes on at 7.
        i = j;
    }
    return out;
}
