/*
 * Translates between transition names and style numbers, in English and German. One table is
 * indexed by style number, and two lists hold the names in display order, one for each language.
 * StyleOfName accepts a name in either language, draws a style for the random entry and otherwise
 * searches the table from the lowest style upwards. NameOfStyle goes the other way, with answers
 * of its own for the hard cut and for styles 33 and 34, while TransitionList hands out one display
 * list. Names are compared exactly, so spellings in table and lists depend on each other. The
 * tables are constant, and only the random draw varies between calls.
 */
#include "TransitionCatalogue.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace transitions;

namespace {

// One row of the style table, holding the names by which a style can be found. A null pointer
// means that there is no such name, and a row of three nulls is never found by a search. The
// strings are decoded as UTF-8 at each use, so the source must be stored and compiled as UTF-8, or
// names with umlauts would no longer match.
struct StyleNames {
    // Shown for each language word other than GERMAN. Letter case counts in a search: "Curved
    // Reveal from left" is style 58, while "Curved reveal from left" fits no row.
    const char *english;
    // Shown for GERMAN. It need not be unique: "Ungleichmässiges Zersplittern zur Mitte" stands at
    // 79 and at 109, and a search by this name stops at 79. Style 109 can still be reached by its
    // English name.
    const char *german;
    // Used for searching only. "Überblenden" finds style 119, but that style is shown as
    // "Übergang", which is also the entry in the German list.
    const char *germanAlias; // a second German name that selects the same style
};

// English name, German name and a second German name where one exists,
// by style number; 33 and 34 have no name of their own.
constexpr StyleNames kStyleNames[kLastStyle + 1] = {
    {nullptr, nullptr, nullptr},
    {"Expand from right", "Ausklappen von rechts", nullptr}, // 1
    {"Expand from left", "Ausklappen von links", nullptr}, // 2
    {"Slide in from right", "Sliden von rechts", nullptr}, // 3
    {"Slide in from left", "Sliden von links", nullptr}, // 4
    {"Reveal from left", "Aufdecken von links", nullptr}, // 5
    {"Reveal from right", "Aufdecken von rechts", nullptr}, // 6
    {"Expand in from right", "Von rechts zusammenschieben", nullptr}, // 7
    {"Expand in from left", "Von links zusammenschieben", nullptr}, // 8
    {"Expand in to middle", "Zur Mitte zusammenschieben", nullptr}, // 9
    {"Expand out from middle", "Aus der Mitte herausdehnen", nullptr}, // 10
    {"Reveal out from middle", "Aus der Mitte aufdecken", nullptr}, // 11
    {"Reveal in from sides", "Von den Seiten aufdecken", nullptr}, // 12
    {"Expand in from sides", "Von den Seiten her ausdehnen", nullptr}, // 13
    {"Unroll from left", "Von links abrollen", nullptr}, // 14
    {"Unroll from right", "Von rechts abrollen", nullptr}, // 15
    {"Build up from right", "Von rechts aufbauen", nullptr}, // 16
    {"Build up from left", "Von links aufbauen", nullptr}, // 17
    {"Expand from bottom", "Von unten ausdehnen", nullptr}, // 18
    {"Expand from top", "Von oben ausdehnen", nullptr}, // 19
    {"Slide in from bottom", "Von unten sliden", nullptr}, // 20
    {"Slide in from top", "Von oben sliden", nullptr}, // 21
    {"Reveal from top", "Von oben aufdecken", nullptr}, // 22
    {"Reveal from bottom", "Von unten aufdecken", nullptr}, // 23
    {"Expand in from bottom", "Von unten zusammenschieben", nullptr}, // 24
    {"Expand in from top", "Von oben zusammenschieben", nullptr}, // 25
    {"Expand in to middle (horiz)", "Horizontal in der Mitte zusammenschieben", nullptr}, // 26
    {"Expand out from middle (horiz)", "Horizontal von der Mitte ausdehnen", nullptr}, // 27
    {"Reveal from middle (horiz)", "Horizontal aus der Mitte aufdecken", nullptr}, // 28
    {"Slide in from top / bottom", "Slide von oben und unten", nullptr}, // 29
    {"Expand in from top / bottom", "Von oben und unten zusammenschieben", nullptr}, // 30
    {"Unroll from top", "Von oben ausrollen", nullptr}, // 31
    {"Unroll from bottom", "Von unten ausrollen", nullptr}, // 32
    {nullptr, nullptr, nullptr}, // 33
    {nullptr, nullptr, nullptr}, // 34
    {"Expand from bottom right", "Ausdehnung von der rechten unteren Ecke", nullptr}, // 35
    {"Expand from top right", "Ausdehnung von der rechten oberen Ecke", nullptr}, // 36
    {"Expand from top left", "Ausdehnung von der oberen linken Ecke", nullptr}, // 37
    {"Expand from bottom left", "Ausdehnung von der unteren linken Ecke", nullptr}, // 38
    {"Slide in from bottom right", "Slide beginnend unten rechts", nullptr}, // 39
    {"Slide in from top right", "Slide beginnend oben rechts", nullptr}, // 40
    {"Slide in from top left", "Slide beginnend oben links", nullptr}, // 41
    {"Slide in from bottom left", "Slide beginnend unten links", nullptr}, // 42
    {"Reveal from top left", "Aufklappen von der Ecke links oben", nullptr}, // 43
    {"Reveal from bottom left", "Aufklappen von der Ecke links unten", nullptr}, // 44
    {"Reveal from bottom right", "Aufklappen von der Ecke rechts unten", nullptr}, // 45
    {"Reveal from top right", "Aufklappen von der Ecke rechts oben", nullptr}, // 46
    {"Appear and Contract to top left", "Auftauchen und nach links oben zusammenziehen", nullptr}, // 47
    {"Appear and Contract to bottom left", "Auftauchen und nach links unten zusammenziehen", nullptr}, // 48
    {"Appear and Contract to bottom right", "Auftauchen und nach rechts unten zusammenziehen", nullptr}, // 49
    {"Appear and Contract to top right", "Auftauchen und nach rechts oben zusammenziehen", nullptr}, // 50
    {"Appear and Contract to middle", "Auftauchen und zur Mitte hin zusammenziehen", nullptr}, // 51
    {"Expand out from centre", "Von der Mitte aus expandieren", nullptr}, // 52
    {"Reveal out from centre", "Von der Mitte her aufdecken", nullptr}, // 53
    {"Reveal in to centre", "Zur Mitte hin aufdecken", nullptr}, // 54
    {"Quarters Reveal in to middle", "Gevierteltes Aufdecken zur Mitte", nullptr}, // 55
    {"Quarters Expand to middle", "Gevierteltes expandiertes Aufdecken zur Mitte", nullptr}, // 56
    {"Quarters Slide in to middle", "Geviertelt in die Mitte Sliden", nullptr}, // 57
    {"Curved Reveal from left", "Aufdecken von links als Ellipse", nullptr}, // 58
    {"Curved Reveal from right", "Aufdecken von rechts als Ellipse", nullptr}, // 59
    {"Bars in from right", "Gitter von rechts", nullptr}, // 60
    {"Bars in from left", "Gitter von links", nullptr}, // 61
    {"Bars left then right", "Gitter von links dann rechtsfüllend", nullptr}, // 62
    {"Bars right then left", "Gitter von rechts dann linksfüllend", nullptr}, // 63
    {"Bars from both sides", "Gitter von beiden Seiten", nullptr}, // 64
    {"Uneven shred from right", "Ungleichmäßige Schnipsel von rechts", nullptr}, // 65
    {"Uneven shred from left", "Ungleichmäßige Schnipsel von links", nullptr}, // 66
    {"Uneven shred out from middle (horiz)", "Ungleichmäßige Schnipsel von der Mitte nach außen", nullptr}, // 67
    {"Uneven shred in to middle (horiz)", "Ungleichmäßige Schnipsel von außen zur Mitte hin", nullptr}, // 68
    {"Curved Reveal from top", "Aufdecken von oben als Ellipse", nullptr}, // 69
    {"Curved Reveal from bottom", "Aufdecken von unten als Ellipse", nullptr}, // 70
    {"Bars from bottom", "Gitter von unten", nullptr}, // 71
    {"Bars from top", "Gitter von oben", nullptr}, // 72
    {"Bars top then bottom", "Gitter von oben dann nach unten füllend", nullptr}, // 73
    {"Bars bottom then top", "Gitter von unten dann nach oben füllend", nullptr}, // 74
    {"Bars from top and bottom", "Balken von oben und unten", nullptr}, // 75
    {"Uneven shred from bottom", "Ungleichmässiges Zersplittern von unten", nullptr}, // 76
    {"Uneven shred from top", "Schieben und nach links drücken", nullptr}, // 77
    {"Uneven shred from horizon", "Ungleichmässiges Zersplittern von der Mitte", nullptr}, // 78
    {"Uneven shred in to horizon", "Ungleichmässiges Zersplittern zur Mitte", nullptr}, // 79
    {"Curved reveal from top left", "Kurviges Aufdecken von oben links", nullptr}, // 80
    {"Curved reveal from top right", "Kurviges Aufdecken von oben rechts", nullptr}, // 81
    {"Curved reveal from bottom left", "Kurviges Aufdecken von unten links", nullptr}, // 82
    {"Curved reveal from bottom right", "Kurviges Aufdecken von unten rechts", nullptr}, // 83
    {"Elliptic reveal out from centre", "Elliptisches Aufdecken aus der Mitte", nullptr}, // 84
    {"Elliptic reveal in to centre", "Elliptisches Aufdecken in die Mitte", nullptr}, // 85
    {"Criss Cross reveal from bottom right", "Gekreuztes Aufdecken von unten rechts", nullptr}, // 86
    {"Criss Cross reveal from top right", "Gekreuztes Aufdecken von oben rechts", nullptr}, // 87
    {"Criss Cross reveal from bottom left", "Gekreuztes Aufdecken von unten links", nullptr}, // 88
    {"Criss Cross reveal from top left", "Gekreuztes Aufdecken von oben links", nullptr}, // 89
    {"Criss Cross reveal bounce from top left", "Gekreuztes abprallendes Aufdecken von oben links", nullptr}, // 90
    {"Criss Cross reveal bounce from bottom left", "Gekreuztes abprallendes Aufdecken von unten links", nullptr}, // 91
    {"Criss Cross reveal bounce from top right", "Gekreuztes abprallendes Aufdecken von oben rechts", nullptr}, // 92
    {"Criss Cross reveal bounce from bottom right", "Gekreuztes abprallendes Aufdecken von unten rechts", nullptr}, // 93
    {"Criss Cross reveal from right top and bottom", "Gekreuztes Aufdecken von oben rechts und unten", nullptr}, // 94
    {"Criss Cross reveal from left top and bottom", "Gekreuztes Aufdecken von oben links und unten", nullptr}, // 95
    {"Criss Cross reveal from left right and bottom", "Gekreuztes Aufdecken von links rechts und unten", nullptr}, // 96
    {"Criss Cross reveal from left right and top", "Gekreuztes Aufdecken von links rechts und oben", nullptr}, // 97
    {"Criss Cross reveal from top left right and bottom", "Gekreuztes Aufdecken von oben links rechts und unten", nullptr}, // 98
    {"Criss Cross reveal from bottom left top right", "Gekreuztes Aufdecken von unten links oben und rechts", nullptr}, // 99
    {"Uneven shred from bottom and right", "Ungleichmässiges Zersplittern von unten und rechts", nullptr}, // 100
    {"Uneven shred from top and right", "Ungleichmässiges Zersplittern von oben und rechts", nullptr}, // 101
    {"Uneven shred from bottom and left", "Ungleichmässiges Zersplittern von unten und links", nullptr}, // 102
    {"Uneven shred from top and left", "Ungleichmässiges Zersplittern von oben und links", nullptr}, // 103
    {"Uneven shred from horiz and right", "Ungleichmässiges Zersplittern von Mitte und rechts", nullptr}, // 104
    {"Uneven shred from horiz and left", "Ungleichmässiges Zersplittern von Mitte und links", nullptr}, // 105
    {"Uneven shred from bottom and vert middle", "Ungleichmässiges Zersplittern von unten und vertik Mitte", nullptr}, // 106
    {"Uneven shred from top and vert middle", "Ungleichmässiges Zersplittern von oben und vertik Mitte", nullptr}, // 107
    {"Uneven shred from centre", "Ungleichmässiges Zersplittern von der Mitte", nullptr}, // 108
    {"Uneven shred to centre", "Ungleichmässiges Zersplittern zur Mitte", nullptr}, // 109
    {"Reveal diagonal from top left", "Diagonales Aufdecken von oben links", nullptr}, // 110
    {"Reveal diagonal from top right", "Diagonales Aufdecken von oben rechts", nullptr}, // 111
    {"Reveal diagonal from bottom left", "Diagonales Aufdecken von unten links", nullptr}, // 112
    {"Reveal diagonal from bottom right", "Diagonales Aufdecken von unten rechts", nullptr}, // 113
    {"Diagonal sweep from top left bottom right anticlockwise", "Diagonales Wischen von oben links unten rechts", nullptr}, // 114
    {"Diagonal sweep from top left bottom right clockwise", "Diagonales Wischen von oben links unten rechts entgegen", nullptr}, // 115
    {"Starburst clockwise from center", "Starburst im Uhrzeigersinn von der Mitte", nullptr}, // 116
    {"Starburst anticlockwise from center", "Starburst gegen den Uhrzeigersinn von der Mitte", nullptr}, // 117
    {"Triangular shred", "Dreieckige Zersplittern", nullptr}, // 118
    {"Fade", "Übergang", "Überblenden"}, // 119
    {"Pivot from top left", "Einwurf von oben links", nullptr}, // 120
    {"Pivot from bottom left", "Einwurf von unten links", nullptr}, // 121
    {"Pivot from top right", "Einwurf von oben rechts", nullptr}, // 122
    {"Pivot from bottom right", "Einwurf von unten rechts", nullptr}, // 123
    {"Speckle appear from right", "Fleckiges Erscheinen von rechts", nullptr}, // 124
    {"Speckle appear from left", "Fleckiges Erscheinen von links", nullptr}, // 125
    {"Speckle appear from bottom", "Fleckiges Erscheinen von unten", nullptr}, // 126
    {"Speckle appear from top", "Fleckiges Erscheinen von oben", nullptr}, // 127
    {"Random squares appear", "Zufallsquadrate", nullptr}, // 128
    {"Push right", "Nach rechts schieben", nullptr}, // 129
    {"Push left", "Nach links schieben", nullptr}, // 130
    {"Push and squeeze right", "Schieben und nach rechts drücken", nullptr}, // 131
    {"Push and squeeze left", "Schieben und nach links drücken", nullptr}, // 132
    {"Push down", "Nach unten schieben", nullptr}, // 133
    {"Push up", "Nach oben schieben", nullptr}, // 134
    {"Push and sqeeze down", "Schieben und nach unten drücken", nullptr}, // 135
    {"Push and sqeeze up", "Schieben und nach oben drücken", nullptr}, // 136
    {"Blind vertically", "Vorhänge vertikal", nullptr}, // 137
    {"Blind horizontally", "Vorhänge horizontal", nullptr}, // 138
    {"Uneven blind from left", "Ungleiche Vorhänge von links", nullptr}, // 139
    {"Uneven blind from right", "Ungleiche Vorhänge von rechts", nullptr}, // 140
    {"Uneven blind from top", "Ungleiche Vorhänge von oben", nullptr}, // 141
    {"Uneven blind from bottom", "Ungleiche Vorhänge von unten", nullptr}, // 142
    {"Rectangular shred", "Rechteckige Schnipsel", nullptr}, // 143
    {"Sweep clockwise", "Schleife im Uhrzeigersinn", nullptr}, // 144
    {"Sweep anticlockwise", "Schleife gegen den Uhrzeigersinn", nullptr}, // 145
    {"Rectangles apear from left and disapear to right", "Rechtecke von links nach rechts", nullptr}, // 146
    {"Rectangles apear from right and disapear to left", "Rechtecke von rechts nach links", nullptr}, // 147
    {"Rectangles apear from up and disapear to bottom", "Rechtecke von oben nach unten", nullptr}, // 148
    {"Rectangles apear from bottom and disapear to up", "Rechtecke von unten nach oben", nullptr}, // 149
    {"Rotational rectangle in center", "Wachsendes Rechteck von der Mitte", nullptr}, // 150
    {"Rotational star in center", "Wachsender Stern von der Mitte", nullptr}, // 151
    {"Spiral rectangle", "Wachsendes Rechteck spiral von der Mitte", nullptr}, // 152
    {"Circular shred", "Kreisförmiges Zersplittern", nullptr}, // 153
    {"Reveal V from left", "V-Förmiges Aufdecken von links", nullptr}, // 154
    {"Reveal V from right", "V-Förmiges Aufdecken von rechts", nullptr}, // 155
    {"Reveal V from top", "V-Förmiges Aufdecken von oben", nullptr}, // 156
    {"Reveal V from bottom", "V-Förmiges Aufdecken von unten", nullptr}, // 157
    {"Bow Tie Horizontal", "V-Förmiges Aufdecken von links und rechts", nullptr}, // 158
    {"Bow Tie Vertical", "V-Förmiges Aufdecken von oben und unten", nullptr}, // 159
    {"Diagonal Cross In", "Diagonales Kreuz zur Mitte", nullptr}, // 160
    {"Diagonal Cross Out", "Diagonales Kreuz von der Mitte", nullptr}, // 161
    {"Zigzag Horizontal", "Horizontales Zickzack", nullptr}, // 162
    {"Zigzag Vertical", "Vertikales Zickzack", nullptr}, // 163
    {"Diamond shred", "Rautenförmiges Zersplittern", nullptr}, // 164
    {"Reveal diamond out from centre", "Wachsende Raute von der Mitte", nullptr}, // 165
    {"Reveal diamond in to centre", "Wachsende Raute zur Mitte", nullptr}, // 166
    {"Diagonal Box Out", "Raute zur Mitte und von der Mitte", nullptr}, // 167
    {"Pixelate", "Gepixelt", nullptr}, // 168
    {"Dissolve", "Auflösen", nullptr}, // 169
    {"Random Bars Horizontal", "Zufallsbalken Horizontal", nullptr}, // 170
    {"Random Bars Vertical", "Zufallsbalken Vertikal", nullptr}, // 171
    {"Channel Mix", "Kanal-Mischung", nullptr}, // 172
    {"Slide out from right", "Aussliden von rechts", nullptr}, // 173
    {"Slide out from left", "Aussliden von links", nullptr}, // 174
    {"Slide out from bottom", "Aussliden von unten", nullptr}, // 175
    {"Slide out from top", "Aussliden von oben", nullptr}, // 176
};

// The entries in the order in which the user sees them, which is not the order of the styles:
// "Channel Mix" has index 2 here and is style 172, and "Expand from right" has index 23 and is
// style 1. An index must therefore be turned into a style through the name. Names can repeat:
// "Expand from bottom" stands at 40 and 55, and both lead to style 18. The random entry has to
// stay second, because StoreContext describes the transition of a new picture as the second entry.
// A new entry needs the same spelling in kStyleNames, or choosing it gives a hard cut.
constexpr const char *kEnglishList[kListSize] = {
    "deactivated",
    "Random",
    "Channel Mix",
    "Pixelate",
    "Dissolve",
    "Fade",
    "Push right",
    "Push left",
    "Push and squeeze right",
    "Push and squeeze left",
    "Push down",
    "Push up",
    "Push and sqeeze down",
    "Push and sqeeze up",
    "Blind vertically",
    "Blind horizontally",
    "Uneven blind from left",
    "Uneven blind from right",
    "Uneven blind from top",
    "Uneven blind from bottom",
    "Rectangular shred",
    "Sweep clockwise",
    "Sweep anticlockwise",
    "Expand from right",
    "Expand from left",
    "Slide in from right",
    "Slide in from left",
    "Reveal from left",
    "Reveal from right",
    "Expand in from right",
    "Expand in from left",
    "Expand in to middle",
    "Expand out from middle",
    "Reveal out from middle",
    "Reveal in from sides",
    "Expand in from sides",
    "Unroll from left",
    "Unroll from right",
    "Build up from right",
    "Build up from left",
    "Expand from bottom",
    "Expand from top",
    "Slide in from bottom",
    "Slide in from top",
    "Reveal from top",
    "Reveal from bottom'",
    "Expand in from bottom",
    "Expand in from top",
    "Expand in to middle (horiz)",
    "Expand out from middle (horiz)",
    "Reveal from middle (horiz)",
    "Slide in from top / bottom",
    "Expand in from top / bottom",
    "Unroll from top",
    "Unroll from bottom",
    "Expand from bottom",
    "Expand in from top",
    "Expand from bottom right",
    "Expand from top right",
    "Expand from top left",
    "Expand from bottom left",
    "Slide in from bottom right",
    "Slide in from top right",
    "Slide in from top left",
    "Slide in from bottom left",
    "Reveal from top left",
    "Reveal from bottom left",
    "Reveal from bottom right",
    "Reveal from top right",
    "Appear and Contract to top left",
    "Appear and Contract to bottom left",
    "Appear and Contract to bottom right",
    "Appear and Contract to top right",
    "Appear and Contract to middle",
    "Expand out from centre",
    "Reveal out from centre",
    "Reveal in to centre",
    "Quarters Reveal in to middle",
    "Quarters Expand to middle",
    "Quarters Slide in to middle",
    "Curved Reveal from left",
    "Curved Reveal from right",
    "Bars in from right",
    "Bars in from left",
    "Bars left then right",
    "Bars right then left",
    "Bars from both sides",
    "Uneven shred from right",
    "Uneven shred from left",
    "Uneven shred out from middle (horiz)",
    "Uneven shred in to middle (horiz)",
    "Curved Reveal from top",
    "Curved Reveal from bottom",
    "Bars from bottom",
    "Bars from top",
    "Bars top then bottom",
    "Bars bottom then top",
    "Bars from top and bottom",
    "Uneven shred from bottom",
    "Uneven shred from top",
    "Uneven shred from horizon",
    "Uneven shred in to horizon",
    "Curved reveal from top left",
    "Curved reveal from top right",
    "Curved reveal from bottom left",
    "Curved reveal from bottom right",
    "Elliptic reveal out from centre",
    "Elliptic reveal in to centre",
    "Criss Cross reveal from bottom right",
    "Criss Cross reveal from top right",
    "Criss Cross reveal from bottom left",
    "Criss Cross reveal from top left",
    "Criss Cross reveal bounce from top left",
    "Criss Cross reveal bounce from bottom left",
    "Criss Cross reveal bounce from top right",
    "Criss Cross reveal bounce from bottom right",
    "Criss Cross reveal from right top and bottom",
    "Criss Cross reveal from left top and bottom",
    "Criss Cross reveal from left right and bottom",
    "Criss Cross reveal from left right and top",
    "Criss Cross reveal from top left right and bottom",
    "Criss Cross reveal from bottom left top right",
    "Uneven shred from bottom and right",
    "Uneven shred from top and right",
    "Uneven shred from bottom and left",
    "Uneven shred from top and left",
    "Uneven shred from horiz and right",
    "Uneven shred from horiz and left",
    "Uneven shred from bottom and vert middle",
    "Uneven shred from top and vert middle",
    "Uneven shred from centre",
    "Uneven shred to centre",
    "Reveal diagonal from top left",
    "Reveal diagonal from top right",
    "Reveal diagonal from bottom left",
    "Reveal diagonal from bottom right",
    "Diagonal sweep from top left bottom right anticlockwise",
    "Diagonal sweep from top left bottom right clockwise",
    "Starburst clockwise from center",
    "Starburst anticlockwise from center",
    "Triangular shred",
    "Pivot from top left",
    "Pivot from bottom left",
    "Pivot from top right",
    "Pivot from bottom right",
    "Speckle appear from right",
    "Speckle appear from left",
    "Speckle appear from bottom",
    "Speckle appear from top",
    "Random squares appear",
    "Rectangles apear from left and disapear to right",
    "Rectangles apear from right and disapear to left",
    "Rectangles apear from up and disapear to bottom",
    "Rectangles apear from bottom and disapear to up",
    "Rotational rectangle in center",
    "Rotational star in center",
    "Spiral rectangle",
    "Circular shred",
    "Reveal V from left",
    "Reveal V from right",
    "Reveal V from top",
    "Reveal V from bottom",
    "Bow Tie Horizontal",
    "Bow Tie Vertical",
    "Diagonal Cross In",
    "Diagonal Cross Out",
    "Zigzag Horizontal",
    "Zigzag Vertical",
    "Diamond shred",
    "Reveal diamond out from centre",
    "Reveal diamond in to centre",
    "Diagonal Box Out",
    "Random Bars Horizontal",
    "Random Bars Vertical",
    "Slide out from right",
    "Slide out from left",
    "Slide out from bottom",
    "Slide out from top",
};

// The German list has the same length as the English one, and both begin with the off entry and
// the random entry. Its spellings have to agree with the German column of kStyleNames down to "ä"
// and "ß": "Ungleichmäßige Schnipsel von rechts" is found as style 65, whereas the same words with
// "ss" would find nothing. Here too a name can stand twice: "Ungleichmässiges Zersplittern von der
// Mitte" has the indexes 100 and 130, and either choice leads to style 78, the lower of the two
// styles with that name. When an entry is added, kListSize grows and the English list needs its
// counterpart.
constexpr const char *kGermanList[kListSize] = {
    "deaktiviert",
    "Zufall",
    "Kanal-Mischung",
    "Gepixelt",
    "Auflösen",
    "Übergang",
    "Nach rechts schieben",
    "Nach links schieben",
    "Schieben und nach rechts drücken",
    "Schieben und nach links drücken",
    "Nach unten schieben",
    "Nach oben schieben",
    "Schieben und nach unten drücken",
    "Schieben und nach oben drücken",
    "Vorhänge vertikal",
    "Vorhänge horizontal",
    "Ungleiche Vorhänge von links",
    "Ungleiche Vorhänge von rechts",
    "Ungleiche Vorhänge von oben",
    "Ungleiche Vorhänge von unten",
    "Rechteckige Schnipsel",
    "Schleife im Uhrzeigersinn",
    "Schleife gegen den Uhrzeigersinn",
    "Ausklappen von rechts",
    "Ausklappen von links",
    "Sliden von rechts",
    "Sliden von links",
    "Aufdecken von links",
    "Aufdecken von rechts",
    "Von rechts zusammenschieben",
    "Von links zusammenschieben",
    "Zur Mitte zusammenschieben",
    "Aus der Mitte herausdehnen",
    "Aus der Mitte aufdecken",
    "Von den Seiten aufdecken",
    "Von den Seiten her ausdehnen",
    "Von links abrollen",
    "Von rechts abrollen",
    "Von rechts aufbauen",
    "Von links aufbauen",
    "Von unten ausdehnen",
    "Von oben ausdehnen",
    "Von unten sliden",
    "Von oben sliden",
    "Von oben aufdecken",
    "Von unten aufdecken",
    "Von unten zusammenschieben",
    "Von oben zusammenschieben",
    "Horizontal in der Mitte zusammenschieben",
    "Horizontal von der Mitte ausdehnen",
    "Horizontal aus der Mitte aufdecken",
    "Slide von oben und unten",
    "Von oben und unten zusammenschieben",
    "Von oben ausrollen",
    "Von unten ausrollen",
    "Von oben ausdehnen",
    "Von oben zusammenschieben",
    "Ausdehnung von der rechten unteren Ecke",
    "Ausdehnung von der rechten oberen Ecke",
    "Ausdehnung von der oberen linken Ecke",
    "Ausdehnung von der unteren linken Ecke",
    "Slide beginnend unten rechts",
    "Slide beginnend oben rechts",
    "Slide beginnend oben links",
    "Slide beginnend unten links",
    "Aufklappen von der Ecke links oben",
    "Aufklappen von der Ecke links unten",
    "Aufklappen von der Ecke rechts unten",
    "Aufklappen von der Ecke rechts oben",
    "Auftauchen und nach links oben zusammenziehen",
    "Auftauchen und nach links unten zusammenziehen",
    "Auftauchen und nach rechts unten zusammenziehen",
    "Auftauchen und nach rechts oben zusammenziehen",
    "Auftauchen und zur Mitte hin zusammenziehen",
    "Von der Mitte aus expandieren",
    "Von der Mitte her aufdecken",
    "Zur Mitte hin aufdecken",
    "Gevierteltes Aufdecken zur Mitte",
    "Gevierteltes expandiertes Aufdecken zur Mitte",
    "Geviertelt in die Mitte Sliden",
    "Aufdecken von links als Ellipse",
    "Aufdecken von rechts als Ellipse",
    "Gitter von rechts",
    "Gitter von links",
    "Gitter von links dann rechtsfüllend",
    "Gitter von rechts dann linksfüllend",
    "Gitter von beiden Seiten",
    "Ungleichmäßige Schnipsel von rechts",
    "Ungleichmäßige Schnipsel von links",
    "Ungleichmäßige Schnipsel von der Mitte nach außen",
    "Ungleichmäßige Schnipsel von außen zur Mitte hin",
    "Aufdecken von oben als Ellipse",
    "Aufdecken von unten als Ellipse",
    "Gitter von unten",
    "Gitter von oben",
    "Gitter von oben dann nach unten füllend",
    "Gitter von unten dann nach oben füllend",
    "Balken von oben und unten",
    "Ungleichmässiges Zersplittern von unten",
    "Schieben und nach links drücken",
    "Ungleichmässiges Zersplittern von der Mitte",
    "Ungleichmässiges Zersplittern zur Mitte",
    "Kurviges Aufdecken von oben links",
    "Kurviges Aufdecken von oben rechts",
    "Kurviges Aufdecken von unten links",
    "Kurviges Aufdecken von unten rechts",
    "Elliptisches Aufdecken aus der Mitte",
    "Elliptisches Aufdecken in die Mitte",
    "Gekreuztes Aufdecken von unten rechts",
    "Gekreuztes Aufdecken von oben rechts",
    "Gekreuztes Aufdecken von unten links",
    "Gekreuztes Aufdecken von oben links",
    "Gekreuztes abprallendes Aufdecken von oben links",
    "Gekreuztes abprallendes Aufdecken von unten links",
    "Gekreuztes abprallendes Aufdecken von oben rechts",
    "Gekreuztes abprallendes Aufdecken von unten rechts",
    "Gekreuztes Aufdecken von oben rechts und unten",
    "Gekreuztes Aufdecken von oben links und unten",
    "Gekreuztes Aufdecken von links rechts und unten",
    "Gekreuztes Aufdecken von links rechts und oben",
    "Gekreuztes Aufdecken von oben links rechts und unten",
    "Gekreuztes Aufdecken von unten links oben und rechts",
    "Ungleichmässiges Zersplittern von unten und rechts",
    "Ungleichmässiges Zersplittern von oben und rechts",
    "Ungleichmässiges Zersplittern von unten und links",
    "Ungleichmässiges Zersplittern von oben und links",
    "Ungleichmässiges Zersplittern von Mitte und rechts",
    "Ungleichmässiges Zersplittern von Mitte und links",
    "Ungleichmässiges Zersplittern von unten und vertik Mitte",
    "Ungleichmässiges Zersplittern von oben und vertik Mitte",
    "Ungleichmässiges Zersplittern von der Mitte",
    "Ungleichmässiges Zersplittern zur Mitte",
    "Diagonales Aufdecken von oben links",
    "Diagonales Aufdecken von oben rechts",
    "Diagonales Aufdecken von unten links",
    "Diagonales Aufdecken von unten rechts",
    "Diagonales Wischen von oben links unten rechts",
    "Diagonales Wischen von oben links unten rechts entgegen",
    "Starburst im Uhrzeigersinn von der Mitte",
    "Starburst gegen den Uhrzeigersinn von der Mitte",
    "Dreieckige Zersplittern",
    "Einwurf von oben links",
    "Einwurf von unten links",
    "Einwurf von oben rechts",
    "Einwurf von unten rechts",
    "Fleckiges Erscheinen von rechts",
    "Fleckiges Erscheinen von links",
    "Fleckiges Erscheinen von unten",
    "Fleckiges Erscheinen von oben",
    "Zufallsquadrate",
    "Rechtecke von links nach rechts",
    "Rechtecke von rechts nach links",
    "Rechtecke von oben nach unten",
    "Rechtecke von unten nach oben",
    "Wachsendes Rechteck von der Mitte",
    "Wachsender Stern von der Mitte",
    "Wachsendes Rechteck spiral von der Mitte",
    "Kreisförmiges Zersplittern",
    "V-Förmiges Aufdecken von links",
    "V-Förmiges Aufdecken von rechts",
    "V-Förmiges Aufdecken von oben",
    "V-Förmiges Aufdecken von unten",
    "V-Förmiges Aufdecken von links und rechts",
    "V-Förmiges Aufdecken von oben und unten",
    "Diagonales Kreuz zur Mitte",
    "Diagonales Kreuz von der Mitte",
    "Horizontales Zickzack",
    "Vertikales Zickzack",
    "Rautenförmiges Zersplittern",
    "Wachsende Raute von der Mitte",
    "Wachsende Raute zur Mitte",
    "Raute zur Mitte und von der Mitte",
    "Zufallsbalken Horizontal",
    "Zufallsbalken Vertikal",
    "Aussliden von rechts",
    "Aussliden von links",
    "Aussliden von unten",
    "Aussliden von oben",
};

// The random entry stands for no fixed style, so it has no row in kStyleNames and is recognised by
// these words alone. They repeat index 1 of the two lists. If a list entry were respelled without
// its constant, choosing it would run through the whole search and end as a hard cut. No style
// number is turned back into these words: a drawn style is shown under its own name.
const QString kRandomEnglish = QStringLiteral("Random");
const QString kRandomGerman = QStringLiteral("Zufall");
// The off words repeat index 0 of the lists and, unlike the random words, work in both directions:
// StyleOfName turns them into kHardCut, and NameOfStyle turns kHardCut into the word for the
// language. A new spelling must go into the list as well, so that the name shown can still be
// found there.
const QString kOffEnglish = QStringLiteral("deactivated");
const QString kOffGerman = QStringLiteral("deaktiviert");

// Compares the whole word in capitals. "German", "DE" or an empty word all count as not German and
// lead to the English names, so a caller has to pass the word in upper case.
bool isGerman(const QString &languageWord)
{
    return languageWord == u"GERMAN";
}

// Compares one table name with the name looked for. The null test comes first because rows without
// a name, such as 33 and 34, hold null pointers. Without it a null candidate would be decoded to
// an empty string, which equals an empty name, and an empty transition cell would then be taken
// for one of those styles.
bool matches(const char *candidate, const QString &name)
{
    return candidate && name == QString::fromUtf8(candidate);
}

} // namespace

// Draws a whole number from lo to hi, both included, each equally likely. The qualified name makes
// this the definition of the function in namespace transitions. Written without it, the definition
// would create a second function in the global namespace, since a using directive affects how
// names are looked up and not where a new function belongs.
int transitions::drawUniform(int lo, int hi)
{
    // bounded() excludes its upper limit, hence the + 1: for 1 to 6 it draws 0 to 5, and adding lo
    // gives 1 to 6. With lo equal to hi the only result is lo. hi must not be less than lo,
    // because a negative count would turn into a huge unsigned number.
    return lo + int(QRandomGenerator::global()->bounded(quint32(hi - lo + 1)));
}

// Finds the style for a name in either language, so a slideshow saved under German names also
// resolves when the program runs in English. The tests go from the random words over the off words
// to the table. The random entry is drawn anew at each call, so two calls for the same picture can
// differ, and a caller that needs the style again has to keep the result. draw replaces the source
// of random numbers, for example with a fixed one for repeatable results. An empty draw means
// drawUniform.
int StyleOfName(const QString &name, const StyleDraw &draw)
{
    // Blanks around the name do not matter: " Fade " finds style 119. Blanks inside it do count,
    // since the comparison covers the whole text.
    const QString trimmed = name.trimmed();
    // The whole name has to be equal, as a test of the beginning alone would also catch "Random
    // squares appear", which is style 128, or "Zufallsquadrate", its German name.
    if (trimmed == kRandomEnglish || trimmed == kRandomGerman) {
        // drawUniform is wrapped in a StyleDraw so that both branches of the choice have the same
        // type. The range ends at kLastRandomStyle and not at kLastStyle, so the two limits can be
        // moved apart: a style above the first limit can be chosen by name without turning up in a
        // random show.
        const int style = (draw ? draw : StyleDraw(drawUniform))(kFirstStyle, kLastRandomStyle);
        // A source that strays outside the range must not reach the renderer.
        return std::clamp(style, kFirstStyle, kLastRandomStyle);
    }
    // Answers the off entry without a search. Its words are not in kStyleNames, so the search
    // would end at the same value after passing through each row.
    if (trimmed == kOffEnglish || trimmed == kOffGerman)
        return kHardCut;
    // Goes upwards and returns at the first hit, which settles names that two rows share:
    // "Ungleichmässiges Zersplittern von der Mitte" belongs to 78 and 108 and gives 78. Changing
    // the direction would change how existing slideshows look. The last index is valid because the
    // table has kLastStyle + 1 rows.
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        const StyleNames &n = kStyleNames[style];
        // All three names are tried in each row before the next one, whatever language the program
        // uses. Rows 33 and 34 have only null names and cannot be hit, so a name never leads to
        // them. Their number can only come from a draw whose range includes it.
        if (matches(n.english, trimmed) || matches(n.german, trimmed) || matches(n.germanAlias, trimmed))
            return style;
    }
    // An unknown or empty name is no error: the picture simply changes without an effect. The
    // caller cannot tell this case from a transition that was switched off, as both give kHardCut.
    return kHardCut;
}

// Gives the name shown for a style. It is not an exact inverse of StyleOfName, since several
// styles can share a name: style 109 in German is shown as "Ungleichmässiges Zersplittern zur
// Mitte", and looking that up gives 79. Code that has to keep the exact style should therefore
// store the number and not the name. Numbers without a style give a null string.
QString NameOfStyle(int style, const QString &languageWord)
{
    const bool german = isGerman(languageWord);
    switch (style) {
    // Handled before the range test below, so the hard cut gets its word even if its number lies
    // outside the range of named styles.
    case kHardCut:
        return german ? kOffGerman : kOffEnglish;
    // The bar shows these two under the names of the list entries that
    // follow "Unroll from bottom".
    case 33:
        // The table has null for this style, so without this case the name would come out empty.
        // The text is shared with style 18, and looking it up gives 18, not 33.
        return german ? QStringLiteral("Von unten ausdehnen") : QStringLiteral("Expand from bottom");
    case 34:
        // Shared with style 25 in the same way, so a search for this name, in English or German,
        // ends at 25.
        return german ? QStringLiteral("Von oben zusammenschieben") : QStringLiteral("Expand in from top");
    default:
        break;
    }
    // Guards the table access below, since style may be any int: a negative number or one above
    // kLastStyle would read outside the array. The result is a null string, which a caller can
    // recognise with isEmpty().
    if (style < kFirstStyle || style > kLastStyle)
        return {};
    const StyleNames &n = kStyleNames[style];
    // Both pointers are set in the rows that get this far, because 33 and 34 were answered above.
    // The second German name is left out on purpose of the lookup being one-sided: style 119 is
    // always "Übergang" here.
    return QString::fromUtf8(german ? n.german : n.english);
}

// Builds the selection list for a language as a new QStringList at each call, so the caller may
// change its copy freely. The order is that of the constant list, with the off entry at index 0
// and the random entry at index 1. Because some names occur twice, searching the result by text
// finds the first: "Expand in from top" is found at 47, though it also stands at 56.
QStringList TransitionList(const QString &languageWord)
{
    // The reference keeps the array type, which the loop below needs to know where the list ends.
    // A plain auto would leave only a pointer to the first entry, and the loop would not compile.
    // The choice also relies on both lists having the same length, as arrays of different sizes
    // are different types.
    const auto &list = isGerman(languageWord) ? kGermanList : kEnglishList;
    QStringList names;
    names.reserve(kListSize);
    // Runs over all kListSize places. If a list had fewer entries than that, the rest would be
    // null pointers and would show up as empty lines at the end of the selection.
    for (const char *entry : list)
        names << QString::fromUtf8(entry);
    return names;
}
