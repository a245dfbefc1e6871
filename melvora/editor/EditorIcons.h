#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// The picture editor's own icons: small SVG drawings (24 x 24) shipped in
// the program folder's "icons/editor/", one per tool and command.
namespace EditorIcons {

// The folder of the drawings, with a trailing slash.
QString Folder(const QString &programFolder);

// The drawing of one tool or command, by its control name ("BildLinksBtn",
// "BildSpeichern1" ...); empty for a control that has none.
QString DrawingFor(const QString &controlName);

// Every control that has a drawing.
QStringList Controls();

// The icon drawn from one SVG file at the sizes tool bars and menus use;
// null when the file is missing or is no drawing, so the caller keeps its
// text.
QIcon FromFile(const QString &svgPath);

// The icon of a control, from the program folder; null as above.
QIcon ForControl(const QString &programFolder, const QString &controlName);

} // namespace EditorIcons
