// The editor's icons: every shipped drawing loads and draws something of
// its own at tool-bar size; every symbol-bar button and command shows its
// drawing with the tool's caption as hint; without the drawings the symbol
// bar falls back to the captions' first letters.
#include "editor/EditorIcons.h"
#include "editor/fBildModul.h"
#include "util/ScriptedDialogs.h"

#include "AppFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The drawings as the sources ship them (the build copies them beside the
// program unchanged).
QString shippedData()
{
    // The path is fixed when the test is built, so the drawings are read from the source tree and
    // not from the build's copy.
    return QStringLiteral(MELVORA_SOURCE_DIR) + QStringLiteral("/data/");
}

// Pixels with some coverage in the icon drawn at 24 x 24.
int coveredPixels(const QIcon &icon, QIcon::Mode mode = QIcon::Normal)
{
    // Conversion to ARGB32 gives one known pixel layout whatever the pixmap uses. A null icon
    // yields an empty image, so the count is 0.
    const QImage img = icon.pixmap(QSize(24, 24), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            covered += qAlpha(img.pixel(x, y)) > 32;
    // The count takes in pixels with an alpha above 32 of 255, so the faint edges of anti-aliasing
    // do not pass for a drawing.
    return covered;
}

// An editor window on a new account with scripted dialogs. The order of the members matters:
// editor comes last and is therefore destroyed first, while the context and the dialogs it was
// given still exist.
struct EditorOnAccount {
    FreshAccount account;
    AppContext ctx;
    ScriptedDialogs dialogs;
    std::unique_ptr<TBildModulForm> editor;

    explicit EditorOnAccount(bool withIcons = true)
    {
        // Has to happen before the editor is built below, so that the window never finds the
        // drawings.
        if (!withIcons)
            QDir(account.programFolder() + QStringLiteral("icons")).removeRecursively();
        // Set before the start, so that a question asked while starting goes to the script and
        // does not wait for a user.
        ctx.dialogs = &dialogs;
        account.start(ctx, QStringLiteral("Melvora"));
        editor = std::make_unique<TBildModulForm>(ctx);
        editor->resize(1280, 900);
        editor->show();
        // Lets the pending show and layout events run before a test looks at the tool bars.
        QApplication::processEvents();
    }
};

} // namespace

TEST(EditorIcons, EveryShippedDrawingLoadsAndDrawsItsOwnPicture)
{
    const QString folder = EditorIcons::Folder(shippedData());
    QStringList shipped = QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    QStringList named;
    for (const QString &control : EditorIcons::Controls())
        named << EditorIcons::DrawingFor(control);
    named.sort();
    // One drawing per control, none left over.
    EXPECT_EQ(shipped, named);
    // 26 symbols and 6 commands, the counts that the next test finds on the two bars.
    EXPECT_EQ(named.size(), 32);

    // Holds the raw pixels of the drawings. Equal ones fall together in a set, so two files with
    // the same look make it smaller than the list of files.
    QSet<QByteArray> looks;
    for (const QString &file : shipped) {
        SCOPED_TRACE(file.toStdString());
        QSvgRenderer renderer(folder + file);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 24, 24));
        const QIcon icon = EditorIcons::FromFile(folder + file);
        ASSERT_FALSE(icon.isNull());
        // Something clearly drawn, and not a filled square.
        const int covered = coveredPixels(icon);
        // 24 * 24 / 10 is 57 in whole numbers: at least 58 of the 576 pixels have to be covered.
        EXPECT_GT(covered, 24 * 24 / 10);
        EXPECT_LT(covered, 24 * 24);
        // A disabled button still shows the drawing (greyed).
        EXPECT_GT(coveredPixels(icon, QIcon::Disabled), 24 * 24 / 10);
        const QImage img = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
        // QByteArray copies the bytes, which is needed because img is gone after this pass. At 4
        // bytes a pixel the rows have no padding that could differ by chance.
        looks.insert(QByteArray(reinterpret_cast<const char *>(img.constBits()), int(img.sizeInBytes())));
    }
    EXPECT_EQ(looks.size(), shipped.size()) << "two drawings look the same";
    // A missing file has to give a null icon, the state the last test finds on the bars when the
    // drawings are gone.
    EXPECT_TRUE(EditorIcons::FromFile(folder + QStringLiteral("missing.svg")).isNull());
}

TEST(EditorIcons, EverySymbolAndCommandShowsItsDrawingWithTheCaptionAsHint)
{
    EditorOnAccount w;
    TBildModulForm &e = *w.editor;
    const QList<QAction *> symbols = e.SymbolBar->actions();
    ASSERT_EQ(symbols.size(), 26);
    QSet<QString> seen;
    for (QAction *a : symbols) {
        // The action is named after its tool with "Symbol" added. sizeof counts the closing zero,
        // hence the - 1, which leaves 6 characters to cut off. The rest is the key for toolButton
        // and toolAction.
        const QString tool = a->objectName().chopped(int(sizeof("Symbol") - 1));
        SCOPED_TRACE(tool.toStdString());
        seen.insert(tool);
        QPushButton *button = e.toolButton(tool);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(a->icon().isNull());
        EXPECT_GT(coveredPixels(a->icon()), 24 * 24 / 10);
        EXPECT_EQ(a->toolTip(), button->text());
        EXPECT_EQ(a->text(), button->text());
        // The bar's button shows the drawing alone, at 24 pixels.
        auto *shown = qobject_cast<QToolButton *>(e.SymbolBar->widgetForAction(a));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(shown->iconSize(), QSize(24, 24));
        // The menu item carries the same picture.
        QAction *item = e.toolAction(tool);
        ASSERT_NE(item, nullptr);
        // Equal cache keys mean that the menu item and the bar share one icon, not merely two that
        // look alike.
        EXPECT_EQ(item->icon().cacheKey(), a->icon().cacheKey());
        EXPECT_EQ(item->text(), button->text());
    }
    // The set drops repeats, so 26 entries prove that no tool stands on the bar twice.
    EXPECT_EQ(seen.size(), 26);

    const QList<QAction *> commands = e.CommandBar->actions();
    ASSERT_EQ(commands.size(), 6);
    // The captions in the order of the bar: the loop compares by index, so moving a command means
    // moving its number here.
    const QStringList captions = {w.ctx.Translate(22031), w.ctx.Translate(22032), w.ctx.Translate(22030),
                                  w.ctx.Translate(22033), w.ctx.Translate(22098), w.ctx.Translate(22042)};
    for (int i = 0; i < commands.size(); ++i) {
        QAction *a = commands[i];
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_GT(coveredPixels(a->icon()), 24 * 24 / 10);
        EXPECT_EQ(a->text(), captions[i]);
        auto *shown = qobject_cast<QToolButton *>(e.CommandBar->widgetForAction(a));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }
    // No message came up that the script had not been prepared for.
    EXPECT_TRUE(w.dialogs.unexpected().isEmpty());
}

TEST(EditorIcons, WithoutTheDrawingsTheSymbolsShowTheCaptionsFirstLetters)
{
    // false removes the icons folder before the window is made.
    EditorOnAccount w(false);
    TBildModulForm &e = *w.editor;
    const QList<QAction *> symbols = e.SymbolBar->actions();
    ASSERT_EQ(symbols.size(), 26);
    for (QAction *a : symbols) {
        const QString tool = a->objectName().chopped(int(sizeof("Symbol") - 1));
        SCOPED_TRACE(tool.toStdString());
        const QString caption = e.toolButton(tool)->text();
        EXPECT_TRUE(a->icon().isNull());
        // left(2) gives the whole caption if it is shorter than two characters. The full caption
        // stays readable as the hint.
        EXPECT_EQ(a->text(), caption.left(2));
        EXPECT_EQ(a->toolTip(), caption);
    }
    // The commands have no short form: they lose the icon and keep a text.
    for (QAction *a : e.CommandBar->actions()) {
        EXPECT_TRUE(a->icon().isNull());
        EXPECT_FALSE(a->text().isEmpty());
    }
}
