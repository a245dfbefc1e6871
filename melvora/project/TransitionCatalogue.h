#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The one catalogue that ties transition names to renderer styles.
//
// A style is a number 0 … 176: 0 is a hard cut, 1 … 176 are the renderer's
// transition styles. A picture row stores the name the user picked from the
// transition list; StyleOfName() turns it back into a style.

namespace transitions {

constexpr int kHardCut = 0;
constexpr int kFirstStyle = 1;
constexpr int kLastStyle = 176;
// "Random" draws from 1 … kLastRandomStyle; the last style is never drawn.
constexpr int kLastRandomStyle = 175;
constexpr int kFade = 119;
constexpr int kListSize = 178;

// A source of whole numbers lo … hi (both included). "Random"/"Zufall" asks
// it for a style; tests pass a fixed sequence so their results repeat.
using StyleDraw = std::function<int(int lo, int hi)>;

// The default source: the process-wide random generator.
int drawUniform(int lo, int hi);

} // namespace transitions

// Resolves a stored transition name: trimmed; "Random"/"Zufall" draws a
// style 1 … 175 anew on every call; "deactivated"/"deaktiviert" is 0;
// otherwise the lowest style whose English or German name matches exactly
// (case-sensitive). A name that matches nothing gives 0, a hard cut.
int StyleOfName(const QString &name, const transitions::StyleDraw &draw = transitions::drawUniform);

// The name the transition bar shows for a style: German for LanguageWord
// "GERMAN", English otherwise. Styles 33 and 34 carry the names of the list
// entries that follow "Unroll from bottom". Empty for numbers outside 0 … 176.
QString NameOfStyle(int style, const QString &languageWord);

// The 178 names of the transition list in list order: entry 0 is no
// transition, entry 1 a random one, the rest named styles.
QStringList TransitionList(const QString &languageWord);
