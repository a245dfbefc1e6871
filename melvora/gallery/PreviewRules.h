#pragma once

#include <QString>

// What the gallery preview window decides from the address it shows.
namespace PreviewRules {

// The red line about the slideshow page working only online.
inline bool showsSlideshowInfo(const QString &address)
{
    return address.contains(QLatin1String("slideshow.html"));
}

// A PDF or DOC document, which the window leaves by going back one step.
inline bool isDocument(const QString &address)
{
    return address.contains(QLatin1String(".PDF"), Qt::CaseInsensitive)
        || address.contains(QLatin1String(".DOC"), Qt::CaseInsensitive);
}

inline QString infoText(bool german)
{
    return german ? QStringLiteral("Info: Slideshow arbeitet nur online korrekt!")
                  : QStringLiteral("Info: Slideshow works only correct online!");
}

} // namespace PreviewRules
