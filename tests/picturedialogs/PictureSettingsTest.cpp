/*
 * Checks the rules between a grid row and the per-picture dialog without any window: reading the
 * time cell, and writing time, caption and transition back.
 */
#include "mainwindow/PictureSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureSettings, TimeBoxStartsFromTheTimeCell)
{
    // Text without a leading number gives 3, while a number out of range is moved to the nearest
    // limit: -5 becomes 1 and 900 becomes 750.
    const struct {
        const char *cell;
        int seconds;
    } cases[] = {
        {"4 sec", 4},     {"12 SEC", 12},   {"7", 7},        {" 9 Sec ", 9}, {"120 sec", 120},
        {"", 3},          {"abc", 3},       {"x sec", 3},    {"0 sec", 1},   {"-5 sec", 1},
        {"900 sec", 750}, {"750 sec", 750}, {"5 sec sec", 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PictureSettings::SecondsOfTimeCell(c.cell), c.seconds) << c.cell;
}

TEST(PictureSettings, WriteBackSetsTimeCaptionTransitionAndModified)
{
    PictureEntry row;
    row.GFilename = "Strand";
    row.GPath = "/tmp/Strand.jpg";
    row.GTime = "4 sec";
    row.GText = "alt";
    row.GEffect = "Fade";
    row.GQuality = 75;

    const PictureSettings::Values start = PictureSettings::ValuesOfRow(row);
    EXPECT_EQ(start.seconds, 4);
    EXPECT_EQ(start.caption, "alt");
    EXPECT_EQ(start.transition, "Fade");

    // Starts false, so the true below must come from WriteBack.
    bool modified = false;
    PictureSettings::WriteBack(row, {17, "Am Meer", "Push left"}, modified);
    EXPECT_TRUE(modified);
    EXPECT_EQ(row.GTime, "17 sec");
    EXPECT_EQ(row.GText, "Am Meer");
    EXPECT_EQ(row.GEffect, "Push left");
    // The rest of the row is the grid's business.
    EXPECT_EQ(row.GFilename, "Strand");
    EXPECT_EQ(row.GPath, "/tmp/Strand.jpg");
    EXPECT_EQ(row.GQuality, 75);
}

} // namespace
