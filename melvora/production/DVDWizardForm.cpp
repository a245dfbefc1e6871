/*
 * Lets the user pick a video format, TV norm, frame size, codec and quality, shows the estimated
 * video size beside the free disk space, and hands the result to the startProduction callback. A
 * format click goes through onFormatButton to setCode, which stores m_code and calls applyPresets;
 * a norm change enters at applyPresets directly, and both end in updateEstimate. The picture times
 * behind the estimate are fetched in showEvent, so until the first showing it is worked out for an
 * empty list. next() saves the settings, checks the choice, closes the window and starts the
 * production.
 */
#include "DVDWizardForm.h"

#include "AviWriter.h"
#include "VideoSelection.h"
#include "app/AppContext.h"
#include "util/QVT_Programs.h"
#include "util/UserDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QVBoxLayout>

// Builds the controls first, then connects the estimate, and only then fills the codecs, restores
// the settings and selects a format. The handlers read several controls at once, so a signal that
// fires before those controls exist would use an unset pointer.
DVDWizardForm::DVDWizardForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("DVDWizardForm"));
    setWindowTitle(ctx.Translate(5207));
    // showCodecOptions runs its window through this member. A replacement has to return only when
    // the dialog is finished, because the dialog and the data its buttons use live on that
    // method's stack.
    execDialog = [](QDialog &d) { return d.exec(); };
    auto *v = new QVBoxLayout(this);

    auto *formats = new QGroupBox;
    auto *fl = new QVBoxLayout(formats);
    // Entry i here belongs to entry i of codes below, and the loop runs to the length of codes, so
    // both lists must keep the same order and length. For example, index 3 pairs DivxRadiobutton
    // with DIVX4, while the code DIVX belongs to RbHDVideo, which is added separately.
    const QList<std::pair<const char *, QString>> buttons = {
        {"VCDRadioButton", QStringLiteral("VCD Diashow erstellen")},
        {"SVCDRadioButton", QStringLiteral("SVCD Diashow erstellen")},
        {"DVDRadiobutton", QStringLiteral("MPG2")},
        {"DivxRadiobutton", QStringLiteral("Divx")},
        {"FLVRadioButton", QStringLiteral("FLV")},
        {"MP4RadioButton", QStringLiteral("MP4")},
        {"GP3RadioButton", QStringLiteral("3GP")},
        {"wmvRadioButton", QStringLiteral("WMV")},
        {"PSPRadioButton", QStringLiteral("PlaystationPortable")},
        {"IPODRadioButton", QStringLiteral("iPod")},
        {"IPADRadioButton", QStringLiteral("iPad")},
        {"SWFRadioButton", QStringLiteral("SWF")}};
    const QStringList codes = {"VCD", "SVCD", "DVD", "DIVX4", "FLV", "MP4", "3GP", "WMV", "PSP", "IPOD", "IPAD", "SWF"};
    for (int i = 0; i < codes.size(); ++i) {
        auto *b = new QRadioButton(buttons[i].second);
        b->setObjectName(QLatin1String(buttons[i].first));
        b->setToolTip(codes[i]);   // the hint is the code
        formatButtons.insert(codes[i], b);
        fl->addWidget(b);
        const QString code = codes[i];
        // clicked comes only from the user, not from setChecked, so setCode can check a button
        // without being called again through this handler.
        connect(b, &QRadioButton::clicked, this, [this, code] { onFormatButton(code); });
    }
    RbHDVideo = new QRadioButton(QStringLiteral("HD/SD Diashow für DivX-Player/HDD-Player oder PC erstellen (vfw Codecs)"));
    RbHDVideo->setObjectName(QStringLiteral("RbHDVideo"));
    RbHDVideo->setToolTip(QStringLiteral("DIVX"));
    formatButtons.insert(QStringLiteral("DIVX"), RbHDVideo);
    fl->addWidget(RbHDVideo);
    connect(RbHDVideo, &QRadioButton::clicked, this, [this] { onFormatButton(QStringLiteral("DIVX")); });
    v->addWidget(formats);

    auto *form = new QFormLayout;
    PalRadioButton = new QRadioButton(QStringLiteral("PAL (Europe)"));
    PalRadioButton->setObjectName(QStringLiteral("PalRadioButton"));
    NTSCRadioButton = new QRadioButton(QStringLiteral("NTSC (USA, Japan)"));
    NTSCRadioButton->setObjectName(QStringLiteral("NTSCRadioButton"));
    // Checked before the toggled handlers are connected further down; otherwise applyPresets would
    // run here, while the combo boxes it changes do not exist yet.
    PalRadioButton->setChecked(true);
    auto *norms = new QHBoxLayout;
    norms->addWidget(PalRadioButton);
    norms->addWidget(NTSCRadioButton);
    form->addRow(norms);
    // The norm buttons exclude each other through this group, the format buttons through their
    // common parent, the group box. Choosing a norm therefore leaves the chosen format checked.
    auto *normGroup = new QButtonGroup(this);
    normGroup->addButton(PalRadioButton);
    normGroup->addButton(NTSCRadioButton);
    // Only the newly checked button reports: while the other one unchecks,
    // neither is checked yet.
    for (QRadioButton *b : {PalRadioButton, NTSCRadioButton})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                applyPresets();
        });

    CbResolution = new QComboBox;
    CbResolution->setObjectName(QStringLiteral("CbResolution"));
    for (int i = 0; i < VideoFormats::kResolutionCount; ++i)
        CbResolution->addItem(VideoFormats::resolutionLabel(i, ctx.languageWord));
    Cb3gpResolutions = new QComboBox;
    Cb3gpResolutions->setObjectName(QStringLiteral("Cb3gpResolutions"));
    for (int i = 0; i < VideoFormats::kGp3Count; ++i)
        Cb3gpResolutions->addItem(VideoFormats::gp3Label(i));
    // The 3GP size is not among the saved settings, so each new window starts with this entry.
    // applyPresets shows the box in place of CbResolution when the format is 3GP.
    Cb3gpResolutions->setCurrentIndex(2);
    Cb3gpResolutions->hide();
    auto *res = new QHBoxLayout;
    res->addWidget(CbResolution, 1);
    res->addWidget(Cb3gpResolutions, 1);
    form->addRow(res);

    CbCodecs = new QComboBox;
    CbCodecs->setObjectName(QStringLiteral("CbCodecs"));
    CodecOptionsBtn = new QPushButton(QStringLiteral("Codec Optionen"));
    CodecOptionsBtn->setObjectName(QStringLiteral("CodecOptionsBtn"));
    CodecDownloadBtn = new QPushButton(QStringLiteral("Codec laden"));
    CodecDownloadBtn->setObjectName(QStringLiteral("CodecDownloadBtn"));
    auto *downloads = new QMenu(CodecDownloadBtn);
    const std::pair<const char *, const char *> pages[] = {
        {"DivX", "https://www.divx.com/"},
        {"Xvid", "https://www.xvid.com/"},
        {"ffdshow", "https://sourceforge.net/projects/ffdshow-tryout/"},
        {"x264", "https://www.videolan.org/developers/x264.html"}};
    for (const auto &[name, address] : pages) {
        // The handler runs long after this loop, so it keeps its own copy of the address.
        const QString url = QLatin1String(address);
        connect(downloads->addAction(QLatin1String(name)), &QAction::triggered, this, [url] { OpenInBrowser(url); });
    }
    CodecDownloadBtn->setMenu(downloads);
    auto *codecRow = new QHBoxLayout;
    codecRow->addWidget(CbCodecs, 1);
    codecRow->addWidget(CodecOptionsBtn);
    codecRow->addWidget(CodecDownloadBtn);
    form->addRow(QStringLiteral("Codec"), codecRow);
    connect(CodecOptionsBtn, &QPushButton::clicked, this, &DVDWizardForm::showCodecOptions);
    // Choosing a compressor checks at once that it takes frames of the
    // chosen size.
    connect(CbCodecs, &QComboBox::activated, this, [this](int index) {
        // Entry 0 stands for no compression and needs no encoder. The signal is activated, which
        // only a user's choice sends, so refilling the list or restoring the settings brings up no
        // message.
        if (index <= 0)
            return;
        // This writer only tests the encoder: selectCompressor needs the frame size set
        // beforehand, and no video file is opened.
        AviWriter probe;
        const QSize size = VideoFormats::frameSize(QStringLiteral("DIVX"), norm(), resolutionIndex(), gp3Index());
        probe.width = size.width();
        probe.height = size.height();
        QString error;
        if (!probe.selectCompressor(CbCodecs->itemText(index), &error))
            m_ctx.dialogs->message(error);
    });

    CbCodecQual = new QComboBox;
    CbCodecQual->setObjectName(QStringLiteral("CbCodecQual"));
    // The position in this list, not its text, is saved and turned into the quality value, so both
    // languages must list the same steps in the same order, best first.
    if (ctx.languageWord == u"GERMAN")
        CbCodecQual->addItems({"Höchste", "Sehr Hoch", "Hoch", "Mittel", "Niedrig"});
    else
        CbCodecQual->addItems({"Highest", "Very High", "High", "Medium", "Low"});
    CbCodecQual->setCurrentIndex(2);
    form->addRow(VideoSelection::fieldLabel(VideoSelection::FieldLabel::Quality, ctx.languageWord), CbCodecQual);

    ChkBurn = new QCheckBox(QStringLiteral("High Quality Diashow VCD oder SVCD sofort nach Erstellung brennen"));
    ChkBurn->setObjectName(QStringLiteral("ChkBurn"));
    form->addRow(ChkBurn);

    DiashowSizeEdit = new QLineEdit;
    DiashowSizeEdit->setObjectName(QStringLiteral("DiashowSizeEdit"));
    DiashowSizeEdit->setReadOnly(true);
    FreeSpaceEdit = new QLineEdit;
    FreeSpaceEdit->setObjectName(QStringLiteral("FreeSpaceEdit"));
    FreeSpaceEdit->setReadOnly(true);
    form->addRow(QStringLiteral("Video"), DiashowSizeEdit);
    form->addRow(VideoSelection::fieldLabel(VideoSelection::FieldLabel::Free, ctx.languageWord), FreeSpaceEdit);
    v->addLayout(form);

    auto *row = new QHBoxLayout;
    auto *cancel = new QPushButton(ctx.Translate(6002));
    WeiterBtn = new QPushButton(ctx.Translate(6003));
    WeiterBtn->setObjectName(QStringLiteral("WeiterBtn"));
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(WeiterBtn);
    v->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(WeiterBtn, &QPushButton::clicked, this, [this] { next(); });

    // currentIndexChanged also reports changes made by code, so presets, restored settings and a
    // refilled codec list update the estimate as well. It is connected only now because
    // updateEstimate reads all these boxes and writes to DiashowSizeEdit.
    for (QComboBox *box : {CbResolution, Cb3gpResolutions, CbCodecs, CbCodecQual})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { updateEstimate(); });

    // The codec list has to be filled before the settings are read, since readSettings drops a
    // saved index beyond the end of the list. The format comes last, so its preset frame size, if
    // it has one, replaces the restored one.
    fillCodecs();
    readSettings();
    onFormatButton(QStringLiteral("DVD"));
}

// While driven is set, a click on a format button does not change the stored code; setCode itself
// still works then.
void DVDWizardForm::onFormatButton(const QString &code)
{
    if (!driven)
        setCode(code);
}

// Makes code the current format and adjusts the controls to it. An unknown code is ignored and the
// previous format stays. applyPresets runs last, so its decisions on the quality box, the burn box
// and the 3GP sizes override what is set here.
void DVDWizardForm::setCode(const QString &code)
{
    if (!VideoFormats::isKnownCode(code))
        return;
    m_code = code;
    if (QRadioButton *b = formatButtons.value(code))
        b->setChecked(true);
    const bool codec = code == u"DIVX";
    CbCodecs->setEnabled(codec);
    CodecOptionsBtn->setEnabled(codec);
    CodecDownloadBtn->setEnabled(codec);
    if (codec) {
        // The AVI format starts at the best quality each time it is chosen, replacing a restored
        // or earlier quality; position 0 becomes 10000 in choice().
        CbCodecQual->setCurrentIndex(0);
        ChkBurn->setEnabled(false);
    } else {
        CbCodecQual->setEnabled(true);
        Cb3gpResolutions->hide();
    }
    m_containerItem = VideoFormats::containerItem(code);
    applyPresets();
}

// Brings the controls in line with the current format and norm. A preset of 0 or more fixes the
// frame size and locks the box; a negative one leaves the size to the user, except for 3GP, which
// has its own list.
void DVDWizardForm::applyPresets()
{
    const int preset = VideoFormats::presetResolution(m_code, norm());
    const bool gp3 = m_code == u"3GP";
    CbResolution->setVisible(!gp3);
    Cb3gpResolutions->setVisible(gp3);
    CbResolution->setEnabled(preset < 0 && !gp3);
    if (preset >= 0)
        CbResolution->setCurrentIndex(preset);
    CbCodecQual->setEnabled(m_code != u"VCD" && m_code != u"SVCD");
    ChkBurn->setEnabled(VideoSelection::burnApplies(m_code));
    // Needed even though a changed index already updates the estimate: if the preset equals the
    // current index no signal comes, yet the new format can change the size.
    updateEstimate();
}

VideoFormats::Norm DVDWizardForm::norm() const
{
    return NTSCRadioButton->isChecked() ? VideoFormats::Norm::Ntsc : VideoFormats::Norm::Pal;
}

// Checking the other button runs applyPresets through its toggled signal; setting the norm that is
// already chosen does nothing.
void DVDWizardForm::setNorm(VideoFormats::Norm n)
{
    (n == VideoFormats::Norm::Ntsc ? NTSCRadioButton : PalRadioButton)->setChecked(true);
}

int DVDWizardForm::resolutionIndex() const { return CbResolution->currentIndex(); }
// Call this after setCode and setNorm, since both can run applyPresets, which replaces the index
// when the format has a preset.
void DVDWizardForm::setResolutionIndex(int index) { CbResolution->setCurrentIndex(index); }
int DVDWizardForm::gp3Index() const { return Cb3gpResolutions->currentIndex(); }
void DVDWizardForm::setGp3Index(int index) { Cb3gpResolutions->setCurrentIndex(index); }
// A ticked but disabled box counts as no. The tick itself stays and is saved, so it applies again
// once a format that can be burned is chosen.
bool DVDWizardForm::burn() const { return ChkBurn->isEnabled() && ChkBurn->isChecked(); }

// Collects the controls into the production's input. aviCodec is filled only for DIVX with a real
// codec and otherwise keeps its default. The quality comes from the list position: 2 gives 8000, 0
// gives 10000.
VideoFormatChoice DVDWizardForm::choice(int kbit) const
{
    VideoFormatChoice c;
    c.code = m_code;
    c.norm = norm();
    c.resolutionIndex = resolutionIndex();
    c.gp3Index = gp3Index();
    c.audioKbit = kbit;
    if (m_code == u"DIVX" && CbCodecs->currentIndex() > 0)
        c.aviCodec = CbCodecs->currentText();
    c.aviQuality = AviCodecs::qualityOfListIndex(CbCodecQual->currentIndex());
    return c;
}

// Measures the drive that holds the documents folder, or the home folder if that does not exist,
// because QStorageInfo needs an existing path. The picture times are kept in m_seconds, so later
// estimates need not ask for them again.
void DVDWizardForm::computeDiskSpace()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStorageInfo drive(QDir(documents).exists() ? documents : QDir::homePath());
    m_freeMb = VideoFormats::bytesToMb(drive.bytesAvailable());
    FreeSpaceEdit->setText(QString::number(m_freeMb) + QStringLiteral(" Mb"));
    m_seconds = pictureSeconds ? pictureSeconds() : QList<int>();
    updateEstimate();
}

void DVDWizardForm::updateEstimate()
{
    VideoFormats::EstimateInput in;
    in.code = m_code;
    in.pictureSeconds = m_seconds;
    in.resolutionIndex = resolutionIndex();
    in.gp3Index = gp3Index();
    in.qualityIndex = CbCodecQual->currentIndex();
    // The first codec entry means uncompressed frames only for DIVX; for other formats the codec
    // box is disabled and its index must not affect the estimate.
    in.codecNoCompression = m_code == u"DIVX" && CbCodecs->currentIndex() == 0;
    m_estimate = VideoFormats::diskEstimateMb(in);
    DiashowSizeEdit->setText(VideoFormats::diskEstimateText(in));
}

void DVDWizardForm::fillCodecs()
{
    // Read before clear(), which resets the index to -1. The choice is kept by position, not by
    // name: with 4 entries in the new list, a previous index of 2 stays, while 5 falls back to 0.
    const int previous = CbCodecs->currentIndex();
    CbCodecs->clear();
    CbCodecs->addItems(VideoSelection::aviCodecList(m_ctx.languageWord));
    CbCodecs->setCurrentIndex(previous >= 0 && previous < CbCodecs->count() ? previous : 0);
}

// Edits the chosen codec's encoder settings in a two-column table. Each row starts with the value
// the user saved earlier, or else the encoder's default, and nothing is saved unless the window
// ends with OK.
void DVDWizardForm::showCodecOptions()
{
    if (CbCodecs->currentIndex() <= 0) {
        m_ctx.dialogs->message(QStringLiteral("No Codec selected!"));
        return;
    }
    const QString fourcc = CbCodecs->currentText();
    const QString encoder = VideoSelection::aviEncoderOf(fourcc);
    const QList<AviCodecs::Option> options = AviCodecs::optionsOf(encoder);
    const QMap<QString, QString> kept = AviCodecs::loadOptions(m_ctx.folders.settingsFolder, encoder);

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("CodecOptions"));
    dialog.setWindowTitle(fourcc + QStringLiteral(" - ") + encoder);
    auto *v = new QVBoxLayout(&dialog);
    v->addWidget(new QLabel(VideoSelection::encoderTitle(fourcc)));
    auto *table = new QTableWidget(int(options.size()), 2);
    table->setObjectName(QStringLiteral("CodecSettings"));
    table->setHorizontalHeaderLabels({QStringLiteral("Option"), QStringLiteral("Wert")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    for (int row = 0; row < options.size(); ++row) {
        const AviCodecs::Option &o = options[row];
        QString hint = o.help;
        if (!o.choices.isEmpty())
            hint += QStringLiteral(" (") + o.choices.join(QStringLiteral(", ")) + u')';
        auto *name = new QTableWidgetItem(o.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        name->setToolTip(hint);
        auto *value = new QTableWidgetItem(kept.value(o.name, o.defaultValue));
        value->setToolTip(hint);
        table->setItem(row, 0, name);
        table->setItem(row, 1, value);
    }
    table->resizeColumnToContents(0);
    v->addWidget(table, 1);
    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OkBtn"));
    auto *cancel = new QPushButton(m_ctx.Translate(6002));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    v->addLayout(row);

    // The settings that differ from the encoder's defaults; every value is
    // checked by the encoder before the window closes.
    QMap<QString, QString> chosen;
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        // An earlier click may have stopped at a bad value after storing the rows above it: if row
        // 2 failed, rows 0 and 1 are still in the map. Clearing it makes each click collect the
        // whole table anew.
        chosen.clear();
        for (int r = 0; r < options.size(); ++r) {
            const QString value = table->item(r, 1)->text().trimmed();
            // A value set back to its default is left out, so the map passed to saveOptions holds
            // only real deviations.
            if (value == options[r].defaultValue)
                continue;
            const QString problem = AviCodecs::checkOption(encoder, options[r].name, value);
            if (!problem.isEmpty()) {
                m_ctx.dialogs->message(problem);
                table->setCurrentCell(r, 1);
                // Leaves the window open with the offending cell selected, so the user can correct
                // it and press OK again.
                return;
            }
            chosen.insert(options[r].name, value);
        }
        dialog.accept();
    });
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(620, 420);
    if (execDialog(dialog) == QDialog::Accepted)
        AviCodecs::saveOptions(m_ctx.folders.settingsFolder, encoder, chosen);
}

void DVDWizardForm::showEvent(QShowEvent *event)
{
    // Runs at every showing, so the list matches the encoders reported now. Entry 0 is then
    // replaced by the first codec, and this comes before computeDiskSpace so that the estimate
    // already counts with it.
    fillCodecs();
    // A codec is offered first; "no compression" has to be chosen on purpose.
    if (CbCodecs->count() > 1 && CbCodecs->currentIndex() == 0)
        CbCodecs->setCurrentIndex(1);
    computeDiskSpace();
    QDialog::showEvent(event);
}

// Saves first, so the choices are kept even if the user is then turned back. Without a format the
// window stays open; declining the warning about uncompressed video closes it as cancelled. Both
// answer false, as does a startProduction that is not set.
bool DVDWizardForm::next()
{
    writeSettings();
    m_ctx.SaveProgramSettings();
    if (m_ctx.saveOpenSlideshow)
        m_ctx.saveOpenSlideshow();
    if (m_code.isEmpty()) {
        m_ctx.dialogs->message(m_ctx.Translate(10027));
        return false;
    }
    if (m_code == u"DIVX" && CbCodecs->currentIndex() == 0
        && !m_ctx.dialogs->askOkCancel(VideoSelection::noCompressionText(m_ctx.languageWord))) {
        reject();
        return false;
    }
    hide();
    accept();
    // The window is already closed here, but its controls still exist and choice() and burn() read
    // them. Without an audioKbit callback the sound rate is 128.
    return startProduction && startProduction(choice(audioKbit ? audioKbit() : 128), burn());
}

// An index outside its list is ignored and the box keeps its current entry, for instance when the
// codec list has become shorter since the last run.
void DVDWizardForm::readSettings()
{
    const ProgramSettings &s = m_ctx.settings;
    ChkBurn->setChecked(s.dvdWizardChkBurn);
    if (s.cbCodecs >= 0 && s.cbCodecs < CbCodecs->count())
        CbCodecs->setCurrentIndex(s.cbCodecs);
    if (s.cbCodecQual >= 0 && s.cbCodecQual < CbCodecQual->count())
        CbCodecQual->setCurrentIndex(s.cbCodecQual);
    if (s.cbResolution >= 0 && s.cbResolution < CbResolution->count())
        CbResolution->setCurrentIndex(s.cbResolution);
}

// Changes only the settings in memory; next() calls SaveProgramSettings right after it. The method
// can be const because m_ctx is a reference to an object outside the window. Format, norm and 3GP
// size are not stored.
void DVDWizardForm::writeSettings() const
{
    ProgramSettings &s = m_ctx.settings;
    s.dvdWizardChkBurn = ChkBurn->isChecked();
    s.cbCodecs = CbCodecs->currentIndex();
    s.cbCodecQual = CbCodecQual->currentIndex();
    s.cbResolution = CbResolution->currentIndex();
}
