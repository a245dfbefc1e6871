/*
 * Keeps the burner's texts in one fixed table and finds them by key. The constructor settles the
 * language once, and each lookup then walks the table and decodes the German or the English column
 * of the matching row. Callers join some texts with their own values, which is why a few end in a
 * blank or an open bracket.
 */
#include "BurnTexts.h"

namespace {

// Both texts point at string literals, so a row owns nothing and the whole table can be built at
// compile time.
struct Entry {
    BurnText key;
    const char *german;
    const char *english;
};

// UTF-8 source text.
constexpr Entry kTexts[] = {
    {BurnText::Window, "Brennmodul", "Burning Unit"},
    {BurnText::ProgressLabel, "Fortschritt :", "Progress: "},
    {BurnText::SourceGroup, "Typ und Quellen", "Type and Source"},
    {BurnText::DriveLabel, "Bitte wählen Sie Ihren Brenner aus :", "Please choose your recorder: "},
    {BurnText::TypeVideoCd, "Typ: VideoCD / SuperVideoCD", "Type: VideoCD / SuperVideoCD"},
    {BurnText::Source, "Quelle: ", "Source: "},
    {BurnText::EraseCdRw, "CD-RW Löschen", "Erase CD-RW"},
    {BurnText::WriteCd, "CD Brennen", "Write CD-R"},
    {BurnText::TypeDataDisc, "Typ: CD / DVD-ROM", "Type: CD / DVD-ROM"},
    {BurnText::EraseDataDisc, "CD/DVD-RW Löschen", "Erase CD-RW"},
    {BurnText::WriteDataDisc, "CD/DVD Brennen", "Write CD-R"},
    {BurnText::NoRecorder, "Es wurde kein geeigneter CD oder DVD-Brenner gefunden!", "No compatible recorder found!"},
    {BurnText::NoData, "Keine Daten zum Brennen gefunden", "No Data for writing found!"},
    {BurnText::CueSheetError, "Fehler beim Laden des Cuesheets !", "Error while reading cuesheet"},
    {BurnText::Title, "Brennmodul", "Burning Unit"},
    {BurnText::InsertMedia, "Bitte legen Sie ein beschreibares Medium ein !", "Please insert writable media!"},
    {BurnText::NotEnoughSpace, "Es ist nicht genuegend freier Speicherplatz auf dem Datenträger",
     "Not enough free space on Harddisc!"},
    {BurnText::WritingCueSheet, "Brenne Cuesheet", "Writing cuesheet"},
    {BurnText::StartBurning, "Soll der Brennvorgang gestartet werden? ", "Start Burning?"},
    {BurnText::StartWriting, "Brennvorgang starten?", "Start writing?"},
    {BurnText::NeededSpace, "Benötigter Speicherplatz: ", "Needed Space: "},
    {BurnText::WriteError, "Während des Schreibvorgangs ist ein Fehler aufgetreten(", "An Error occured during writing("},
    {BurnText::WriteFinished, "Der Datenträger wurde erfolgreich fertig gestellt", "Writing was finished successfully"},
    {BurnText::NoDisc, "Medium: Keine Disc eingelegt", "Medium: No Disc inserted"},
    {BurnText::EraseError, "Es ist ein Fehler beim Löschen des Datenträgers aufgetreten", "An error occured while erasing"},
    {BurnText::Erased, "Der Datenträger wurde erfolgreich gelöscht", "CD-RW erased successfull"},
    {BurnText::Erasing, "Lösche Disk...", "Erasing Disc..."},
    {BurnText::ImageFile, "ISO image file …", "ISO image file …"},
    {BurnText::ImageFileDialog, "Abbilddatei wählen", "Choose the image file"},
    {BurnText::VcdCreateError, "Error while creating VCD / SVCD !", "Error while creating VCD / SVCD !"},
};

} // namespace

// The whole word has to match, though not its case: "german" selects German, while an empty word
// or "GERMAN " with a trailing blank selects English.
BurnTexts::BurnTexts(const QString &languageWord)
    : m_german(languageWord.compare(QLatin1String("GERMAN"), Qt::CaseInsensitive) == 0)
{
}

QString BurnTexts::operator()(BurnText key) const
{
    // Rows are matched by key and not by position, so their order need not follow the enum. If a
    // key had two rows, the first would win.
    for (const Entry &e : kTexts)
        if (e.key == key)
            return QString::fromUtf8(m_german ? e.german : e.english);
    // A key without a row gives a null string and no error, so a new enum value needs its row in
    // the table as well.
    return {};
}
