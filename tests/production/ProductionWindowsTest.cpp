#include "../app/AppFixture.h"

#include "production/AnweisungForm.h"
#include "production/DVDForm.h"
#include "production/DVDWizardForm.h"
#include "production/FVideoPreview.h"
#include "production/MakeWindows.h"
#include "production/MakeWizzard.h"
#include "production/UVideoSelect.h"
#include "project/Slideshow.h"
#include "util/IniFile.h"
#include "util/TextFile.h"
#include "ProbeSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using VideoSelection::Page;

// The preview plays through FFmpeg, as the program itself sets up.
const bool kMediaBackend = [] {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return true;
}();

// A started program (German, Melvora edition) with the shipped example
// slideshow open and the step-4 windows over a stand-in main window.
struct MakeSetup {
    FreshAccount account;
    ScriptedDialogs dialogs;
    AppContext ctx;
    QWidget main;
    std::unique_ptr<MakeWindows> windows;
    QList<int> seconds;

    // keepPictures > 0 shortens the example to its first pictures, each
    // shown for `seconds`, so that a real production stays short.
    explicit MakeSetup(int keepPictures = 0, int pictureSeconds = 2, const QString &locale = "de_DE")
    {
        ctx.dialogs = &dialogs;
        account.start(ctx, "Melvora", locale);
        // The example slideshow's folder is named in the interface language.
        ctx.projectFolder = ctx.folders.slideshowRoot
            + (QFileInfo::exists(ctx.folders.slideshowRoot + "Diashow_0001") ? "Diashow_0001/" : "Slideshow_0001/");
        if (keepPictures > 0)
            shortenExample(keepPictures, pictureSeconds);
        windows = std::make_unique<MakeWindows>(ctx, &main);
        Slideshow show;
        if (loadSlideshowForVideo(ctx.projectFolder, ctx, dialogs, show))
            seconds = pictureSecondsOf(show);
    }

    void shortenExample(int keep, int seconds)
    {
        const QString pictures = ctx.projectFolder + "Pictures.ini";
        ASSERT_TRUE(TextFile::writeLines(pictures, TextFile::readLines(pictures).mid(0, keep)));
        IniFile options(ctx.projectFolder + "Options.ini");
        for (int i = 0; i < keep; ++i)
            options.WriteInteger("Slideshow", QString("Time%1").arg(i), seconds);
        ASSERT_TRUE(options.UpdateFile());
    }

    int expectedEstimate(const VideoFormatChoice &c) const
    {
        VideoFormats::EstimateInput in;
        in.code = c.code;
        in.pictureSeconds = seconds;
        in.resolutionIndex = c.resolutionIndex;
        in.gp3Index = c.gp3Index;
        in.qualityIndex = windows->formatWindow().CbCodecQual->currentIndex();
        return VideoFormats::diskEstimateMb(in);
    }
};

// Runs `action` once the next modal window has opened.
void whenModal(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

struct Row {
    Page page;
    int entry;
    bool ntsc;
    int resolution;   // the page's resolution list, when shown
    int gp3;          // the 3GP list, when shown
    const char *code;
    QSize size;
};

} // namespace

// Every entry of every page of the selection window reaches the production
// with its format code and frame size, and the estimate both windows show is
// the one computed for that choice.
TEST(ProductionWindows, EverySelectionReachesTheProduction)
{
    MakeSetup s;
    ASSERT_FALSE(s.seconds.isEmpty());
    const Row rows[] = {
        {Page::Cd, 0, false, 0, 2, "VCD", {352, 288}},
        {Page::Cd, 0, true, 0, 2, "VCD", {352, 240}},
        {Page::Cd, 1, false, 0, 2, "SVCD", {480, 576}},
        {Page::Cd, 1, true, 0, 2, "SVCD", {480, 480}},
        {Page::Cd, 2, false, 2, 2, "DIVX4", {1280, 720}},
        {Page::Dvd, 0, false, 4, 2, "DIVX4", {720, 576}},
        {Page::Dvd, 1, false, 0, 2, "DVD", {720, 576}},
        {Page::Dvd, 1, true, 0, 2, "DVD", {704, 576}},
        {Page::Pc, 0, false, 9, 2, "DIVX4", {512, 384}},
        {Page::Pc, 1, false, 0, 2, "MP4", {1920, 1080}},
        {Page::Pc, 2, false, 10, 2, "WMV", {320, 240}},
        {Page::Web, 0, false, 11, 2, "SWF", {352, 288}},
        {Page::Web, 1, false, 3, 2, "FLV", {960, 720}},
        {Page::Portable, 0, false, 18, 2, "MP4", {160, 128}},
        {Page::Portable, 1, false, 0, 2, "IPOD", {320, 240}},
        {Page::Portable, 2, false, 0, 2, "MP4", {320, 240}},
        {Page::Portable, 3, false, 0, 2, "MP4", {640, 480}},   // "iPhone4 960 x 640"
        {Page::Portable, 4, false, 0, 2, "IPAD", {640, 480}},
        {Page::Portable, 5, false, 0, 2, "3GP", {176, 144}},
        {Page::Portable, 5, false, 0, 3, "3GP", {128, 96}},
        {Page::Portable, 6, false, 0, 2, "PSP", {480, 272}},
        {Page::Portable, 7, false, 13, 2, "DIVX4", {480, 576}},   // "SVCD PAL 576 x 480"
    };
    UVideoSelect &select = s.windows->videoSelect();
    DVDWizardForm &format = s.windows->formatWindow();
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.code) + " page " + std::to_string(int(r.page)) + " entry " + std::to_string(r.entry));
        std::optional<VideoFormatChoice> started;
        format.startProduction = [&](const VideoFormatChoice &c, bool) {
            started = c;
            return true;
        };
        select.show();
        select.pageButtons[int(r.page)]->click();
        (r.ntsc ? select.NTSCRadioButton : select.PalRadioButton)->setChecked(true);
        select.lists[int(r.page)]->setCurrentIndex(r.entry);
        if (select.CbResolution->isVisibleTo(&select))
            select.CbResolution->setCurrentIndex(r.resolution);
        if (select.Cb3gpResolutions->isVisibleTo(&select))
            select.Cb3gpResolutions->setCurrentIndex(r.gp3);
        const QString shown = select.DiashowSizeEdit->text();
        ASSERT_TRUE(select.next());
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->code, r.code);
        EXPECT_EQ(VideoFormats::frameSize(started->code, started->norm, started->resolutionIndex, started->gp3Index),
                  r.size);
        EXPECT_EQ(started->norm, r.ntsc ? VideoFormats::Norm::Ntsc : VideoFormats::Norm::Pal);
        EXPECT_EQ(started->audioKbit, 128);
        const int estimate = s.expectedEstimate(*started);
        EXPECT_EQ(format.estimateMb(), estimate);
        EXPECT_EQ(shown, QString::number(estimate) + " Mb");
        EXPECT_EQ(format.DiashowSizeEdit->text(), QString::number(estimate) + " Mb");
    }
    // The free space of the documents drive is shown in both windows.
    EXPECT_TRUE(select.FreeSpaceEdit->text().endsWith(" Mb"));
    EXPECT_EQ(select.FreeSpaceEdit->text(), format.FreeSpaceEdit->text());
    EXPECT_TRUE(s.dialogs.unexpected().isEmpty());
}

// The format window on its own: every format button sets its code and
// presets; the burn box only counts for VCD and SVCD; nothing chosen asks
// for a choice; the choices are kept in the program settings.
TEST(ProductionWindows, FormatWindowButtonsPresetsAndSettings)
{
    MakeSetup s;
    DVDWizardForm &format = s.windows->formatWindow();
    std::optional<VideoFormatChoice> started;
    bool burn = false;
    format.startProduction = [&](const VideoFormatChoice &c, bool b) {
        started = c;
        burn = b;
        return true;
    };
    format.show();
    format.ChkBurn->setChecked(true);
    for (const QString &code : {"VCD", "SVCD", "DVD", "DIVX4", "FLV", "MP4", "3GP", "WMV", "PSP", "IPOD", "IPAD", "SWF"}) {
        SCOPED_TRACE(code.toStdString());
        format.formatButtons.value(code)->click();
        EXPECT_EQ(format.code(), code);
        EXPECT_EQ(format.formatButtons.value(code)->toolTip(), code);
        const int preset = VideoFormats::presetResolution(code, VideoFormats::Norm::Pal);
        EXPECT_EQ(format.CbResolution->isEnabled(), preset < 0 && code != "3GP");
        if (preset >= 0)
            EXPECT_EQ(format.resolutionIndex(), preset);
        EXPECT_EQ(format.Cb3gpResolutions->isVisibleTo(&format), code == "3GP");
        EXPECT_EQ(format.burn(), code == "VCD" || code == "SVCD");
        EXPECT_EQ(format.containerItem(), VideoFormats::containerItem(code));
    }
    format.formatButtons.value("SVCD")->click();
    format.NTSCRadioButton->setChecked(true);
    EXPECT_EQ(format.resolutionIndex(), 14);
    ASSERT_TRUE(format.next());
    EXPECT_EQ(started->code, "SVCD");
    EXPECT_TRUE(burn);
    EXPECT_TRUE(s.ctx.settings.dvdWizardChkBurn);
    EXPECT_EQ(s.ctx.settings.cbResolution, 14);

    // The codec list of the AVI path: "no compression", then the
    // four-character codes of the installed encoders that write AVI, without
    // the excluded compressors even though FFmpeg has encoders for them.
    EXPECT_TRUE(format.RbHDVideo->isEnabled());
    EXPECT_FALSE(format.CbCodecs->isEnabled());
    EXPECT_FALSE(format.CodecDownloadBtn->isEnabled());
    QStringList listed;
    for (int i = 0; i < format.CbCodecs->count(); ++i)
        listed << format.CbCodecs->itemText(i);
    EXPECT_EQ(listed.value(0), "Keine Kompression");
    EXPECT_TRUE(listed.contains("FMP4"));
    EXPECT_TRUE(listed.contains("MJPG"));
    for (const char *excluded : {"CVID", "MSVC", "IYUV"})
        EXPECT_FALSE(listed.contains(excluded)) << excluded;
    for (const QString &code : listed.mid(1))
        EXPECT_EQ(code.size(), 4) << code.toStdString();
    EXPECT_EQ(VideoSelection::aviEncoderOf("FMP4"), "mpeg4");
    EXPECT_TRUE(VideoSelection::aviCodecExcluded("cvid"));
    EXPECT_FALSE(VideoSelection::aviCodecExcluded("XVID"));

    // The AVI button: codec list and buttons on, highest quality, no burning.
    format.RbHDVideo->click();
    EXPECT_EQ(format.code(), "DIVX");
    EXPECT_TRUE(format.CbCodecs->isEnabled());
    EXPECT_TRUE(format.CodecOptionsBtn->isEnabled());
    EXPECT_EQ(format.CbCodecQual->currentIndex(), 0);
    EXPECT_FALSE(format.burn());

    // A new showing selects the first codec instead of "no compression".
    format.hide();
    format.CbCodecs->setCurrentIndex(0);
    format.show();
    EXPECT_EQ(format.CbCodecs->currentIndex(), 1);

    // The quality list sets the compressor's quality value.
    const int qualities[] = {10000, 9000, 8000, 6000, 4000};
    for (int i = 0; i < 5; ++i) {
        format.CbCodecQual->setCurrentIndex(i);
        EXPECT_EQ(format.choice(128).aviQuality, qualities[i]);
    }
    format.CbCodecs->setCurrentIndex(int(listed.indexOf("FMP4")));
    EXPECT_EQ(format.choice(128).aviCodec, "FMP4");
    format.CbCodecs->setCurrentIndex(0);
    EXPECT_TRUE(format.choice(128).aviCodec.isEmpty());

    // The options: none without a codec; else the encoder's own settings,
    // editable, checked by the encoder and kept per encoder.
    QString title, heading;
    QStringList names;
    std::function<void(QTableWidget &)> edit;
    format.execDialog = [&](QDialog &d) {
        title = d.windowTitle();
        heading = d.findChild<QLabel *>()->text();
        auto *table = d.findChild<QTableWidget *>("CodecSettings");
        names.clear();
        for (int r = 0; r < table->rowCount(); ++r)
            names << table->item(r, 0)->text();
        if (edit)
            edit(*table);
        d.findChild<QPushButton *>("OkBtn")->click();
        return d.result();
    };
    auto setValue = [](QTableWidget &t, const QString &name, const QString &value) {
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.item(r, 0)->text() == name)
                t.item(r, 1)->setText(value);
    };
    auto valueOf = [](QTableWidget &t, const QString &name) {
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.item(r, 0)->text() == name)
                return t.item(r, 1)->text();
        return QString();
    };
    s.dialogs.clear();
    format.showCodecOptions();
    EXPECT_EQ(s.dialogs.texts(), QStringList{"No Codec selected!"});
    EXPECT_TRUE(title.isEmpty());

    format.CbCodecs->setCurrentIndex(int(listed.indexOf("FMP4")));
    s.dialogs.clear();
    edit = [&](QTableWidget &t) { setValue(t, "mpeg_quant", "seven"); };
    format.showCodecOptions();   // a value the encoder refuses keeps the window open
    EXPECT_EQ(title, "FMP4 - mpeg4");
    EXPECT_EQ(heading, "mpeg4 - MPEG-4 part 2");
    EXPECT_TRUE(names.contains("data_partitioning"));
    ASSERT_EQ(s.dialogs.texts().size(), 1);
    EXPECT_TRUE(s.dialogs.texts()[0].startsWith("mpeg_quant: ")) << s.dialogs.texts()[0].toStdString();
    edit = [&](QTableWidget &t) { setValue(t, "mpeg_quant", "1"); };
    format.showCodecOptions();
    QString kept;
    edit = [&](QTableWidget &t) { kept = valueOf(t, "mpeg_quant"); };
    format.showCodecOptions();
    EXPECT_EQ(kept, "1");
    EXPECT_EQ(IniFile(s.ctx.folders.settingsFolder + "AviCodecs.ini").ReadString("mpeg4", "mpeg_quant"), "1");
    // Another encoder keeps settings of its own.
    format.CbCodecs->setCurrentIndex(int(listed.indexOf("MJPG")));
    edit = [&](QTableWidget &t) { kept = valueOf(t, "mpeg_quant"); };
    format.showCodecOptions();
    EXPECT_EQ(title, "MJPG - mjpeg");
    EXPECT_EQ(kept, "");
}

// The make wizard: nothing chosen asks for a choice; the video portal option
// opens the selection window on its Internet page and ends in a production.
TEST(ProductionWindows, WizardLeadsToTheSelectionWindow)
{
    MakeSetup s;
    MakeWizzard &wizard = s.windows->wizard();
    std::optional<VideoFormatChoice> started;
    s.windows->formatWindow().startProduction = [&](const VideoFormatChoice &c, bool) {
        started = c;
        s.windows->productionWindow().show();
        return true;
    };
    EXPECT_TRUE(wizard.CDROMRadioButton->isEnabled());
    EXPECT_TRUE(wizard.ScreenSaverRadioButton->isEnabled());
    EXPECT_TRUE(wizard.HTMLRadioButton->isEnabled());
    EXPECT_EQ(wizard.RbPortable->text(), "Melvora für portables Gerät erstellen");

    // Eight pictures from the shipped data, each hinting and choosing its option.
    const QList<QRadioButton *> byPicture = {wizard.PCRadioButton, wizard.CDROMRadioButton, wizard.DVDRadioButton,
                                             wizard.HTMLRadioButton, wizard.ScreenSaverRadioButton,
                                             wizard.RbPortable, wizard.rbUTube, wizard.rbOpenFolder};
    for (int i = 0; i < byPicture.size(); ++i) {
        auto *picture = wizard.findChild<QToolButton *>(QString("Image%1").arg(i + 2));
        ASSERT_NE(picture, nullptr) << i + 2;
        EXPECT_FALSE(picture->icon().pixmap(40, 40).isNull()) << i + 2;
        EXPECT_EQ(picture->toolTip(), byPicture[i]->text());
        if (picture->isEnabled()) {
            picture->click();
            EXPECT_TRUE(byPicture[i]->isChecked()) << i + 2;
        }
    }
    wizard.prepare();

    const struct {
        QRadioButton *option;
        Page page;
        const char *code;
    } cases[] = {{wizard.rbUTube, Page::Web, "SWF"},
                 {wizard.RbPortable, Page::Portable, "MP4"},
                 {wizard.DVDRadioButton, Page::Cd, "SVCD"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        started.reset();
        s.windows->productionWindow().hide();
        bool askedFirst = false;
        std::optional<Page> pageShown;
        whenModal([&] {
            wizard.WeiterBtn->click();   // nothing chosen yet
            askedFirst = s.dialogs.lastText() == s.ctx.Translate(10027);
            c.option->click();
            whenModal([&] {
                pageShown = s.windows->videoSelect().page();
                s.windows->videoSelect().findChild<QPushButton *>("WeiterBtn")->click();
            });
            wizard.WeiterBtn->click();
        });
        EXPECT_TRUE(s.windows->showMakeWizard());
        EXPECT_TRUE(askedFirst);
        EXPECT_EQ(pageShown, c.page);
        ASSERT_TRUE(started.has_value());
        EXPECT_EQ(started->code, c.code);
        EXPECT_FALSE(wizard.isVisible());
    }
}

// A real production from the production window: the interface keeps
// answering while the engine works, the window ends with the completion
// texts of the format, and the preview plays the file.
TEST(ProductionWindows, ProductionWindowRunsAndCompletes)
{
    MakeSetup s;
    s.ctx.folders.videoFolder = s.account.home.file("videos") + "/";
    s.ctx.folders.encoderFolder = s.ctx.folders.videoFolder + "encoder/";
    DVDForm &window = s.windows->productionWindow();
    VideoFormatChoice choice;
    choice.code = "3GP";
    choice.gp3Index = 3;

    int ticksWhileRunning = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticksWhileRunning += window.isRunning(); });
    tick.start(20);
    QEventLoop loop;
    QObject::connect(&window, &DVDForm::productionFinished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(s.windows->startProduction(choice, false));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.SchliessenBtn->isEnabled());
    EXPECT_TRUE(window.AbbrechenBtn->isEnabled());
    loop.exec();
    tick.stop();

    const VideoProduction::Result r = window.result();
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_GT(ticksWhileRunning, 2);   // the user interface thread kept running
    EXPECT_TRUE(window.SchliessenBtn->isEnabled());
    EXPECT_TRUE(window.VorschauBtn->isEnabled());
    EXPECT_FALSE(window.AbbrechenBtn->isVisible());
    EXPECT_EQ(window.ProgressBar->value(), 100);
    EXPECT_EQ(window.StatusLabel->text(), s.ctx.Translate(12007));
    EXPECT_GT(window.MessageList->count(), 0);
    EXPECT_FALSE(window.LogView->toPlainText().isEmpty());
    EXPECT_TRUE(r.outputFile.endsWith("_3GP-128x96.3gp")) << r.outputFile.toStdString();
    EXPECT_EQ(probeFile(r.outputFile).width, 128);

    // The preview opens the produced file.
    window.VorschauBtn->click();
    FVideoPreview &preview = s.windows->preview();
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.player()->source().toLocalFile(), r.outputFile);
    EXPECT_TRUE(preview.windowFlags() & Qt::WindowStaysOnTopHint);
    preview.hide();

    // "Schliessen" shows the completion dialog with the texts of the format.
    QString mainLabel, subLabel, path;
    bool guide = true;
    whenModal([&] {
        AnweisungForm &d = s.windows->completionDialog();
        mainLabel = d.MakeLabel->text();
        subLabel = d.MakeSubLabel->text();
        path = d.Edit1->text();
        guide = d.NeroBitBtn->isVisibleTo(&d);
        d.NextTipBitBtn->click();
    });
    window.SchliessenBtn->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(mainLabel, "Das Video Melvora wurde fertig gestellt");
    EXPECT_TRUE(subLabel.startsWith("Pfad zur Datei: ")) << subLabel.toStdString();
    EXPECT_EQ(path, r.outputFile);
    EXPECT_FALSE(guide);
}

// Completion texts by format code and outcome.
TEST(ProductionWindows, CompletionTextsByCode)
{
    const auto translate = [](int n) { return QString::number(n); };
    const struct {
        const char *code;
        bool portal, failed, aborted;
        const char *main;
        bool guide, upload;
    } rows[] = {
        {"VCD", false, false, false, "4607", true, false},
        {"SVCD", false, false, false, "4608", true, false},
        {"FLV", false, false, false, "Die Video Diashow wurde fertig gestellt", false, true},
        {"MP4", false, false, false, "Die Video Diashow wurde fertig gestellt", false, false},
        {"DVD", false, false, false, "Die Video Diashow wurde fertig gestellt", true, false},
        {"FLV", true, false, false, "4608", false, true},
        {"DVD", false, true, false, "4606", false, false},
        {"DVD", false, false, true, "4605", false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.code);
        VideoSelection::CompletionInput in{r.code, "GERMAN", false, r.portal, r.failed, r.aborted, {}};
        const VideoSelection::Completion c = VideoSelection::completion(in, translate);
        EXPECT_EQ(c.mainLabel, r.main);
        EXPECT_EQ(c.guideButton, r.guide);
        EXPECT_EQ(c.uploadButtons, r.upload);
    }
    // The sub label names the folder the video is really in.
    for (const char *code : {"VCD", "MP4", "DVD"}) {
        VideoSelection::CompletionInput in{code, "GERMAN", false, false, false, false, "/home/anna/Videos/Diashow/"};
        const QString sub = VideoSelection::completion(in, translate).subLabel;
        EXPECT_TRUE(sub.contains(" /home/anna/Videos/Diashow")) << sub.toStdString();
        EXPECT_FALSE(sub.contains("Eigene Dateien")) << sub.toStdString();
    }
}

namespace {

// Waits (with a guard against hanging) until `done` holds, keeping the
// event loop running.
bool waitFor(const std::function<bool()> &done, int guardMs = 60000)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < guardMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

} // namespace

// The way a user goes: the shortened example slideshow through step 4's
// wizard, the selection window and its expert format window into the
// production window, to a DVD and to an MP4 video, each played in the
// preview, with the main window's power action taken along.
TEST(ProductionWindows, ExampleSlideshowToDvdAndMp4ThroughEveryWindow)
{
    MakeSetup s(2, 2);
    s.ctx.folders.videoFolder = s.account.home.file("videos") + "/";
    s.ctx.folders.encoderFolder = s.ctx.folders.videoFolder + "encoder/";
    auto power = std::make_unique<FakePower>();
    FakePower &calls = *power;
    s.ctx.power = std::move(power);
    ASSERT_EQ(s.seconds, QList<int>({2, 2}));

    MakeWizzard &wizard = s.windows->wizard();
    UVideoSelect &select = s.windows->videoSelect();
    DVDWizardForm &format = s.windows->formatWindow();
    DVDForm &window = s.windows->productionWindow();
    FVideoPreview &preview = s.windows->preview();

    const struct {
        QRadioButton *option;
        Page page;        // the page the user picks in the selection window
        int entry;
        int resolution;   // chosen in the selection window when its list shows
        int powerAction;  // the main window's shutdown box: -1 off, 2 standby
        const char *code;
        const char *ending;
        QSize size;
        bool guide;       // the completion dialog offers the burning guide
        QStringList powerCalls;
    } cases[] = {
        {wizard.DVDRadioButton, Page::Dvd, 1, -1, -1, "DVD", "_DVD-720x576.mpg", {720, 576}, true, {}},
        {wizard.RbPortable, Page::Portable, 0, 10, 2, "MP4", "_MP4-320x240.mp4", {320, 240}, false, {"Suspend"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        calls.calls.clear();
        s.windows->powerAction = [&c] { return c.powerAction; };
        QString codeInFormatWindow;
        int estimateInFormatWindow = -2;
        QString estimateShown;
        whenModal([&] {
            c.option->click();
            whenModal([&] {
                select.pageButtons[int(c.page)]->click();
                select.lists[int(c.page)]->setCurrentIndex(c.entry);
                if (c.resolution >= 0)
                    select.CbResolution->setCurrentIndex(c.resolution);
                whenModal([&] {
                    codeInFormatWindow = format.code();
                    estimateInFormatWindow = format.estimateMb();
                    estimateShown = format.DiashowSizeEdit->text();
                    format.WeiterBtn->click();
                });
                select.findChild<QPushButton *>("ExpertBtn")->click();
            });
            wizard.WeiterBtn->click();
        });
        ASSERT_TRUE(s.windows->showMakeWizard());
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_FALSE(select.isVisible());
        EXPECT_FALSE(format.isVisible());
        EXPECT_EQ(codeInFormatWindow, c.code);
        VideoFormatChoice chosen = format.choice(128);
        EXPECT_EQ(VideoFormats::frameSize(chosen.code, chosen.norm, chosen.resolutionIndex, chosen.gp3Index), c.size);
        EXPECT_EQ(estimateInFormatWindow, s.expectedEstimate(chosen));
        EXPECT_EQ(estimateShown, QString::number(s.expectedEstimate(chosen)) + " Mb");

        // The production window over step 4, with the main window's power action.
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.ShutdownCheck->isChecked(), c.powerAction >= 0);
        ASSERT_TRUE(waitFor([&] { return window.finished(); }));
        const VideoProduction::Result r = window.result();
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_TRUE(r.outputFile.endsWith(c.ending)) << r.outputFile.toStdString();
        const ProbeResult probe = probeFile(r.outputFile);
        EXPECT_EQ(QSize(probe.width, probe.height), c.size);
        EXPECT_FALSE(probe.audioCodec.isEmpty());   // the example's music
        EXPECT_EQ(calls.calls, c.powerCalls);

        // The preview plays the video, pauses, and rewinds to a pause at the end.
        window.VorschauBtn->click();
        ASSERT_TRUE(preview.isVisible());
        QMediaPlayer &player = *preview.player();
        EXPECT_EQ(player.source().toLocalFile(), r.outputFile);
        ASSERT_TRUE(waitFor([&] { return player.duration() > 0 || player.error() != QMediaPlayer::NoError; }))
            << player.errorString().toStdString();
        EXPECT_EQ(player.error(), QMediaPlayer::NoError) << player.errorString().toStdString();
        EXPECT_NEAR(player.duration() / 1000.0, probe.duration, 0.5);
        EXPECT_EQ(preview.PositionBar->maximum(), int(player.duration()));
        preview.PauseBtn->click();
        EXPECT_EQ(player.playbackState(), QMediaPlayer::PausedState);
        preview.PauseBtn->click();
        EXPECT_EQ(player.playbackState(), QMediaPlayer::PlayingState);
        player.setPosition(player.duration() - 300);
        EXPECT_TRUE(waitFor([&] { return player.playbackState() == QMediaPlayer::PausedState; }, 20000));
        EXPECT_LT(player.position(), player.duration() / 2);   // back at the start, not near the end
        preview.StopBtn->click();
        EXPECT_EQ(player.playbackState(), QMediaPlayer::StoppedState);

        // Closing shows where the video is.
        QString path;
        bool guide = !c.guide;
        whenModal([&] {
            AnweisungForm &d = s.windows->completionDialog();
            path = d.Edit1->text();
            guide = d.NeroBitBtn->isVisibleTo(&d);
            d.NextTipBitBtn->click();
        });
        preview.SchliessenBtn->click();
        EXPECT_FALSE(preview.isVisible());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(path, r.outputFile);
        EXPECT_EQ(guide, c.guide);
    }
    EXPECT_TRUE(s.dialogs.unexpected().isEmpty()) << s.dialogs.unexpected().join(" | ").toStdString();
}

// The completion dialog's own buttons: in the CD-ROM folder mode "copy to
// USB" copies that folder's files into the folder the user picks, "copy
// link" puts the video's path on the clipboard, and the burning guide it
// opens is shipped for both help languages.
TEST(ProductionWindows, CompletionDialogCopiesAndLinks)
{
    MakeSetup s;
    AnweisungForm &d = s.windows->completionDialog();
    testsupport::TempFolder stick;
    s.ctx.folders.cdromFolder = s.account.home.file("cdrom") + "/";
    ASSERT_TRUE(QDir().mkpath(s.ctx.folders.cdromFolder));
    for (const char *name : {"Autorun.inf", "Diashow.ini"})
        ASSERT_TRUE(TextFile::writeLines(s.ctx.folders.cdromFolder + name, {"x"}));

    d.cdRomFolderMode = true;
    d.setVideoPath("/videos/Urlaub_MP4-320x240.mp4");
    d.show();
    EXPECT_TRUE(d.BtnCopyToUSB->isVisible());
    EXPECT_EQ(d.BtnCopyToUSB->text(), "auf USB Gerät kopieren");
    s.dialogs.answer(stick.path());
    d.BtnCopyToUSB->click();
    EXPECT_TRUE(QFile::exists(stick.file("Autorun.inf")));
    EXPECT_TRUE(QFile::exists(stick.file("Diashow.ini")));

    d.btncopyLink->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/videos/Urlaub_MP4-320x240.mp4");
    d.hide();
    EXPECT_FALSE(d.Edit1->isVisibleTo(&d));

    // The video folder mode has no copy button.
    d.cdRomFolderMode = false;
    d.show();
    EXPECT_FALSE(d.BtnCopyToUSB->isVisible());
    d.hide();

    for (const char *help : {"help_GR/", "help_EN/"})
        EXPECT_TRUE(QFile::exists(s.ctx.folders.programFolder + help + "vcd.html")) << help;
    EXPECT_TRUE(s.dialogs.unexpected().isEmpty());
}

// "Abbrechen" asks first and on Yes stops the production and shows the
// completion dialog with the abort texts. A video CD with the burn box ticked
// goes to the burner program; when that program cannot be started the start
// says so and the user still gets the completion dialog telling where the
// video is.
TEST(ProductionWindows, AbortAndBurnerHandOff)
{
    MakeSetup s(2, 2);
    s.ctx.folders.videoFolder = s.account.home.file("videos") + "/";
    s.ctx.folders.encoderFolder = s.ctx.folders.videoFolder + "encoder/";
    DVDForm &window = s.windows->productionWindow();
    DVDWizardForm &format = s.windows->formatWindow();
    AnweisungForm &done = s.windows->completionDialog();

    VideoFormatChoice choice;
    choice.code = "DVD";
    ASSERT_TRUE(s.windows->startProduction(choice, false));
    QString mainLabel;
    whenModal([&] {
        mainLabel = done.MakeLabel->text();
        done.NextTipBitBtn->click();
    });
    s.dialogs.answer(true);
    window.AbbrechenBtn->click();
    EXPECT_EQ(s.dialogs.texts(), QStringList{VideoSelection::abortQuestion("GERMAN", true)});
    EXPECT_TRUE(window.result().aborted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(mainLabel, s.ctx.Translate(4605));
    EXPECT_TRUE(QDir(s.ctx.folders.encoderFolder).entryList({"*.jpg"}, QDir::Files).isEmpty());

    // A video CD with the burn box ticked, made to the end.
    const auto makeVideoCdToBurn = [&] {
        s.dialogs.clear();
        format.show();
        format.formatButtons.value("VCD")->click();
        format.ChkBurn->setChecked(true);
        ASSERT_TRUE(format.next());
        ASSERT_TRUE(waitFor([&] { return window.finished(); }));
        ASSERT_TRUE(window.result().completed) << window.result().error.toStdString();
    };
    makeVideoCdToBurn();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(s.dialogs.texts(),
              QStringList{"Error starting " + QCoreApplication::applicationDirPath() + "/QVTBurnV"});
    QString shownLabel, shownPath;
    bool guide = false;
    whenModal([&] {
        shownLabel = done.MakeLabel->text();
        shownPath = done.Edit1->text();
        guide = done.NeroBitBtn->isVisibleTo(&done);
        done.NextTipBitBtn->click();
    });
    window.SchliessenBtn->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(shownLabel, s.ctx.Translate(4607));
    EXPECT_EQ(shownPath, window.result().outputFile);
    EXPECT_TRUE(guide);

    // A burner that starts gets the one parameter text from the program
    // folder, track at once when the burn mode says so; the video CD image
    // it leaves beside the video is deleted afterwards.
    const QString burner = s.account.program.file("QVTBurnV");
    testsupport::writeFile(burner, "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$0.args\"\n"
                                   "d=$(dirname \"$1\"); : > \"$d/nanoburn.cue\"; : > \"$d/nanoburn.bin\"\n");
    QFile::setPermissions(burner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.windows->burnerProgram = burner;
    s.windows->burnMode = [] { return 1; };
    makeVideoCdToBurn();
    if (HasFatalFailure())
        return;
    whenModal([&] { done.NextTipBitBtn->click(); });
    window.SchliessenBtn->click();
    EXPECT_TRUE(s.dialogs.texts().isEmpty()) << s.dialogs.texts().join('|').toStdString();
    const QString video = window.result().outputFile;
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(burner + ".args")).split('\n', Qt::SkipEmptyParts),
              (QStringList{QDir::cleanPath(s.ctx.folders.programFolder), video, "GERMAN", "USETAO"}));
    EXPECT_FALSE(QFile::exists(QFileInfo(video).absolutePath() + "/nanoburn.cue"));
    EXPECT_FALSE(QFile::exists(QFileInfo(video).absolutePath() + "/nanoburn.bin"));
}

// The PC target ends in the completion dialog with the player icon and
// without the burning guide: nothing is burned on that path.
TEST(ProductionWindows, PcTargetCompletionHasNoBurningGuide)
{
    MakeSetup s;
    QStringList started;
    s.ctx.runProgram = [&](const QString &program, const QStringList &, const QString &) {
        started << program;
        return true;
    };
    MakeWizzard &wizard = s.windows->wizard();
    AnweisungForm &done = s.windows->completionDialog();
    done.NeroBitBtn->show();   // left over from a video CD before
    bool guide = true, icon = false;
    QString mainLabel;
    whenModal([&] {
        wizard.PCRadioButton->click();
        whenModal([&] {
            guide = done.NeroBitBtn->isVisibleTo(&done);
            icon = done.IconImage->isVisibleTo(&done);
            mainLabel = done.MakeLabel->text();
            done.NextTipBitBtn->click();
        });
        wizard.WeiterBtn->click();
    });
    EXPECT_TRUE(s.windows->showMakeWizard());
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(mainLabel, s.ctx.Translate(4602));
    EXPECT_TRUE(icon);
    EXPECT_FALSE(guide);
}

// Both windows list the resolutions from one table, in every language.
TEST(ProductionWindows, ResolutionLabelsAreTheSameInBothWindows)
{
    const struct {
        const char *word;
        const char *hd, *pal, *ntsc;
    } rows[] = {
        {"GERMAN", "HD 1080p 1920 x 1080 – Beste Auflösung für HD", "SD 720 x 576 - Beste Auflösung für PAL DVD",
         "SD 704 × 576 - Beste Auflösung für NTSC DVD"},
        {"ENGLISH", "HD 1080p 1920 x 1080 - best for HD Video", "SD 720 x 576 - best for PAL DVD",
         "SD 704 × 576 - best for NTSC DVD"},
        {"SPAIN", "HD 1080p 1920 x 1080 - la mejor para vídeo HD", "SD 720 x 576 - la mejor para DVD PAL",
         "SD 704 × 576 - la mejor para DVD NTSC"},
        {"ITALIAN", "HD 1080p 1920 x 1080 - la migliore per video HD", "SD 720 x 576 - la migliore per DVD PAL",
         "SD 704 × 576 - la migliore per DVD NTSC"},
        {"FRANCE", "HD 1080p 1920 x 1080 - idéale pour la vidéo HD", "SD 720 x 576 - idéale pour DVD PAL",
         "SD 704 × 576 - idéale pour DVD NTSC"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.word);
        MakeSetup s;
        s.ctx.languageWord = r.word;
        s.windows = std::make_unique<MakeWindows>(s.ctx, &s.main);
        QComboBox *lists[] = {s.windows->videoSelect().CbResolution, s.windows->formatWindow().CbResolution};
        for (QComboBox *list : lists) {
            ASSERT_EQ(list->count(), VideoFormats::kResolutionCount);
            EXPECT_EQ(list->itemText(0), QString::fromUtf8(r.hd));
            EXPECT_EQ(list->itemText(4), QString::fromUtf8(r.pal));
            EXPECT_EQ(list->itemText(6), QString::fromUtf8(r.ntsc));
            EXPECT_EQ(list->itemText(13), "SVCD PAL 576 x 480");
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->itemText(i), lists[0]->itemText(i)) << i;
        }
    }
}

// The English interface: every text of the selection, format and production
// windows that exists in English is English, down to the message list and
// the questions; the German ones left are those with no English wording.
TEST(ProductionWindows, EnglishInterfaceInEveryStepWindow)
{
    MakeSetup s(2, 1, "en_US");
    ASSERT_EQ(s.ctx.languageWord, "ENGLISH");
    s.ctx.folders.videoFolder = s.account.home.file("videos") + "/";
    s.ctx.folders.encoderFolder = s.ctx.folders.videoFolder + "encoder/";
    auto buttonTexts = [](QWidget &w) {
        QStringList texts;
        for (QPushButton *b : w.findChildren<QPushButton *>())
            texts << b->text();
        return texts;
    };

    UVideoSelect &select = s.windows->videoSelect();
    for (const char *text : {"Help", "Cancel", "Next"})
        EXPECT_TRUE(buttonTexts(select).contains(text)) << text;
    EXPECT_EQ(select.PalRadioButton->text(), "PAL (Europe)");
    EXPECT_EQ(select.NTSCRadioButton->text(), "NTSC (USA, Japan)");
    EXPECT_EQ(select.CbResolution->itemText(0), "HD 1080p 1920 x 1080 - best for HD Video");
    auto labelTexts = [](QWidget &w) {
        QStringList texts;
        for (QLabel *l : w.findChildren<QLabel *>())
            texts << l->text();
        return texts;
    };
    for (const char *text : {"Resolution", "Free"})
        EXPECT_TRUE(labelTexts(select).contains(text)) << text;

    DVDWizardForm &format = s.windows->formatWindow();
    std::optional<VideoFormatChoice> started;
    format.startProduction = [&](const VideoFormatChoice &c, bool) {
        started = c;
        return true;
    };
    format.show();
    EXPECT_EQ(format.windowTitle(), "Make Slideshow");
    for (const char *text : {"Cancel", "Next"})
        EXPECT_TRUE(buttonTexts(format).contains(text)) << text;
    EXPECT_EQ(format.CbCodecs->itemText(0), "No Compression");
    QStringList quality;
    for (int i = 0; i < format.CbCodecQual->count(); ++i)
        quality << format.CbCodecQual->itemText(i);
    EXPECT_EQ(quality, QStringList({"Highest", "Very High", "High", "Medium", "Low"}));
    for (const char *text : {"Quality", "Free"})
        EXPECT_TRUE(labelTexts(format).contains(text)) << text;
    EXPECT_EQ(format.CbResolution->itemText(4), "SD 720 x 576 - best for PAL DVD");
    format.RbHDVideo->click();
    format.CbCodecs->setCurrentIndex(0);
    format.CodecOptionsBtn->click();
    EXPECT_EQ(s.dialogs.lastText(), "No Codec selected!");
    s.dialogs.answer(false);
    EXPECT_FALSE(format.next());
    EXPECT_EQ(s.dialogs.lastText(), "Note: Without Compression, Audio will not be added and videofile will grow extremely!");
    EXPECT_FALSE(started);

    // A production: status line, message list and the abort question.
    DVDForm &window = s.windows->productionWindow();
    VideoFormatChoice choice;
    choice.code = "3GP";
    choice.gp3Index = 3;
    QStringList statuses;
    QObject::connect(&window.production(), &VideoProduction::status, [&](const QString &t) { statuses << t; });
    QEventLoop loop;
    QObject::connect(&window, &DVDForm::productionFinished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(s.windows->startProduction(choice, false));
    loop.exec();
    ASSERT_TRUE(window.result().completed) << window.result().error.toStdString();
    for (const char *text : {"Working: please wait...", "Prepare pictures", "Converting Picture 1 of 2",
                             "Calculating slides", "Calculating slides: Picture 1 of 2", "Loading audiofiles",
                             "preparing audio", "Add pictures to video", "The video is finished."})
        EXPECT_TRUE(statuses.contains(text)) << text << "\n" << statuses.join('\n').toStdString();
    QStringList messages;
    for (int i = 0; i < window.MessageList->count(); ++i)
        messages << window.MessageList->item(i)->text();
    EXPECT_TRUE(messages.contains("Converting AudioFiles, please wait...")) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.contains("Video Finalized!"));
    EXPECT_TRUE(messages.contains("The video is finished."));
    EXPECT_FALSE(messages.filter(QRegularExpression("^read frame nr \\d+ of \\d+$")).isEmpty()) << messages.join('\n').toStdString();
    for (const char *german : {"Konvertiere", "Berechne", "lese Bild", "Finalisiert", "Bereite", " von "})
        EXPECT_TRUE(messages.filter(german).isEmpty() && statuses.filter(german).isEmpty()) << german;

    QString mainLabel, subLabel;
    QStringList completionButtons;
    whenModal([&] {
        AnweisungForm &d = s.windows->completionDialog();
        mainLabel = d.MakeLabel->text();
        subLabel = d.MakeSubLabel->text();
        completionButtons = buttonTexts(d);
        d.NextTipBitBtn->click();
    });
    window.SchliessenBtn->click();
    EXPECT_EQ(mainLabel, "Video Melvoran complete");
    EXPECT_TRUE(subLabel.startsWith("Location in Filesystem: ")) << subLabel.toStdString();
    for (const char *text : {"Open Video Directory", "Copy Link"})
        EXPECT_TRUE(completionButtons.contains(text)) << text;

    s.dialogs.clear();
    s.dialogs.answer(true);
    whenModal([&] { s.windows->completionDialog().NextTipBitBtn->click(); });
    ASSERT_TRUE(s.windows->startProduction(choice, false));
    window.AbbrechenBtn->click();
    EXPECT_EQ(s.dialogs.texts().value(0), "Creating Video photo archive. Do you really want to Abort?");
}

namespace {

// Runs one action in each of the next modal windows, in turn: each step is
// armed before the previous one runs, so it fires in whichever window that
// step leaves open (the one it opened, or the one it returned to).
void inModals(QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    std::function<void()> first = steps.takeFirst();
    whenModal([first, steps] {
        inModals(steps);
        first();
    });
}

} // namespace

// Every way through the wizard, the selection, the expert format window and
// the production window (forward, back, cancel, Esc, close box) ends with no
// window left modal: a button of the main window takes a click afterwards.
TEST(ProductionWindows, EveryPathLeavesTheMainWindowUsable)
{
    MakeSetup s(1, 1);
    s.ctx.folders.videoFolder = s.account.home.file("videos") + "/";
    s.ctx.folders.encoderFolder = s.ctx.folders.videoFolder + "encoder/";
    auto *layout = new QVBoxLayout(&s.main);
    auto *button = new QPushButton("Schritt 1");
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    s.main.resize(400, 300);
    s.main.show();
    QApplication::processEvents();

    MakeWizzard &wizard = s.windows->wizard();
    UVideoSelect &select = s.windows->videoSelect();
    DVDWizardForm &format = s.windows->formatWindow();
    DVDForm &window = s.windows->productionWindow();
    AnweisungForm &done = s.windows->completionDialog();

    auto click = [](QWidget &w, const char *name) {
        return [&w, name] { w.findChild<QPushButton *>(name)->click(); };
    };
    auto clickButton = [](QPushButton *&b) { return [&b] { b->click(); }; };
    auto esc = [](QWidget &w) { return [&w] { QTest::keyClick(&w, Qt::Key_Escape); }; };
    auto closeBox = [](QWidget &w) { return [&w] { w.close(); }; };
    auto dvd = [&] {
        wizard.DVDRadioButton->click();
        wizard.WeiterBtn->click();
    };
    auto buttonOf = [](QWidget &window, const QString &text) {
        return [&window, text] {
            for (QPushButton *b : window.findChildren<QPushButton *>())
                if (b->text() == text) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no button " << text.toStdString();
        };
    };
    auto selectButton = [&](const QString &text) { return buttonOf(select, text); };
    const auto formatCancel = buttonOf(format, s.ctx.Translate(6002));
    const QString back = "zurück";
    const QString cancel = s.ctx.Translate(6002);

    enum class Then { Nothing, Production, AbortProduction };
    struct Path {
        const char *name;
        QList<std::function<void()>> steps;
        Then then;
        std::function<void()> completion;   // in the completion dialog
    };
    const Path paths[] = {
        {"wizard cancel", {clickButton(wizard.AbbrechenBtn)}, Then::Nothing, {}},
        {"wizard Esc", {esc(wizard)}, Then::Nothing, {}},
        {"wizard close box", {closeBox(wizard)}, Then::Nothing, {}},
        {"nothing chosen, then cancel", {[&] {
             wizard.WeiterBtn->click();
             wizard.AbbrechenBtn->click();
         }},
         Then::Nothing, {}},
        {"selection back", {dvd, selectButton(back), clickButton(wizard.AbbrechenBtn)}, Then::Nothing, {}},
        {"selection cancel", {dvd, selectButton(cancel), esc(wizard)}, Then::Nothing, {}},
        {"selection Esc", {dvd, esc(select), closeBox(wizard)}, Then::Nothing, {}},
        {"selection close box", {dvd, closeBox(select), clickButton(wizard.AbbrechenBtn)}, Then::Nothing, {}},
        {"expert cancel, then back", {dvd, click(select, "ExpertBtn"), formatCancel, selectButton(back),
                                      clickButton(wizard.AbbrechenBtn)},
         Then::Nothing, {}},
        {"expert Esc", {dvd, click(select, "ExpertBtn"), esc(format), selectButton(cancel), esc(wizard)},
         Then::Nothing, {}},
        {"expert close box", {dvd, click(select, "ExpertBtn"), closeBox(format), closeBox(select), closeBox(wizard)},
         Then::Nothing, {}},
        // The way the window stopped taking input: the expert window
        // cancelled, then the selection's "Weiter" into a production.
        {"expert cancel, then forward", {dvd, click(select, "ExpertBtn"), formatCancel, click(select, "WeiterBtn")},
         Then::Production, clickButton(done.NextTipBitBtn)},
        {"expert forward", {dvd, click(select, "ExpertBtn"), clickButton(format.WeiterBtn)}, Then::Production,
         esc(done)},
        {"selection forward", {dvd, click(select, "WeiterBtn")}, Then::Production, closeBox(done)},
        {"production aborted", {dvd, click(select, "WeiterBtn")}, Then::AbortProduction,
         clickButton(done.NextTipBitBtn)},
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.name);
        inModals(path.steps);
        const bool started = s.windows->showMakeWizard();
        EXPECT_EQ(started, path.then != Then::Nothing);
        if (path.then == Then::AbortProduction) {
            ASSERT_TRUE(window.isRunning());
            s.dialogs.answer(true);
            whenModal(path.completion);
            window.AbbrechenBtn->click();
            ASSERT_TRUE(waitFor([&] { return window.finished(); }));
            EXPECT_TRUE(window.result().aborted);
        } else if (path.then == Then::Production) {
            ASSERT_TRUE(waitFor([&] { return window.finished(); }));
            EXPECT_TRUE(window.result().completed) << window.result().error.toStdString();
            whenModal(path.completion);
            window.SchliessenBtn->click();
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr)
            << QApplication::activeModalWidget()->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{&wizard, &select, &format, &window, &done})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        const int before = clicks;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(clicks, before + 1);
    }
    EXPECT_TRUE(s.dialogs.unexpected().isEmpty()) << s.dialogs.unexpected().join(" | ").toStdString();
}

// The video takes the caption font of step 3 as the slideshow saved it:
// family and bold.
TEST(ProductionWindows, VideoTakesTheCaptionFontOfTheSlideshow)
{
    MakeSetup s;
    IniFile options(s.ctx.projectFolder + "Options.ini");
    options.WriteString("Slideshow", "FontText", "Liberation Serif");
    options.WriteString("Slideshow", "Bold", "1");
    ASSERT_TRUE(options.UpdateFile());
    Slideshow show;
    ASSERT_TRUE(loadSlideshowForVideo(s.ctx.projectFolder, s.ctx, s.dialogs, show));
    const VideoJob job = videoJobFromSlideshow(show, s.ctx, VideoFormatChoice{});
    EXPECT_EQ(job.fontName, "Liberation Serif");
    EXPECT_TRUE(job.bold);
}
