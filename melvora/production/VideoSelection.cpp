/*
 * Answers the questions the video windows ask about formats and wording, and keeps no state
 * between calls beyond constant tables. A page leads to its list of entries, and the format code
 * of the chosen entry later decides which completion texts and buttons apply. Wording is chosen by
 * a language word that almost every text function passes to one shared picker, which falls back to
 * English. The AVI part is separate: a table links four-character codes to FFmpeg encoder names,
 * and libavcodec is asked at run time which of them exist, so the codec list can differ between
 * systems.
 */
#include "VideoSelection.h"

#include <QDir>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace VideoSelection {

namespace {

// The comparison is exact and case-sensitive, so "German" does not count as "GERMAN" and ends up
// with the English text.
bool is(const QString &lang, const char *word) { return lang == QLatin1String(word); }

// Picks the text for a language word; English for anything unknown.
QString pick(const QString &lang, const QString &de, const QString &en, const QString &es, const QString &it,
             const QString &fr)
{
    // The words mix languages and countries: "SPAIN" and "FRANCE" are matched, while "SPANISH" or
    // "FRENCH" would fall through to English. The five texts share one type, so a call that swaps
    // two of them still compiles; the order is German, English, Spanish, Italian, French.
    if (is(lang, "GERMAN"))
        return de;
    if (is(lang, "SPAIN"))
        return es;
    if (is(lang, "ITALIAN"))
        return it;
    if (is(lang, "FRANCE"))
        return fr;
    return en;
}

// Where the video went: the real folder; the old Windows phrase only when
// the caller does not know it.
QString folderPhrase(const QString &lang, const QString &videoFolder)
{
    // Both forms of the phrase begin with a blank, because the portal text in completion() appends
    // it directly to a translated sentence. cleanPath drops a trailing slash, so "/home/u/videos/"
    // becomes " /home/u/videos".
    if (!videoFolder.isEmpty()) {
        QString folder = QDir::cleanPath(videoFolder);
        return u' ' + QDir::toNativeSeparators(folder);
    }
    return is(lang, "GERMAN") ? QStringLiteral(" Eigene Dateien\\Eigene Diashows\\DVD Diashow")
                              : QStringLiteral(" Documents\\Slideshows\\DVD Slideshow");
}

} // namespace

// The third value is either one of the negative markers from the header or a fixed resolution
// number. Codes are not unique within a page: three portable entries carry "MP4" and differ only
// in label and resolution, so a choice has to be identified by its row, not by its code.
QList<Entry> entries(Page page)
{
    switch (page) {
    case Page::Cd:
        return {{QStringLiteral("VCD - Video CD für einen DVD Player"), QStringLiteral("VCD"), kPreset},
                {QStringLiteral("SVCD - Super Video CD für einen DVD Player"), QStringLiteral("SVCD"), kPreset},
                {QStringLiteral("DIVX4 - DivX Video für einen DivX fähigen DVD Player"), QStringLiteral("DIVX4"),
                 kUserResolution}};
    case Page::Dvd:
        return {{QStringLiteral("DIVX4 - für DivX4 fähigen DVD Player oder für DVD Video mit Nero Vision"),
                 QStringLiteral("DIVX4"), kUserResolution},
                {QStringLiteral("MPEG2 Video -  für einen DVD Player"), QStringLiteral("DVD"), kPreset}};
    case Page::Pc:
        return {{QStringLiteral("PC Video - Divx"), QStringLiteral("DIVX4"), kUserResolution},
                {QStringLiteral("PC Video - Mpeg 4 Video"), QStringLiteral("MP4"), kUserResolution},
                {QStringLiteral("PC Video - WMV"), QStringLiteral("WMV"), kUserResolution}};
    case Page::Web:
        return {{QStringLiteral("ShockWaveFlash Video SWF"), QStringLiteral("SWF"), kUserResolution},
                {QStringLiteral("FlashVideo FLV"), QStringLiteral("FLV"), kUserResolution}};
    case Page::Portable:
        return {{QStringLiteral("MP3 Player, einige Handys (Mpeg4 Format)"), QStringLiteral("MP4"), kUserResolution},
                {QStringLiteral("IPod (Mpeg4 Format) 320 x 240"), QStringLiteral("IPOD"), 10},
                {QStringLiteral("IPhone (Mpeg4 Format) 320 x 240"), QStringLiteral("MP4"), 10},
                {QStringLiteral("IPhone4 (Mpeg4 Format) 960 x 640"), QStringLiteral("MP4"), 17},
                {QStringLiteral("IPad (Mpeg4 Format) 640 x 480"), QStringLiteral("IPAD"), 16},
                {QStringLiteral("3GP - Nokia Handys, MP3/Media Player"), QStringLiteral("3GP"), kGp3List},
                {QStringLiteral("PSP - Playstation Portable 480 x 272"), QStringLiteral("PSP"), 15},
                {QStringLiteral("DivX4 -  Divx Player"), QStringLiteral("DIVX4"), kUserResolution}};
    }
    // Reached only with a value outside the enumeration. Having no default case lets compilers
    // warn when a new page is added without its entries.
    return {};
}

int defaultEntry(Page page)
{
    // This is a row in the list from entries(), so reordering that list changes the default: row 1
    // of the Cd page is SVCD, and row 0 of the Dvd page is DIVX4.
    return page == Page::Cd ? 1 : 0;
}

int defaultResolution(Page page)
{
    return page == Page::Dvd ? 4 : 0;
}

bool burnApplies(const QString &code)
{
    // "DVD" answers false although it is a disc preset too. completion() tests the same two codes
    // for its disc texts, so a code added here needs a look there as well.
    return code == u"VCD" || code == u"SVCD";
}

Completion completion(const CompletionInput &in, const std::function<QString(int)> &translate)
{
    const QString &l = in.languageWord;
    const QString phrase = folderPhrase(l, in.videoFolder);
    Completion c;
    // The order of the tests is the order of precedence. A failure wins over an abort when both
    // flags are set, and both come before any text that names a finished file. These two branches
    // also switch off linkAndPath, which is on by default.
    if (in.engineFailed) {
        c.mainLabel = translate(4606);
        c.subLabel = translate(4615);
        c.linkAndPath = false;
        return c;
    }
    if (in.aborted) {
        c.mainLabel = translate(4605);
        c.subLabel = translate(4614);
        c.linkAndPath = false;
        return c;
    }
    // Checked before the format code, so with the portal option even a "VCD" job gets the portal
    // texts and upload buttons, and no guide button.
    if (in.portalTarget) {
        c.mainLabel = translate(4608);
        c.subLabel = translate(4627) + phrase;
        c.uploadButtons = true;
        return c;
    }
    if (in.code == u"VCD" || in.code == u"SVCD") {
        // Text numbers come in pairs by disc type: VCD uses 4607 with 4622 and 4623 around the
        // folder, SVCD uses 4608 with 4624 and 4625.
        const bool vcd = in.code == u"VCD";
        c.guideButton = true;
        c.mainLabel = translate(vcd ? 4607 : 4608);
        c.subLabel = translate(vcd ? 4622 : 4624) + u' ' + phrase + u' ' + translate(vcd ? 4623 : 4625);
        return c;
    }
    c.mainLabel = in.melvoraEdition
        ? pick(l, QStringLiteral("Das Video Melvora wurde fertig gestellt"), QStringLiteral("Video Melvoran complete"),
               QStringLiteral("Vídeo Melvoran completado"), QStringLiteral("Video Melvoran completato"),
               QStringLiteral("Vidéo Melvoran complet"))
        : pick(l, QStringLiteral("Die Video Diashow wurde fertig gestellt"), QStringLiteral("Video Slideshow complete"),
               QStringLiteral("Presentación de vídeo completada"), QStringLiteral("Presentazione video completata"),
               QStringLiteral("Vidéo Diaporama complet"));
    const QString location = pick(l, QStringLiteral("Pfad zur Datei: "), QStringLiteral("Location in Filesystem: "),
                                  QStringLiteral("Localización en el Sistema de Ficheros: "),
                                  QStringLiteral("Posizione nel Filesystem: "),
                                  QStringLiteral("Emplacement dans le Fichier Système: "));
    // Codes for which the folder alone is enough. Others, such as "DIVX4" and "DVD", fall through
    // to the copying and burning advice below with the guide button. The lookup is case-sensitive,
    // and the list is built once, on the first call that gets this far.
    static const QStringList plain = {"SWF", "FLV", "MP4", "3GP", "IPAD", "IPOD", "PSP", "WMV"};
    if (plain.contains(in.code)) {
        c.subLabel = location + phrase;
        c.uploadButtons = in.code == u"SWF" || in.code == u"FLV";
        return c;
    }
    c.guideButton = true;
    c.subLabel = pick(l,
                      QStringLiteral("Brennen Sie die erstellte Videodatei auf CD als DatenCd oder DatenDVD oder "
                                     "übertragen Sie die Datei auf Ihren USB Stick oder per LAN auf einen anderen PC "
                                     "oder DivX Player.  "),
                      QStringLiteral("Burn the Video File on CD, Format: Data CD or Data DVD or copy the File to your "
                                     "USB Flash Drive or by LAN on another PC or DivX Player.  "),
                      QStringLiteral("Grabe el archivo de vídeo en un CD o DVD de datos o copie el archivo a su memoria "
                                     "USB o por red a otro PC o reproductor DivX.  "),
                      QStringLiteral("Masterizzi il file video su CD o DVD dati o copi il file sulla chiavetta USB o "
                                     "in rete su un altro PC o lettore DivX.  "),
                      QStringLiteral("Gravez le fichier vidéo sur un CD ou DVD de données ou copiez le fichier sur "
                                     "votre clé USB ou par réseau sur un autre PC ou lecteur DivX.  "))
        + location + phrase;
    return c;
}

QString abortQuestion(const QString &l, bool melvoraEdition)
{
    // The edition changes the wording only for "GERMAN" and "ENGLISH"; the other languages have a
    // single question for both editions.
    if (is(l, "GERMAN"))
        return melvoraEdition ? QStringLiteral("Die Erstellung des Melvoraes läuft gerade, wollen Sie diese abbrechen?")
                              : QStringLiteral("Die Erstellung der Video Diashow läuft gerade, wollen Sie diese abbrechen?");
    if (is(l, "ENGLISH"))
        return melvoraEdition ? QStringLiteral("Creating Video photo archive. Do you really want to Abort?")
                              : QStringLiteral("Creating Video Slideshow. Do you really want to Abort?");
    // The German slot can stay empty because "GERMAN" has already returned above. A word pick()
    // does not know gets the English slideshow question whatever the edition.
    return pick(l, {}, QStringLiteral("Creating Video Slideshow. Do you really want to Abort?"),
                QStringLiteral("Creación de diapositivas de vídeo. ¿Estás seguro que quieres abortar?"),
                QStringLiteral("Creazione di presentazione video. Sei sicuro di voler interrompere?"),
                QStringLiteral("Création de diaporama vidéo. Voulez-vous vraiment faire avorter?"));
}

QString portableCaption(const QString &l, bool melvoraEdition)
{
    // Follows the same scheme as abortQuestion(): German and English depend on the edition, the
    // rest share one caption through pick().
    if (is(l, "GERMAN"))
        return melvoraEdition ? QStringLiteral("Melvora für portables Gerät erstellen")
                              : QStringLiteral("Diashow für portables Gerät erstellen");
    if (is(l, "ENGLISH"))
        return melvoraEdition ? QStringLiteral("Melvoran for a portable device")
                              : QStringLiteral("Slideshow for a portable device");
    return pick(l, {}, QStringLiteral("Slideshow for a portable device"),
                QStringLiteral("Crear presentaciones de diapositivas para un dispositivo móvil"),
                QStringLiteral("Creare Slideshow per un dispositivo mobile"),
                QStringLiteral("Créer un diaporama pour un appareil mobile"));
}

QString openFolderCaption(const QString &l)
{
    return pick(l, QStringLiteral("Ordner mit bereits erstellten Videos öffnen"),
                QStringLiteral("Open Directory including pre-created Video Files"),
                QStringLiteral("Abrir Directory incluyendo archivos deVvídeo creados previamente"),
                QStringLiteral("Apri Directory compresi i file Video creati in precedenza"),
                QStringLiteral("Ouvrir le dossier, y compris déjà publié des fichiers Vidéo"));
}

CompletionButtons completionButtons(const QString &l)
{
    // Each return fills the struct by position as folder, USB, link, so the order of the strings
    // matters. "ENGLISH" has its own branch, and the final return serves only unknown words, with
    // a slightly different folder caption.
    if (is(l, "GERMAN"))
        return {QStringLiteral("Video Ordner öffnen"), QStringLiteral("auf USB Gerät kopieren"),
                QStringLiteral("Link kopieren")};
    if (is(l, "ENGLISH"))
        return {QStringLiteral("Open Video Directory"), QStringLiteral("copy to USB Device"), QStringLiteral("Copy Link")};
    if (is(l, "ITALIAN"))
        return {QStringLiteral("Apri Video Directory"), QStringLiteral("Copia por Memoria USB"), QStringLiteral("Copia Link")};
    if (is(l, "SPAIN"))
        return {QStringLiteral("abierta Video Directorio"), QStringLiteral("Copia al Memoria USB"),
                QStringLiteral("Copiar enlace")};
    if (is(l, "FRANCE"))
        return {QStringLiteral("ouverte Vidéo Dossier"), QStringLiteral("Copie vers périphérique USB"),
                QStringLiteral("Copier le lien")};
    return {QStringLiteral("open video folder"), QStringLiteral("copy to USB Device"), QStringLiteral("Copy Link")};
}

QString noCompressionText(const QString &l)
{
    return is(l, "GERMAN")
        ? QStringLiteral("Anmerkung: Ohne Kompression wird das Audio nicht hinzugefügt und die Videodatei wird sehr groß!")
        : QStringLiteral("Note: Without Compression, Audio will not be added and videofile will grow extremely!");
}

QString fieldLabel(FieldLabel label, const QString &l)
{
    switch (label) {
    case FieldLabel::Resolution:
        return pick(l, QStringLiteral("Auflösung"), QStringLiteral("Resolution"), QStringLiteral("Resolución"),
                    QStringLiteral("Risoluzione"), QStringLiteral("Résolution"));
    case FieldLabel::Free:
        return pick(l, QStringLiteral("Frei"), QStringLiteral("Free"), QStringLiteral("Libre"), QStringLiteral("Libero"),
                    QStringLiteral("Libre"));
    case FieldLabel::Quality:
        return pick(l, QStringLiteral("Qualität"), QStringLiteral("Quality"), QStringLiteral("Calidad"),
                    QStringLiteral("Qualità"), QStringLiteral("Qualité"));
    }
    // Only a value that is no enumerator gets here, and it yields an empty label.
    return {};
}

namespace {

// Plain C strings keep the table a compile-time constant. Its order is also the order in which
// aviCodecList() offers the codes. Rows may be excluded from that list and still be found by
// aviEncoderOf(), for example "IYUV", which resolves to "rawvideo".
struct AviCodec {
    const char *fourcc;
    const char *encoder;
};

// The video encoders AVI can carry, by the four-character code they write.
// Which of them exist depends on how FFmpeg was built.
constexpr AviCodec kAviCodecs[] = {
    {"XVID", "libxvid"}, {"FMP4", "mpeg4"},  {"H264", "libx264"},   {"MJPG", "mjpeg"},
    {"MP42", "msmpeg4v2"}, {"DIV3", "msmpeg4"}, {"HFYU", "huffyuv"}, {"FFV1", "ffv1"},
    {"CVID", "cinepak"}, {"MSVC", "msvideo1"}, {"IYUV", "rawvideo"},
};

} // namespace

bool aviCodecExcluded(const QString &fourcc)
{
    // Compressors that write unusable slideshow videos or none at all.
    static const char *const excluded[] = {"LEAD", "XEB", "NERO", "CVID", "IV32", "IV41", "IV50", "IYUV", "MSVC"};
    // Only the first four characters count, in upper case, so "cvid" is caught. The test is
    // "contains" rather than "equals", which lets the three-letter "XEB" match any code that has
    // it at either position. An empty code is not excluded.
    const QString code = fourcc.left(4).toUpper();
    for (const char *e : excluded)
        if (code.contains(QLatin1String(e)))
            return true;
    return false;
}

QString aviEncoderOf(const QString &fourcc)
{
    // Case is ignored here, so "xvid" finds "libxvid". The result is only the name from the table;
    // whether the encoder exists in this FFmpeg build is checked by the callers that need it.
    for (const AviCodec &c : kAviCodecs)
        if (fourcc.compare(QLatin1String(c.fourcc), Qt::CaseInsensitive) == 0)
            return QLatin1String(c.encoder);
    return {};
}

QStringList aviCodecList(const QString &l)
{
    // The first entry is a translated phrase, not a code, so it is recognised by its position;
    // aviEncoderOf() answers empty for it.
    QStringList list{pick(l, QStringLiteral("Keine Kompression"), QStringLiteral("No Compression"),
                          QStringLiteral("Sin compresión"), QStringLiteral("Nessuna compressione"),
                          QStringLiteral("Pas de Compression"))};
    // A code must pass both tests: its encoder is present in the libavcodec in use, and it is not
    // excluded. A missing libxvid, for instance, drops "XVID", and with no match at all the list
    // still holds the first entry.
    for (const AviCodec &c : kAviCodecs)
        if (avcodec_find_encoder_by_name(c.encoder) && !aviCodecExcluded(QLatin1String(c.fourcc)))
            list << QLatin1String(c.fourcc).left(4);
    return list;
}

QString encoderTitle(const QString &codec)
{
    // A code from the table is turned into its encoder name, while any other text is taken as an
    // encoder name already: "FMP4" and "mpeg4" give the same title.
    const QString name = aviEncoderOf(codec).isEmpty() ? codec : aviEncoderOf(codec);
    const AVCodec *encoder = avcodec_find_encoder_by_name(name.toLatin1().constData());
    // Unknown names and encoders absent from this build give an empty title.
    if (!encoder)
        return {};
    // long_name may be null in FFmpeg builds configured for small size, so the short name stands
    // in for it. The encoder description belongs to libavcodec and must not be freed.
    return name + QStringLiteral(" - ") + QString::fromUtf8(encoder->long_name ? encoder->long_name : encoder->name);
}

} // namespace VideoSelection
