// The editor's geometry, batch, conversion, file-type, morph and drawing
// tools through their dialogs in the editor window (offscreen), on real
// picture files.
#include "editor/EditorTools.h"
#include "editor/Geometry.h"
#include "editor/PictureFiles.h"
#include "editor/fAirbrush.h"
#include "editor/fBildModul.h"
#include "editor/fMorph.h"
#include "editor/fFileAsc.h"
#include "editor/fLeadEffects.h"
#include "editor/fRahmen.h"
#include "editor/fZelEffects.h"
#include "editor/fKonvertModul.h"
#include "editor/fStapel.h"
#include "editor/fRotate.h"
#include "editor/fSize.h"
#include "mainwindow/GradientPanel.h"

#include "MainWindowFixture.h"
#include "ProjectFixtures.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QScreen>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

namespace {

// The main window with its editor, plus helpers to make pictures and to act on modal dialogs. The
// locale is German unless a test asks for another, because the tests compare the texts on the
// screen word for word.
struct Tools : MainWindowFixture {
    explicit Tools(const QString &locale = "de_DE") : MainWindowFixture(locale, "Melvora") {}
    TBildModulForm &editor() { return form->editorWindow(); }
    QString picture(const QString &name, int w, int h)
    {
        const QString path = pictures.file(name);
        // EXPECT and not ASSERT: an ASSERT returns without a value and does not compile in a
        // function that returns one. The same holds for open and openSeries.
        EXPECT_TRUE(projecttest::makeJpeg(path, w, h));
        return path;
    }
    TBildModulForm &open(const QString &path)
    {
        form->openEditorWindow();
        TBildModulForm &e = editor();
        EXPECT_TRUE(e.openPicture(path));
        e.currentPicture();
        return e;
    }
    // The editor on the picture folder, with a TIFF picture beside the JPEGs.
    TBildModulForm &openSeries(const QString &tifName, QSize tifSize)
    {
        QImage tif(tifSize, QImage::Format_RGB32);
        tif.fill(Qt::darkGreen);
        // Saved before the folder is opened, so that the list includes it.
        EXPECT_TRUE(tif.save(pictures.file(tifName), "TIFF"));
        form->openEditorWindow();
        TBildModulForm &e = editor();
        EXPECT_TRUE(e.openFolder(pictures.path()));
        // The folder is read in the background of the call; the document's list is complete only
        // after the wait.
        e.waitForFolder();
        return e;
    }
    // Runs act on the next modal dialog of type D once it shows.
    template <typename D>
    void onDialog(std::function<void(D &)> act)
    {
        // Has to be called before the click that opens the dialog. That click blocks in the
        // dialog's own event loop, and the timer, due at once, fires inside it. What act captures
        // by reference stays valid, because the test cannot go on until the dialog has closed. An
        // act may call onDialog again for a dialog opened from the first.
        QTimer::singleShot(0, [this, act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
                    // Takes the first visible dialog of the type; act has to close it, or the
                    // click that opened it does not return.
                    act(*d);
                    return;
                }
            ADD_FAILURE() << "no dialog showed";
        });
    }
};

TEST(GeometryTools, FreeRotationDialogTurnsThePictureAsOneEdit)
{
    Tools w;
    TBildModulForm &e = w.open(w.picture("turm.jpg", 301, 201));
    ASSERT_TRUE(e.toolButton("FreiRechtsBtn")->isEnabled());
    TRotateForm &r = EditorTools::rotateForm(e);
    // true prepares a turn to the right, as the label shows, and puts the file for the preview
    // into the document's folder.
    r.prepare(true);
    EXPECT_EQ(r.DirectionLabel->text(), "Drehen Sie das aktuelle Bild nach rechts");
    const QString preview = e.document().folders().root + "rotate.jpg";
    ASSERT_TRUE(QFileInfo::exists(preview));
    // Typing 250 shows 180; the bar follows; the preview turns.
    QTest::keyClicks(r.AngleEdit, "250");
    EXPECT_EQ(r.AngleEdit->text(), "180");
    EXPECT_EQ(r.AngleBar->value(), 180);
    r.AngleBar->setValue(30);
    EXPECT_EQ(r.AngleEdit->text(), "30");
    // The expected size comes from the stored preview file, not from the 301 x 201 original, since
    // the dialog turns that smaller or equal working file on the screen.
    EXPECT_EQ(r.previewPicture().size(), Geometry::RotatedSize(PictureFiles::storedSize(preview), 30));
    // Text that is no number: "Anwenden" does nothing.
    r.AngleEdit->setText("x");
    EXPECT_FALSE(r.applyNow());
    // A refused apply must not leave an undo step behind.
    EXPECT_EQ(e.document().undoCount(), 0);
    r.AngleEdit->setText("30");
    ASSERT_TRUE(r.applyNow());
    EXPECT_EQ(e.document().picture().size(), Geometry::RotatedSize({301, 201}, 30));
    // The corners that the turn uncovers are filled with white.
    EXPECT_EQ(e.document().picture().pixel(0, 0), qRgb(255, 255, 255));
    // A successful apply also clears away the preview file.
    EXPECT_FALSE(QFileInfo::exists(preview));
    EXPECT_TRUE(e.UndoBtn->isEnabled());
    e.undo();
    EXPECT_EQ(e.document().picture().size(), QSize(301, 201));

    // To the left through the button: the dialog opens modally.
    w.onDialog<TRotateForm>([](TRotateForm &d) {
        EXPECT_EQ(d.DirectionLabel->text(), "Drehen Sie das aktuelle Bild nach links");
        d.AngleEdit->setText("90");
        d.ApplyBtn->click();
    });
    e.toolButton("FreiLinksBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(201, 301));
}

TEST(GeometryTools, SizeDialogResizesAndRefusesTooLargePictures)
{
    Tools w;
    TBildModulForm &e = w.open(w.picture("gross.jpg", 1600, 1200));
    w.onDialog<TSizeForm>([&](TSizeForm &d) {
        EXPECT_EQ(d.HeadingLabel->text(), "Größe verändern");
        EXPECT_EQ(d.WidthEdit->text(), "1600");
        EXPECT_TRUE(d.AspectBox->isChecked());
        EXPECT_FALSE(d.FormatGroup->isVisible());
        // Selecting first makes the typed digits replace the old number instead of being added to
        // it.
        d.WidthEdit->selectAll();
        QTest::keyClicks(d.WidthEdit, "800");
        // The aspect box is ticked: half of 1600 across makes half of 1200 down.
        EXPECT_EQ(d.HeightEdit->text(), "600");
        d.OkBtn->click();
    });
    e.toolButton("GroesseBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(800, 600));
    EXPECT_EQ(e.document().undoCount(), 1);

    // 5000 x 5001 passes the limit: the message, and the dialog stays.
    w.onDialog<TSizeForm>([&](TSizeForm &d) {
        EXPECT_EQ(d.WidthEdit->text(), "800");   // the size handed in, in pixels
        // Without the fixed aspect the two sides can be typed separately.
        d.AspectBox->setChecked(false);
        d.WidthEdit->selectAll();
        QTest::keyClicks(d.WidthEdit, "5000");
        d.HeightEdit->selectAll();
        QTest::keyClicks(d.HeightEdit, "5001");
        d.OkBtn->click();
        // The refused OK leaves the dialog open, so the test has to cancel it; otherwise the click
        // on GroesseBtn would not return.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(w.dialogs.lastText(),
                  "Ihr Bild überschreitet die Maximal zulässige Bildgröße. Bitte wählen Sie kleinere Werte!");
        d.CancelBtn->click();
    });
    e.toolButton("GroesseBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(800, 600));
}

TEST(GeometryTools, NewPictureInAFixedFormatAndColour)
{
    Tools w;
    w.form->openEditorWindow();
    TBildModulForm &e = w.editor();
    ASSERT_TRUE(e.NeuesBild1->isEnabled());
    // The answer for the colour dialog is queued before anything asks for it. Colours are numbers
    // with red in the lowest byte, so 0x0000FF is red.
    w.dialogs.answer(0x0000FF);   // red
    w.onDialog<TSizeForm>([&](TSizeForm &d) {
        EXPECT_EQ(d.HeadingLabel->text(), "Bild Größe");
        EXPECT_EQ(d.WidthEdit->text(), "1024");
        EXPECT_FALSE(d.AspectBox->isVisible());
        EXPECT_TRUE(d.FormatGroup->isVisible());
        EXPECT_FALSE(d.LandscapeBtn->isVisible());
        d.FormatBox->setCurrentIndex(1);   // A4
        // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user,
        // so the test sends it itself.
        emit d.FormatBox->activated(1);
        d.LandscapeBtn->click();
        d.OkBtn->click();
    });
    e.NeuesBild1->trigger();
    ASSERT_EQ(e.document().count(), 1);
    EXPECT_EQ(e.document().items()[0].workingName, "new-1.jpg");
    EXPECT_EQ(e.FileListBox->count(), 1);
    const QImage &p = e.currentPicture();
    // A4 is 297 x 210 mm, which at 150 dots per inch comes to 1754 x 1240 pixels in landscape.
    EXPECT_EQ(p.size(), QSize(1754, 1240));
    // The new picture is kept as a JPEG, so the colour may be off by a step or two.
    EXPECT_NEAR(qRed(p.pixel(10, 10)), 255, 2);
    EXPECT_NEAR(qBlue(p.pixel(10, 10)), 0, 2);
    EXPECT_TRUE(e.toolButton("BildRechtsBtn")->isEnabled());
}

TEST(BatchTools, BatchSizeAndShadowOverTheWholeList)
{
    Tools w;
    w.picture("a_quer.jpg", 900, 600);
    w.picture("b_hoch.jpg", 600, 900);
    TBildModulForm &e = w.openSeries("c_scan.tif", {450, 300});
    ASSERT_EQ(e.document().count(), 3);
    // Kept to show later that the batch also renews the thumbnail and not just the working copy.
    const QString thumbBefore = e.document().items()[1].thumbnail;

    w.onDialog<TStapelForm>([&](TStapelForm &d) {
        d.NextBtn->click();   // no choice yet
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(w.dialogs.lastText(), "Bitte zuerst eine Auswahl treffen!");
        d.Options[TStapelForm::Resize]->setChecked(true);
        // Registered inside the first dialog's act and before its NextBtn is clicked, because that
        // click opens the second dialog on top.
        w.onDialog<TBatchResizeForm>([&](TBatchResizeForm &r) {
            EXPECT_EQ(r.HeadingLabel->text(), "Stapelbearbeitung");
            r.WidthEdit->setText("breit");
            r.OkBtn->click();
            // Text that is no number brings the message and leaves the dialog open for another
            // try.
            EXPECT_TRUE(r.isVisible());
            EXPECT_EQ(w.dialogs.lastText(), "Keine gültige Zahl eingegeben!");
            r.WidthEdit->setText("300");
            r.OkBtn->click();
        });
        d.NextBtn->click();
    });
    e.toolButton("StapelBtn")->click();
    // In list order: 900 x 600 to 300 x 200, 600 x 900 to 300 x 450 and the TIFF's 450 x 300 to
    // 300 x 200. The width is what counts, also for the upright picture.
    const QSize expected[] = {{300, 200}, {300, 450}, {300, 200}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PictureFiles::storedSize(e.document().workingPath(i)), expected[i]) << i;
    EXPECT_NE(e.document().items()[1].thumbnail, thumbBefore);
    EXPECT_TRUE(e.document().modified);
    EXPECT_EQ(e.document().undoCount(), 0);   // no snapshots in a batch
    EXPECT_FALSE(w.dialogs.progressLines().isEmpty());

    // The shadow in a chosen background colour.
    w.onDialog<TStapelForm>([&](TStapelForm &d) {
        d.Options[TStapelForm::Shadow]->setChecked(true);
        w.onDialog<TSchattenForm>([&](TSchattenForm &s) {
            EXPECT_EQ(s.colour(), 0xFFFFFF);
            // Green has the same value in either byte order; it replaces the white that the dialog
            // offers first.
            w.dialogs.answer(0x00FF00);   // green
            s.ColourBtn->click();
            s.NextBtn->click();
        });
        d.NextBtn->click();
    });
    e.toolButton("StapelBtn")->click();
    for (int i = 0; i < 3; ++i) {
        const QImage img = PictureFiles::load(e.document().workingPath(i));
        // The lower left corner lies outside both picture and shadow and shows the plain
        // background.
        EXPECT_EQ(img.pixel(0, img.height() - 1), qRgb(0, 255, 0)) << i;
        // Two pixels from the right edge, half-way down, lies the shadow: the green background
        // darkened from 255 to 230, about nine tenths.
        EXPECT_EQ(img.pixel(img.width() - 2, img.height() / 2), qRgb(0, 230, 0)) << i;
    }
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty()) << w.dialogs.unexpected().join("; ").toStdString();
}

TEST(BatchTools, ConversionIntoTheConvertFolderAndCancel)
{
    Tools w;
    w.picture("quer.jpg", 900, 600);
    w.picture("hoch.jpg", 600, 900);
    TBildModulForm &e = w.openSeries("foto.tif", {300, 200});
    QAction *convert = e.findChild<QAction *>("Bildformatkonvertieren1");
    ASSERT_NE(convert, nullptr);
    ASSERT_TRUE(convert->isEnabled());

    w.onDialog<TKonvertModulForm>([&](TKonvertModulForm &d) {
        ASSERT_EQ(d.SlideGrid->count(), 3);
        EXPECT_EQ(d.TypeBox->currentText(), "BMP");
        // Unmarking and marking the whole list first shows that the item unticked next is the only
        // one left out.
        d.UnmarkAllBtn->click();
        d.MarkAllBtn->click();
        d.SlideGrid->item(0)->setCheckState(Qt::Unchecked);   // foto.tif
        EXPECT_EQ(d.SlideGrid->item(0)->text(), "foto.tif");
        d.TypeBox->setCurrentText("GIF");
        d.OtherSizeBtn->setChecked(true);
        // The wrong number is refused before the question about converting comes up, so the answer
        // queued below is still there for the second click.
        d.WidthEdit->setText("x");
        d.ConvertBtn->click();
        EXPECT_EQ(w.dialogs.lastText(), "Keine gültige Zahl eingegeben!");
        d.WidthEdit->setText("450");
        w.dialogs.answer(true);
        d.ConvertBtn->click();
    });
    convert->trigger();
    EXPECT_TRUE(w.dialogs.texts().contains("Wollen Sie alle Bilder in das folgendes Format konvertieren: GIF"));
    const QString folder = e.document().folders().convert;
    QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    // The unticked foto.tif is not turned into a GIF, but it still belongs to the new series, as
    // the JPEG working copy foto_tif_ff.jpg.
    EXPECT_EQ(files, QStringList({"foto_tif_ff.jpg", "hoch.gif", "quer.gif"}));
    // The number is the longer side here, not the width: with 450 the upright 600 x 900 becomes
    // 300 x 450. The unticked picture takes the size as well, enlarged from 300 x 200 to 450 x
    // 300.
    EXPECT_EQ(PictureFiles::storedSize(folder + "quer.gif"), QSize(450, 300));
    EXPECT_EQ(PictureFiles::storedSize(folder + "hoch.gif"), QSize(300, 450));
    EXPECT_EQ(PictureFiles::storedSize(folder + "foto_tif_ff.jpg"), QSize(450, 300));
    QByteArray type;
    testsupport::runProgram("file", {"-b", folder + "hoch.gif"}, &type);
    EXPECT_TRUE(type.startsWith("GIF image data")) << type.constData();
    // The editor shows the converted series.
    e.waitForFolder();
    EXPECT_EQ(e.document().count(), 3);
    EXPECT_EQ(e.document().displayName(1), "hoch.gif");
    EXPECT_TRUE(e.document().modified);

    // A cancel after the first picture keeps what was finished.
    for (int i = 0; i < 6; ++i)
        w.picture(QString("mehr%1.jpg").arg(i), 1600, 1200);
    ASSERT_TRUE(e.openFolder(w.pictures.path()));
    e.waitForFolder();
    // Six new pictures and the three originals. The results in the convert folder are not among
    // them.
    ASSERT_EQ(e.document().count(), 9);
    // Forgets the texts recorded so far, so that the last text read below comes from this run.
    w.dialogs.clear();
    // The scripted progress window cancels once the first picture is reported.
    w.dialogs.cancelProgressAfter = 1;
    Batch::Operation op;
    op.width = 100;
    const Batch::Result r = EditorTools::batchOverList(e, op);
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(r.written, 9);
    int small = 0;
    // Adds 1 for a working copy that is 100 wide. None was so narrow before, so the sum is the
    // number of pictures the batch really changed, and it has to agree with its own count.
    for (int i = 0; i < 9; ++i)
        small += PictureFiles::storedSize(e.document().workingPath(i)).width() == 100;
    EXPECT_EQ(small, r.written);
    EditorTools::reportBatch(e, r);
    EXPECT_TRUE(w.dialogs.lastText().startsWith("Die Bearbeitung wurde abgebrochen.")) << w.dialogs.lastText().toStdString();
}

// A disk that fills in the middle of a batch over the list: files may grow
// to 1 MB only, and one picture's result is larger. The run stops with the
// message, the finished pictures are kept, no working copy is left half
// written and no temporary file is left beside them.
TEST(BatchTools, ADiskThatFillsStopsTheBatchWithAMessage)
{
    Tools w;
    for (int i = 0; i < 4; ++i)
        w.picture(QString("klein%1.jpg").arg(i), 400, 300);
    // Noise again, because a plain picture would shrink far below the limit as a JPEG.
    QImage noise(2400, 1800, QImage::Format_RGB32);
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The shift uses the upper bits of the generator; the lowest bits of such a sequence
            // repeat after a few steps and would give a pattern that compresses.
            noise.setPixel(x, y, seed >> 8);
        }
    ASSERT_TRUE(noise.save(w.pictures.file("gross.jpg"), "JPEG", 95));
    TBildModulForm &e = w.openSeries("foto.tif", {400, 300});
    ASSERT_EQ(e.document().count(), 6);
    int big = -1;
    // The bytes of the working copies before the run, by list index, to tell an untouched file
    // from one that was merely written again.
    std::vector<QByteArray> before;
    for (int i = 0; i < e.document().count(); ++i) {
        QFile f(e.document().workingPath(i));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        before.push_back(f.readAll());
        // The big picture is found by its width, so the test does not depend on where it stands in
        // the list.
        if (PictureFiles::storedSize(e.document().workingPath(i)).width() == 2400)
            big = i;
    }
    ASSERT_GE(big, 0);

    Batch::Operation op;
    op.width = 2000;   // the noise stays well above 1 MB, the small ones below
    Batch::Result r;
    {
        struct rlimit old {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default the signal ends the whole process. Ignored, it turns the failure into an
        // ordinary write error that the batch can report. It has to be ignored before the limit is
        // set.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails with EFBIG
        struct rlimit small = old;
        // Only the soft limit goes down. The hard one stays as it was, so the process may raise
        // the soft limit again afterwards without special rights.
        small.rlim_cur = 1000000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The limit holds for the whole test process, so nothing but the batch runs under it.
        r = EditorTools::batchOverList(e, op);
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The signal gets its old handling back after the limit is lifted, the reverse of the
        // order above.
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_FALSE(r.stoppedAt.isEmpty());
    // The run names the file that failed, and it has to be the big one, not just any picture.
    EXPECT_EQ(QFileInfo(r.stoppedAt).fileName(), QFileInfo(e.document().workingPath(big)).fileName());
    EditorTools::reportBatch(e, r);
    EXPECT_TRUE(w.dialogs.lastText().startsWith(
        "Die Bearbeitung wurde angehalten, weil eine Datei nicht geschrieben werden konnte:"))
        << w.dialogs.lastText().toStdString();
    // Each working copy is either done (2000 wide) or untouched, byte for byte.
    int done = 0;
    for (int i = 0; i < e.document().count(); ++i) {
        const QString path = e.document().workingPath(i);
        // The small pictures are also enlarged to 2000 across, which tells a finished one from an
        // untouched one. The big one can never count as done.
        if (PictureFiles::storedSize(path).width() == 2000 && i != big) {
            ++done;
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(f.readAll(), before[size_t(i)]) << path.toStdString();
    }
    // The pictures found changed on disk agree with the number the run reports.
    EXPECT_EQ(done, r.written);
    const QDir folder = QFileInfo(e.document().workingPath(0)).dir();
    // Covers the usual shapes of a temporary file: .tmp in the name, a leading dot, or something
    // added after .jpg.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.contains(".tmp") || name.startsWith('.') || name.contains(".jpg.")) << name.toStdString();
}

// Returns the answer without its newline; a type without a default gives an empty string.
QString xdgMime(const QStringList &args)
{
    QByteArray out;
    testsupport::runProgram("xdg-mime", args, &out);
    return QString::fromUtf8(out).trimmed();
}

TEST(FileTypeTools, AssociationAndUndoThroughXdgMime)
{
    Tools w("en_US");
    // Only this account's files decide, not the machine's desktop.
    testsupport::TempFolder systemData;
    // An empty folder takes the place of the system's data and settings folders, so no installed
    // program can turn up as a default.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(systemData.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(systemData.path()));
    // xdg-mime picks its method by the running desktop. Without these two variables it does not
    // hand the question to a particular desktop's own tools.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    // XDG_DATA_HOME must already be set at this point; the viewer below is written straight into
    // its applications folder.
    const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications/";
    QDir().mkpath(apps);
    testsupport::writeFile(apps + "viewer.desktop",
                           "[Desktop Entry]\nType=Application\nName=Viewer\nExec=/bin/true %f\nMimeType=image/jpeg;\n");
    xdgMime({"default", "viewer.desktop", "image/jpeg"});
    // Makes sure there really is an earlier default, without which the undo below would prove
    // nothing.
    ASSERT_EQ(xdgMime({"query", "default", "image/jpeg"}), "viewer.desktop");

    TBildModulForm &e = w.open(w.picture("bild.jpg", 200, 100));
    QAction *types = e.findChild<QAction *>("Dateiverknuepfungen1");
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(types->isEnabled());
    w.onDialog<TFileAsc>([&](TFileAsc &d) {
        EXPECT_EQ(d.RegisterBtn[0]->text(), "associate with " + e.settings().windowCaption);
        d.RegisterBtn[0]->click();
        EXPECT_EQ(w.dialogs.lastText(), "The file extensions .JPG and .JPEG were registered successfully.");
        EXPECT_EQ(xdgMime({"query", "default", "image/jpeg"}), "melvora-editor.desktop");
        // The launcher passes the desktop's own check and opens the program.
        const QString desktop = d.fileTypes().desktopFilePath();
        QByteArray out;
        // The check has to end with 0 and print nothing, so mere warnings fail the test too.
        EXPECT_EQ(testsupport::runProgram("desktop-file-validate", {desktop}, &out), 0) << out.constData();
        EXPECT_TRUE(out.trimmed().isEmpty()) << out.constData();
        const QString entry = QString::fromUtf8(testsupport::readFile(desktop));
        EXPECT_TRUE(entry.contains("MimeType=image/jpeg;image/tiff;image/bmp;image/gif;\n"));
        // The program's path stands in quotes and %f outside them: the path may hold spaces, and a
        // field code must not be quoted.
        EXPECT_TRUE(entry.contains("Exec=\"" + w.ctx.programFile + "\" %f\n")) << entry.toStdString();
        // Registering again keeps the default from before.
        d.RegisterAllBtn->click();
        EXPECT_EQ(w.dialogs.lastText(),
                  "The file extensions .JPG, .JPEG, .GIF, .TIF, .TIFF and .BMP were registered successfully.");
        for (const char *mime : {"image/gif", "image/tiff", "image/bmp"})
            EXPECT_EQ(xdgMime({"query", "default", mime}), "melvora-editor.desktop") << mime;
        // Undo: the previous default comes back; a type without one has none.
        d.ReleaseBtn[0]->click();
        EXPECT_EQ(w.dialogs.lastText(), "The file extensions .JPG and .JPEG were released.");
        EXPECT_EQ(xdgMime({"query", "default", "image/jpeg"}), "viewer.desktop");
        d.ReleaseBtn[1]->click();
        EXPECT_EQ(w.dialogs.lastText(), "The file extension .GIF was released.");
        const QString mimeapps = qEnvironmentVariable("XDG_CONFIG_HOME") + "/mimeapps.list";
        // The entry itself has to be gone from the list, not just be left without a value.
        EXPECT_FALSE(testsupport::readFile(mimeapps).contains("image/gif=")) << testsupport::readFile(mimeapps).constData();
        // Releasing GIF leaves the other types registered.
        EXPECT_EQ(xdgMime({"query", "default", "image/bmp"}), "melvora-editor.desktop");
        // With every type released the launcher is gone and nothing opens GIF.
        d.ReleaseBtn[2]->click();
        d.ReleaseBtn[3]->click();
        EXPECT_EQ(w.dialogs.lastText(), "The file extension .BMP was released.");
        // The launcher serves the four types together, so it may go only when the last of them has
        // been released.
        EXPECT_FALSE(QFileInfo::exists(desktop));
        EXPECT_EQ(xdgMime({"query", "default", "image/gif"}), "");
        EXPECT_EQ(xdgMime({"query", "default", "image/jpeg"}), "viewer.desktop");
        d.CloseBtn->click();
    });
    types->trigger();
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty()) << w.dialogs.unexpected().join("; ").toStdString();
}

TEST(FileTypeTools, ExecLineQuoting)
{
    // A space needs nothing but the quotes around the whole path.
    EXPECT_EQ(DesktopExecQuote("/opt/my prog/Melvora"), "\"/opt/my prog/Melvora\"");
    // Two rounds of escaping lie on top of each other, one for the quoted argument and one for the
    // text value in the file. A quote, a dollar sign or a backquote therefore gets two backslashes
    // in front, a backslash becomes four, and a percent sign is doubled so that it is not read as
    // a field code.
    EXPECT_EQ(DesktopExecQuote("/a\"b$c`d\\e%f"), "\"/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\"");
}

// Sends a press, four moves and a release straight to the widget, in its own coordinates;
// sendEvent returns after the widget has dealt with them. A drag from x 100 to 160 stops at 115,
// 130, 145 and 160. A move names no button of its own but lists the one held down, as real mouse
// events do.
void drag(QWidget *w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    for (int k = 1; k <= 4; ++k) {
        const QPoint at = from + (to - from) * k / 4;
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

TEST(MorphTools, BrushStrokesComeBackAsOneEdit)
{
    Tools w;
    TBildModulForm &e = w.open(w.picture("gesicht.jpg", 300, 200));
    // A copy of its own, since currentPicture returns a reference to a picture that the edit will
    // change.
    const QImage before = e.currentPicture().copy();
    const QString handOff = e.document().folders().root + "Morph.jpg";
    // The function passed in stands where the user would work: it gets the finished dialog, and
    // its return value decides whether the result is taken over.
    ASSERT_TRUE(EditorTools::morphPicture(e, [&](QDialog &d) {
        auto &m = static_cast<TMorphForm &>(d);
        // The dialog fits the free desktop (the test screen is smaller than
        // its preferred size).
        const QSize free = e.screen()->availableGeometry().size();
        EXPECT_LE(m.width(), free.width());
        EXPECT_LE(m.height(), free.height());
        EXPECT_TRUE(QFileInfo::exists(handOff));
        EXPECT_EQ(m.engine().destination().size(), QSize(300, 200));
        EXPECT_FALSE(m.ParamBar->isEnabled());   // Warp
        drag(m.View, {100, 100}, {160, 100});
        // (130, 100) lies on the path of the drag, so a warp to the right must have left a shift
        // there.
        EXPECT_NE(m.engine().field(130, 100).x, 0);
        // Zoom repeats on the timer while the button is held.
        m.ToolBtn[1]->click();
        EXPECT_TRUE(m.ParamBar->isEnabled());
        // At 50 ms the wait of 300 ms below leaves room for about six repeats, so a slow machine
        // does not fail the test.
        EXPECT_EQ(m.repeatTimer().interval(), 50);
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(220, 100), m.View->mapToGlobal(QPoint(220, 100)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(m.View, &press);
        // Read after the press and kept by value. What the press itself did is already in it, so a
        // later difference comes from the timer alone.
        const Morph::Fixed2 start = m.engine().field(240, 100);
        QTest::qWait(300);
        EXPECT_NE(m.engine().field(240, 100).x, start.x);
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(220, 100), m.View->mapToGlobal(QPoint(220, 100)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m.View, &release);
        // Letting go of the button has to stop the timer, or the zoom would run on by itself.
        EXPECT_FALSE(m.repeatTimer().isActive());
        return m.saveAndAccept() ? QDialog::Accepted : QDialog::Rejected;
    }));
    // The file that hands the picture over is removed after accepting, and after a cancel as well,
    // as the end of the test checks.
    EXPECT_FALSE(QFileInfo::exists(handOff));
    // The stroke and the zoom together are a single undo step in the editor.
    EXPECT_EQ(e.document().undoCount(), 1);
    EXPECT_EQ(e.document().picture().size(), QSize(300, 200));
    EXPECT_NE(e.document().picture(), before);
    // Cancel leaves the picture.
    EXPECT_FALSE(EditorTools::morphPicture(e, [](QDialog &) { return int(QDialog::Rejected); }));
    EXPECT_EQ(e.document().undoCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(handOff));
}

TEST(AirbrushTools, StrokesUndoOneByOneAndSettingsAreKept)
{
    Tools w;
    TBildModulForm &e = w.open(w.picture("wand.jpg", 200, 120));
    const QString handOff = e.document().folders().root + "airbrush.bmp";
    const QString ini = e.document().folders().root + "airbrush.ini";
    ASSERT_TRUE(EditorTools::drawOnPicture(e, [&](QDialog &d) {
        auto &a = static_cast<TAirbrushForm &>(d);
        EXPECT_EQ(a.size(), e.screen()->availableGeometry().size());
        EXPECT_TRUE(QFileInfo::exists(handOff));
        EXPECT_EQ(a.SizeEdit->text(), "100");
        a.ShapeBtn[1]->click();   // square
        a.SizeEdit->setText("250");
        // setText does not send returnPressed, so the test sends it; this is what brings 250 down
        // to the largest size, 200.
        emit a.SizeEdit->returnPressed();
        EXPECT_EQ(a.SizeEdit->text(), "200");
        a.SizeBar->setValue(10);
        a.OpacityBar->setValue(100);
        w.dialogs.answer(0xFFFFFF);   // white is kept as 255, 255, 254
        a.ColourBtn->click();
        // Pure white is moved by one step in blue, too little to see, and the strokes are painted
        // in that colour.
        EXPECT_EQ(a.settings().colour, QColor(255, 255, 254));
        a.beginStroke({20, 20});
        a.continueStroke({40, 20});
        a.endStroke();
        EXPECT_EQ(a.picture().pixel(20, 20), qRgb(255, 255, 254));
        a.beginStroke({150, 90});
        a.endStroke();
        EXPECT_TRUE(a.UndoBtn->isEnabled());
        a.UndoBtn->click();   // only the second stroke goes
        // The undone spot has its old colour back while the first stroke stays.
        EXPECT_NE(a.picture().pixel(150, 90), qRgb(255, 255, 254));
        EXPECT_EQ(a.picture().pixel(20, 20), qRgb(255, 255, 254));
        // Drawing through the canvas at 200 %.
        a.ZoomBar->setValue(200);
        EXPECT_EQ(a.Canvas->size(), QSize(400, 240));
        drag(a.Canvas, {200, 100}, {220, 100});
        // At 200 % canvas points are halved: the drag from (200, 100) to (220, 100) paints from
        // (100, 50) to (110, 50) in the picture, and x 105 is in the middle.
        EXPECT_EQ(a.picture().pixel(105, 50), qRgb(255, 255, 254));
        return a.saveAndAccept() ? QDialog::Accepted : QDialog::Rejected;
    }));
    EXPECT_FALSE(QFileInfo::exists(handOff));
    const QImage &p = e.document().picture();
    EXPECT_NEAR(qBlue(p.pixel(20, 20)), 254, 3);
    EXPECT_NEAR(qRed(p.pixel(20, 20)), 255, 3);
    // UNDO_1.bmp holds the picture from before the drawing, so the spot of the undone stroke has
    // to match it.
    EXPECT_NEAR(qRed(p.pixel(150, 90)), qRed(PictureFiles::load(e.document().folders().root + "UNDO_1.bmp").pixel(150, 90)), 3);
    EXPECT_TRUE(testsupport::readFile(ini).contains("Color=#FFFFFE"));
    // The second shape button, index 1, is stored as 2: the file counts the shapes from 1.
    EXPECT_TRUE(testsupport::readFile(ini).contains("Pinselform=2"));

    // Closing after drawing asks; "No" keeps the picture.
    const QImage kept = e.document().picture().copy();
    w.dialogs.answer(false);
    EXPECT_FALSE(EditorTools::drawOnPicture(e, [&](QDialog &d) {
        auto &a = static_cast<TAirbrushForm &>(d);
        // The size last set with the bar is read back from the settings file by a new dialog.
        EXPECT_EQ(a.SizeEdit->text(), "10");   // the settings of last time
        a.beginStroke({60, 60});
        a.endStroke();
        // Cancelling after a stroke asks about saving first; the queued "No" answers it, and the
        // dialog's result says that nothing is taken over.
        a.CancelBtn->click();
        return d.result();
    }));
    EXPECT_EQ(w.dialogs.lastText(), "Änderungen speichern?");
    EXPECT_EQ(e.document().picture(), kept);
}

} // namespace

TEST(ToolDialogLook, EveryToolDialogShowsTheEditorsGradientOrNone)
{
    Tools w;
    TBildModulForm &e = w.open(w.picture("look.jpg", 640, 480));
    EditorSettings s = e.settings();
    s.gradientStartColour = 0x0000FF;   // red (red in the lowest byte)
    s.gradientEndColour = 0xFF0000;     // blue
    s.colouredLayout = true;
    // Opening the window again with changed settings is how the editor takes on a new look.
    e.OpenEditorWindow(s);

    TStapelForm batch(e);
    TRahmenForm frames(e, QString());
    // The list keeps bare pointers. The first four dialogs come from the editor and the last two
    // are locals of the test, so they have to outlive the list.
    const std::vector<std::pair<const char *, QDialog *>> dialogs = {
        {"effects", &e.effectDialog()},    {"colour and sharpness", &e.colourDialog()},
        {"rotation", &EditorTools::rotateForm(e)}, {"size", &EditorTools::sizeForm(e)},
        {"batch", &batch},                 {"frames", &frames}};
    // Shows the dialog just long enough to take its picture and returns the top left and bottom
    // left pixels. The size of at least 300 x 300 leaves the gradient room to reach both end
    // colours.
    auto cornerColours = [](QDialog &d) {
        d.resize(d.sizeHint().expandedTo(QSize(300, 300)));
        d.show();
        QApplication::processEvents();
        const QImage shot = d.grab().toImage();
        d.hide();
        return std::pair{shot.pixelColor(0, 0), shot.pixelColor(0, shot.height() - 1)};
    };
    for (const auto &[name, d] : dialogs) {
        const auto [top, bottom] = cornerColours(*d);
        // The user sees the gradient from the editor's start colour at the
        // top to its end colour at the bottom, behind the controls.
        EXPECT_GT(top.red(), 230) << name;
        EXPECT_LT(top.blue(), 25) << name;
        EXPECT_LT(bottom.red(), 25) << name;
        EXPECT_GT(bottom.blue(), 230) << name;
        GradientPanel *panel = TBildModulForm::toolDialogPanel(*d);
        ASSERT_NE(panel, nullptr) << name;
        // The panel has to fill the dialog after the resize above, or a strip without gradient
        // would show.
        EXPECT_EQ(panel->geometry(), d->rect()) << name;
    }

    // An editor without gradients shows none in its dialogs either, also in
    // those made before.
    s.colouredLayout = false;
    // The same dialog objects are looked at again, so they have to follow the change without being
    // made anew.
    e.OpenEditorWindow(s);
    for (const auto &[name, d] : dialogs) {
        // Read afresh from the dialog, so the test fixes no colour of its own and holds under any
        // theme.
        const QColor plain = d->palette().window().color();
        const auto [top, bottom] = cornerColours(*d);
        EXPECT_EQ(top, plain) << name;
        EXPECT_EQ(bottom, plain) << name;
    }

    // Qt's own dialogs keep their look.
    QMessageBox box(&e);
    // show and not exec, which would wait for a user.
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(TBildModulForm::toolDialogPanel(box), nullptr);
    box.hide();
}
