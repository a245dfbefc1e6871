#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <array>

// Month and year logic of the wall calendar: weekdays, leap years, the
// 6 x 7 month grid and the month files the calendar pages are made from.
namespace CalendarMonth {

// The years the calendar window accepts.
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);     // month 1 ... 12
// Weekday of the 1st: 0 Sunday, 1 Monday ... 6 Saturday.
int WeekdayOfFirst(int year, int month);

// language 1 GERMAN, 2 ENGLISH, 3 SPAIN, 4 ITALIAN, 5 FRANCE (others: German).
QStringList MonthNames(int language);
QStringList WeekdayNames(int language);   // Monday first

// One cell of the 6-week grid, row by row, Monday to Sunday.
struct Cell {
    QString weekday;   // abbreviation of the column
    int day = 0;       // 0 outside the month
    bool sunday = false;
};
std::array<Cell, 42> Grid(int year, int month, int language);

// The 42 lines of "KAL_MM.txt": weekday " | " day " | " month year " | "
// Sunday mark.
QStringList MonthFileLines(int year, int month, int language);
QString MonthFileName(int month);   // "KAL_01.txt" ...
// Writes the twelve month files into folder (CR LF, code page 1252).
bool WriteMonthFiles(const QString &folder, int year, int language);

// The month of each row of the calendar's picture list: the ticked rows in
// list order get months 1 ... 12 (0 for an unticked row); a thirteenth and
// every later tick is taken back (ticked is changed in place).
QList<int> AssignMonths(QList<bool> &ticked);

} // namespace CalendarMonth
