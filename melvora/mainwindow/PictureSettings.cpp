/*
 * Translates between a picture row's text cells and the values of the per-picture dialog, and
 * picks dialog words by language. ValuesOfRow reads a row through SecondsOfTimeCell, and WriteBack
 * stores the applied values in the same form, so a written row reads back unchanged while its
 * seconds lie in the dialog's range.
 */
#include "PictureSettings.h"

#include "app/Edition.h"

#include <QRegularExpression>

#include <algorithm>

namespace PictureSettings {

// "12 SEC" loses its unit and gives 12, "900 sec" is cut to 750 and "0 sec" raised to 1. An empty
// cell or "2.5 sec" is no whole number for toInt and gives 3 without reaching the clamp.
int SecondsOfTimeCell(const QString &cell)
{
    static const QRegularExpression sec(QStringLiteral(" sec"), QRegularExpression::CaseInsensitiveOption);
    QString text = cell;
    text.remove(sec);
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok)
        return 3;
    return std::clamp(seconds, kMinSeconds, kMaxSeconds);
}

Values ValuesOfRow(const PictureEntry &row)
{
    return {SecondsOfTimeCell(row.GTime), row.GText, row.GEffect};
}

// The unit is written as " sec" in every interface language, because SecondsOfTimeCell strips just
// that word when the row is read again. The seconds are not clamped here, so the caller has to
// pass a value in range. The flag is only ever raised.
void WriteBack(PictureEntry &row, const Values &values, bool &modified)
{
    row.GTime = QString::number(values.seconds) + QStringLiteral(" sec");
    row.GText = values.caption;
    row.GEffect = values.transition;
    modified = true;
}

Captions DialogCaptions(const QString &languageWord)
{
    if (languageWord == Language::English)
        return {QStringLiteral("Settings for active picture"), QStringLiteral("Effect"), QStringLiteral("Display Time"),
                QStringLiteral("Apply"), QStringLiteral("Repeat Transition"), QStringLiteral("Picture alignment")};
    if (languageWord == Language::Italian)
        return {QStringLiteral("Impostazioni per attiva Immagine"), QStringLiteral("Effetto"),
                QStringLiteral("Display Tempo"), QStringLiteral("Applicare"), QStringLiteral("Ripetere Transizione"),
                QStringLiteral("Immagine di allineamento")};
    if (languageWord == Language::Spain)
        return {QStringLiteral("Ajustes de Imagen activa"), QStringLiteral("Efecto"), QStringLiteral("Mostrar hora"),
                QStringLiteral("Aplicar"), QStringLiteral("Repita Transición"), QStringLiteral("Imagen de alineación")};
    if (languageWord == Language::France)
        return {QStringLiteral("Paramètres de l image active"), QStringLiteral("Effect"),
                QStringLiteral("Durée d affichage"), QStringLiteral("Appliquer"), QStringLiteral("Répéter Transition"),
                QStringLiteral("Alignement de l image")};
    return {QStringLiteral("Einstellungen für aktuelles Bild"), QStringLiteral("Effekt"), QStringLiteral("Anzeige Zeit"),
            QStringLiteral("Anwenden"), QStringLiteral("Effekt wiederholen"), QStringLiteral("Bildausrichtung")};
}

QString SecondsUnit(const QString &languageWord)
{
    if (languageWord == Language::English)
        return QStringLiteral("seconds");
    if (languageWord == Language::Italian)
        return QStringLiteral("secondi");
    if (languageWord == Language::Spain)
        return QStringLiteral("segundos");
    if (languageWord == Language::France)
        return QStringLiteral("secondes");
    return QStringLiteral("Sekunden");
}

} // namespace PictureSettings
