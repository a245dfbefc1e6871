// The calendar's month logic: weekdays, leap years, month grids and files.

#include "print/CalendarLayout.h"
#include "print/CalendarMonth.h"

#include <QDate>

#include <TestSupport.h>
#include <gtest/gtest.h>

using namespace CalendarMonth;

TEST(CalendarMonth, WeekdayOfTheFirstAgreesWithTheGregorianCalendarForEveryAcceptedYear)
{
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
            const QDate first(y, m, 1);
            // QDate counts Monday as 1 up to Sunday as 7. Modulo 7 turns Sunday into 0 and leaves
            // the others alone, which is the numbering WeekdayOfFirst has to return.
            ASSERT_EQ(WeekdayOfFirst(y, m), first.dayOfWeek() % 7) << y << "-" << m;
            ASSERT_EQ(DaysInMonth(y, m), first.daysInMonth()) << y << "-" << m;
        }
    }
}

TEST(CalendarMonth, LeapYears)
{
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
}

TEST(CalendarMonth, GridPlacesTheFirstInItsWeekdayColumn)
{
    // 1 January 2024 is a Monday: column 0.
    auto g = Grid(2024, 1, 1);
    EXPECT_EQ(g[0].day, 1);
    // 1 September 2024 is a Sunday: column 6; 30 days reach into row 6.
    g = Grid(2024, 9, 1);
    // Day 0 marks an empty cell, here the last one before the 1st.
    EXPECT_EQ(g[5].day, 0);
    EXPECT_EQ(g[6].day, 1);
    EXPECT_TRUE(g[6].sunday);
    // The 1st sits at index 6, so the 30th is at 6 + 29 = 35, the first cell of the sixth row.
    EXPECT_EQ(g[35].day, 30);
    // Counting the filled cells shows that those before the 1st and after the 30th stay empty.
    int days = 0;
    for (const Cell &c : g)
        days += c.day != 0;
    EXPECT_EQ(days, 30);
}

TEST(CalendarMonth, MonthFileHas42LinesInTheirForm)
{
    const QStringList lines = MonthFileLines(2024, 1, 1);
    ASSERT_EQ(lines.size(), 42);
    // The last field is the Sunday mark, 1 or blank. The third argument picks the language, 1 for
    // German and 2 for English.
    EXPECT_EQ(lines[0], "Mo | 1 | Januar 2024 | ");
    EXPECT_EQ(lines[6], "So | 7 | Januar 2024 | 1");
    // Index 41 lies past the 31st, yet it keeps the Sunday mark: the mark follows the column, not
    // the day.
    EXPECT_EQ(lines[41], "So |  | Januar 2024 | 1");
    const QStringList feb = MonthFileLines(2024, 2, 1);
    EXPECT_EQ(feb[0], "Mo |  | Februar 2024 | ");   // 1 February 2024 is a Thursday
    EXPECT_EQ(feb[3], "Do | 1 | Februar 2024 | ");
    EXPECT_EQ(MonthFileLines(2024, 9, 5)[6], "Di | 1 | Sseptembre 2024 | 1");
    EXPECT_EQ(MonthFileLines(2024, 1, 2)[0], "Mon | 1 | January 2024 | ");
    EXPECT_EQ(MonthFileName(3), "KAL_03.txt");

    testsupport::TempFolder t;
    ASSERT_TRUE(WriteMonthFiles(t.path(), 2024, 1));
    const QByteArray jan = t.read("KAL_01.txt");
    EXPECT_TRUE(jan.startsWith("Mo | 1 | Januar 2024 | \r\n"));
    EXPECT_EQ(jan.count("\r\n"), 42);
    // In UTF-8 the umlaut would take two bytes, and this single byte would not match.
    EXPECT_TRUE(t.read("KAL_03.txt").contains("M\xe4rz 2024"));   // code page 1252
}

TEST(CalendarLayouts, NumbersWrapAndNameTheirKind)
{
    using namespace CalendarLayout;
    EXPECT_EQ(WrapLayoutNumber(31), 1);
    EXPECT_EQ(WrapLayoutNumber(0), 30);
    EXPECT_EQ(LayoutName(1), "Vertical-1");
    EXPECT_EQ(LayoutName(10), "VerticalBig-1");
    EXPECT_EQ(LayoutName(30), "Horizontal-12");
    // "VerticalBig" also begins with "Vertical", so the longer name has to be told apart from the
    // shorter one.
    EXPECT_EQ(KindOfFile("/x/calender/VerticalBig-3.ini"), Kind::VerticalBig);
    EXPECT_EQ(KindOfFile("Vertical-3.ini"), Kind::Vertical);
    EXPECT_EQ(KindOfFile("Horizontal-12.ini"), Kind::Horizontal);
}

TEST(CalendarLayouts, LayoutAndSettingsFilesFallBackToTheirDefaults)
{
    using namespace CalendarLayout;
    testsupport::TempFolder t;
    ASSERT_TRUE(t.write("Horizontal-2.ini",
                        "[GENERAL]\r\nFotoWidth=900\r\nFotoHeight=abc\r\n[MONTHLABEL]\r\nAlign=diagonal\r\n"
                        "[KALENDER]\r\nLineVisible=1\r\n"));
    bool found = false;
    Geometry g = ReadGeometry(t.file("Horizontal-2.ini"), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(g.kind, Kind::Horizontal);
    EXPECT_EQ(g.fotoWidth, 900);
    EXPECT_EQ(g.fotoHeight, 697);              // not a number: the default
    EXPECT_EQ(g.monthAlign, int(Qt::AlignLeft));   // unknown alignment
    EXPECT_TRUE(g.lineVisible);
    g = ReadGeometry(t.file("Vertical-4.ini"), &found);
    EXPECT_FALSE(found);
    // This file does not exist, and the default still depends on the kind in its name: 940 for
    // Vertical against 697 for Horizontal above.
    EXPECT_EQ(g.fotoHeight, 940);

    Settings s = ReadSettings(t.file("calendermodul.ini"), 2026);
    // Without a settings file the year is the one after the year passed in, 2026 + 1.
    EXPECT_EQ(s.year, 2027);
    EXPECT_EQ(s.layout, 30);
    ASSERT_TRUE(t.write("calendermodul.ini",
                        "[Settings]\r\nYear=0\r\nLayout=0\r\nMonthFontSize=42\r\nSundayColor=00FF00\r\n"
                        "WeekDayColor=zz\r\n"));
    s = ReadSettings(t.file("calendermodul.ini"), 2026);
    // A year of 0 in the file gives 2012, not the following year used when there is no file.
    EXPECT_EQ(s.year, 2012);
    EXPECT_EQ(s.layout, 30);
    EXPECT_EQ(s.monthFontSize, 6);
    EXPECT_EQ(s.sundayColor, QColor(0, 255, 0));
    EXPECT_EQ(s.weekDayColor, QColor(Qt::black));
    s.layout = 12;
    s.monthShadow = false;
    ASSERT_TRUE(WriteSettings(t.file("calendermodul.ini"), s));
    // The file is read back through the same parser, so writer and reader must agree on the form
    // of numbers, flags and colours.
    const Settings back = ReadSettings(t.file("calendermodul.ini"), 2026);
    EXPECT_EQ(back.layout, 12);
    EXPECT_FALSE(back.monthShadow);
    EXPECT_TRUE(t.read("calendermodul.ini").contains("SundayColor=00FF00\r\n"));
}
