// The editor's geometry, batch, conversion, file-type, morph and drawing
// tools through their dialogs in the editor window (offscreen), on real
// picture files.
#include "editor/EditorTools.h"
#include "editor/Geometry.h"
#include "editor/PictureFiles.h"
#include "editor/fBildModul.h"
#include "editor/fRotate.h"
#include "editor/fSize.h"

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
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

struct Tools : MainWindowFixture {
    explicit Tools(const QString &locale = "de_DE") : MainWindowFixture(locale, "Melvora") {}
    TBildModulForm &editor() { return form->editorWindow(); }
    QString picture(const QString &name, int w, int h)
    {
        const QString path = pictures.file(name);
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
    // Runs act on the next modal dialog of type D once it shows.
    template <typename D>
    void onDialog(std::function<void(D &)> act)
    {
        QTimer::singleShot(0, [this, act] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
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
    EXPECT_EQ(r.previewPicture().size(), Geometry::RotatedSize(PictureFiles::storedSize(preview), 30));
    // Text that is no number: "Anwenden" does nothing.
    r.AngleEdit->setText("x");
    EXPECT_FALSE(r.applyNow());
    EXPECT_EQ(e.document().undoCount(), 0);
    r.AngleEdit->setText("30");
    ASSERT_TRUE(r.applyNow());
    EXPECT_EQ(e.document().picture().size(), Geometry::RotatedSize({301, 201}, 30));
    EXPECT_EQ(e.document().picture().pixel(0, 0), qRgb(255, 255, 255));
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
        d.WidthEdit->selectAll();
        QTest::keyClicks(d.WidthEdit, "800");
        EXPECT_EQ(d.HeightEdit->text(), "600");
        d.OkBtn->click();
    });
    e.toolButton("GroesseBtn")->click();
    EXPECT_EQ(e.document().picture().size(), QSize(800, 600));
    EXPECT_EQ(e.document().undoCount(), 1);

    // 5000 x 5001 passes the limit: the message, and the dialog stays.
    w.onDialog<TSizeForm>([&](TSizeForm &d) {
        EXPECT_EQ(d.WidthEdit->text(), "800");   // the size handed in, in pixels
        d.AspectBox->setChecked(false);
        d.WidthEdit->selectAll();
        QTest::keyClicks(d.WidthEdit, "5000");
        d.HeightEdit->selectAll();
        QTest::keyClicks(d.HeightEdit, "5001");
        d.OkBtn->click();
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
    w.dialogs.answer(0x0000FF);   // red
    w.onDialog<TSizeForm>([&](TSizeForm &d) {
        EXPECT_EQ(d.HeadingLabel->text(), "Bild Größe");
        EXPECT_EQ(d.WidthEdit->text(), "1024");
        EXPECT_FALSE(d.AspectBox->isVisible());
        EXPECT_TRUE(d.FormatGroup->isVisible());
        EXPECT_FALSE(d.LandscapeBtn->isVisible());
        d.FormatBox->setCurrentIndex(1);   // A4
        emit d.FormatBox->activated(1);
        d.LandscapeBtn->click();
        d.OkBtn->click();
    });
    e.NeuesBild1->trigger();
    ASSERT_EQ(e.document().count(), 1);
    EXPECT_EQ(e.document().items()[0].workingName, "new-1.jpg");
    EXPECT_EQ(e.FileListBox->count(), 1);
    const QImage &p = e.currentPicture();
    EXPECT_EQ(p.size(), QSize(1754, 1240));
    EXPECT_NEAR(qRed(p.pixel(10, 10)), 255, 2);
    EXPECT_NEAR(qBlue(p.pixel(10, 10)), 0, 2);
    EXPECT_TRUE(e.toolButton("BildRechtsBtn")->isEnabled());
}

} // namespace
