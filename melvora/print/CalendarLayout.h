#pragma once

#include "PrintPage.h"

#include <QColor>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The wall calendar's pages: one month per A4 page, the photo above or
// beside a strip with the days, in one of thirty layouts of three kinds.
namespace CalendarLayout {

enum class Kind { Vertical, VerticalBig, Horizontal };

constexpr int kLayoutCount = 30;
// 1-9 "Vertical-n", 10-18 "VerticalBig-n", 19-30 "Horizontal-n".
QString LayoutName(int number);
// A typed or clicked layout number brought into 1 ... 30 (31 -> 1, 0 -> 30).
int WrapLayoutNumber(int number);
// The kind from a layout file name, lower-cased: "verticalbig-" before
// "vertical-", then "horizontal-"; Vertical for anything else.
Kind KindOfFile(const QString &fileName);

// What a layout file holds, with the defaults of its kind for missing keys.
struct Geometry {
    Kind kind = Kind::Vertical;
    int detailBandHeight = 1025;
    int detailBandWidth = 1027;
    int kalenderHeight = 85;
    int kalenderWidth = 85;
    int fotoWidth = 697;
    int fotoHeight = 940;
    int weekDayTop = 985;
    int dayTop = 1005;
    int weekDayLeft = 985;
    int dayLeft = 1005;
    bool lineVisible = false;
    int monthTop = 950;
    int monthLeft = 10;
    int monthWidth = 10;
    int monthAlign = Qt::AlignLeft;
};
Geometry Defaults(Kind kind);
// Reads a layout file; a missing file or key keeps the defaults (found
// tells whether the file was there), an unknown alignment is "left".
Geometry ReadGeometry(const QString &path, bool *found = nullptr);

// "calendermodul.ini", section "Settings".
struct Settings {
    int layout = 30;
    int year = 2025;
    int dayFont = 0;            // index into DayFonts()
    bool dayBold = false;
    bool dayItalic = false;
    QColor weekDayColor = Qt::black;
    QColor sundayColor = Qt::red;
    QColor background = Qt::white;
    QString monthFont = QStringLiteral("Arial Black");
    int monthFontSize = 6;      // index into MonthFontSizes()
    bool monthBold = false;
    bool monthItalic = false;
    QColor monthColor = Qt::black;
    QColor monthShadowColor = Qt::white;
    bool monthShadow = true;
};
QStringList DayFonts();
QList<int> MonthFontSizes();
// The default year: the year after `today`.
Settings ReadSettings(const QString &path, int currentYear);
bool WriteSettings(const QString &path, const Settings &s);

// Days font size by kind (English text is set smaller in the narrow kinds).
int DaysFontSize(Kind kind, int language);

struct Month {
    QString picture;   // the photo of the month
    int month = 1;     // 1 ... 12
};

// The pages of a calendar: one per month given, in order. The month grids
// come from the month logic of `year` in `language`.
PrintDocument Layout(const Geometry &g, const Settings &s, int year, int language, const std::vector<Month> &months);

// The preview picture of a layout: the January page of `year` drawn with
// `photo`, the longer side `longSide` pixels.
QImage PreviewPicture(const Geometry &g, const QString &photo, int year, int longSide);

// The calendar tip of the German editor: shown once a program run when the
// editor is activated in November, December or January, not while one
// picture is being edited, unless the user switched it off.
bool ShowTip(int languageNumber, bool singlePicture, const QDate &today, bool switchedOff, bool shownAlready);

} // namespace CalendarLayout
