/*
 * Works out calendar months by plain arithmetic and turns them into text files. A weekday formula
 * and a month length place the days in a Monday-first grid of 42 cells, the grid becomes 42 text
 * lines, and those lines are written once per month of a year. The functions share no state, so
 * they can be called in any order. Picking months for a list of ticked pictures stands apart from
 * that chain.
 */
#include "CalendarMonth.h"

#include "util/TextFile.h"

#include <QDir>

namespace CalendarMonth {

bool IsLeapYear(int y)
{
    // Century years need the 400 test: 1900 is no leap year, 2000 is one.
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 or 13 would index outside kDays; the 0 returned here makes Grid leave every cell
    // without a day.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int WeekdayOfFirst(int year, int month)
{
    // January and February count as months 13 and 14 of the year before.
    int m = month, y = year;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    // January 2025 becomes m = 13, y = 2024: 1 + 28 + 2024 + 506 + 5 - 20 = 2544, and 2544 % 7 =
    // 3, a Wednesday. The integer divisions must each round on their own, so the terms cannot be
    // merged.
    const int w = (1 + (13 * m - 27) / 5 + y + y / 4 + y / 400 - y / 100) % 7;
    // The % of a negative sum is negative in C++; this brings it back into 0 to 6. For a positive
    // sum it changes nothing.
    return (w + 7) % 7;
}

QStringList MonthNames(int language)
{
    switch (language) {
    case 2:
        return {"January", "February", "March",     "April",   "May",      "June",
                "July",    "August",   "September", "October", "November", "December"};
    case 3:
        return {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    case 4:
        return {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    case 5:
        return {QStringLiteral("Janvier"), QStringLiteral("Février"),   QStringLiteral("Mars"),
                QStringLiteral("Avril"),   QStringLiteral("Mai"),       QStringLiteral("Juin"),
                QStringLiteral("Juillet"), QStringLiteral("Août"),      QStringLiteral("Sseptembre"),
                QStringLiteral("Octobre"), QStringLiteral("Novembre"),  QStringLiteral("Décembre")};
    default:
        return {QStringLiteral("Januar"), QStringLiteral("Februar"),   QStringLiteral("März"),
                QStringLiteral("April"),  QStringLiteral("Mai"),       QStringLiteral("Juni"),
                QStringLiteral("Juli"),   QStringLiteral("August"),    QStringLiteral("September"),
                QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    }
}

// The order matters beyond display: Grid takes the name by column number and marks column 6 as
// Sunday.
QStringList WeekdayNames(int language)
{
    switch (language) {
    case 2:
        return {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    case 3:
        return {"Lu", "Ma", "Mi", "Ju", "Vi", QStringLiteral("Sá"), "Do"};
    case 4:
        return {"Lu", "Ma", "Me", "Gi", "Ve", "Sa", "Do"};
    case 5:
        return {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};
    default:
        return {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    }
}

std::array<Cell, 42> Grid(int year, int month, int language)
{
    std::array<Cell, 42> cells;
    const QStringList names = WeekdayNames(language);
    // Weekday and Sunday mark are set in all 42 cells, including those that get no day.
    for (int i = 0; i < 42; ++i) {
        cells[i].weekday = names[i % 7];
        cells[i].sunday = i % 7 == 6;
    }
    const int w = WeekdayOfFirst(year, month);
    // January 2025 starts with w = 3, so first = 2 and its 31 days fill cells 2 to 32. A month
    // starting on Sunday has first = 6 and reaches cell 36 at most, which is why six rows are
    // enough.
    const int first = w == 0 ? 6 : w - 1;   // Monday is column 0
    const int days = DaysInMonth(year, month);
    for (int d = 1; d <= days && first + d - 1 < 42; ++d)
        cells[first + d - 1].day = d;
    return cells;
}

QStringList MonthFileLines(int year, int month, int language)
{
    // value() gives an empty name for a month outside 1 to 12, where operator[] would be out of
    // range.
    const QString monthYear = MonthNames(language).value(month - 1) + u' ' + QString::number(year);
    QStringList lines;
    for (const Cell &c : Grid(year, month, language)) {
        // In English, 5 January 2025 gives "Sun | 5 | January 2025 | 1". A cell without a day
        // keeps its separators with nothing between them, so the number of fields stays the same.
        lines << c.weekday + QStringLiteral(" | ") + (c.day ? QString::number(c.day) : QString())
                     + QStringLiteral(" | ") + monthYear + QStringLiteral(" | ")
                     + (c.sunday ? QStringLiteral("1") : QString());
    }
    return lines;
}

QString MonthFileName(int month)
{
    return QStringLiteral("KAL_%1.txt").arg(month, 2, 10, QLatin1Char('0'));
}

bool WriteMonthFiles(const QString &folder, int year, int language)
{
    bool ok = true;
    // The write stands left of && ok, so the remaining months are still written after one fails;
    // swapped, the first failure would skip them.
    for (int m = 1; m <= 12; ++m)
        ok = TextFile::writeLines(QDir(folder).filePath(MonthFileName(m)), MonthFileLines(year, m, language)) && ok;
    return ok;
}

QList<int> AssignMonths(QList<bool> &ticked)
{
    QList<int> months;
    int next = 1;
    for (bool &t : ticked) {
        // Clearing the tick before the next line makes the row count as unticked, so it gets 0 and
        // next stays at 13. Ticks on, off, on give 1, 0, 2.
        if (t && next > 12)
            t = false;
        months << (t ? next++ : 0);
    }
    return months;
}

} // namespace CalendarMonth
