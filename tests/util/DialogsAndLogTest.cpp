/*
 * Tests two helpers: dialogs that answer from a prepared queue, and the error log that writes one
 * line per entry.
 */
#include "util/ErrorLog.h"
#include "util/ScriptedDialogs.h"
#include "util/TextFile.h"

#include "TestSupport.h"

#include <stdexcept>

TEST(ScriptedDialogs, AnswersInOrderAndRecordsTexts)
{
    ScriptedDialogs d;
    d.answer(true).answer(UserDialogs::Answer::Cancel).answer(QStringLiteral("Urlaub"));
    EXPECT_TRUE(d.askYesNo("Delete?"));
    EXPECT_EQ(d.askYesNoCancel("Save?"), UserDialogs::Answer::Cancel);
    d.message("Done");
    EXPECT_EQ(d.askText("Title", "", "").value_or("none"), "Urlaub");
    // The message took no answer, so the three queued ones were just enough. The next question
    // finds the queue empty: it gets No and is noted with its kind, "okcancel:", in front.
    EXPECT_TRUE(d.unexpected().isEmpty());
    EXPECT_FALSE(d.askOkCancel("More?"));
    EXPECT_EQ(d.texts(), (QStringList{"Delete?", "Save?", "Done", "Title", "More?"}));
    EXPECT_EQ(d.unexpected(), QStringList{"okcancel:More?"});
}

TEST(ErrorLog, AppendsOneLinePerEntryWithTitleAndSuffix)
{
    testsupport::TempFolder dir;
    ErrorLog log(dir.file("ErrorLog.txt"), "Lumetra");
    log.exception("Stream read error", " - Read Error ");
    // The line break inside this text must become a blank, or the file would have four lines
    // instead of three.
    log.append("LoadFileException(MainForm.JpegToBmp): a\nb.jpg");
    // The suffix is chosen by the type of the exception: out_of_range gives the range error.
    log.exception(std::out_of_range("index 7"));
    const QStringList lines = TextFile::readLines(dir.file("ErrorLog.txt"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("Lumetra: Exception: Stream read error - Read Error ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("LoadFileException(MainForm.JpegToBmp): a b.jpg"));
    EXPECT_TRUE(lines[2].endsWith("Exception: index 7 - Range Error "));
    EXPECT_EQ(ErrorLog::kindSuffixFor(std::bad_alloc()), " - Out Of Memory Error ");
}
