/*
 * Runs the picture dialogs on behalf of the editor and brings their results back through a scratch
 * bitmap. Install binds the tool buttons and the text page maker to the functions here. The
 * picture-in-picture and mask tools go through throughHandOff, which ends in the editor's
 * takeResult; the text page uses the same scratch file but answers a path and leaves the current
 * picture alone. As the scratch name is fixed, one hand-off must end before the next begins.
 */
#include "PicInPicTools.h"

#include "EditorTools.h"
#include "PictureFiles.h"
#include "fBildModul.h"
#include "fMasken.h"
#include "fPicInPic.h"

#include "app/AppContext.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace PicInPicTools {

namespace {

// A runToolDialog set on the editor replaces the modal exec and decides the answer itself.
bool runDialog(TBildModulForm &editor, QDialog &dialog)
{
    return editor.runToolDialog ? editor.runToolDialog(dialog) : dialog.exec() == QDialog::Accepted;
}

QString handOffFile(TBildModulForm &editor)
{
    // No separator is added, so root has to end with one.
    return editor.document().folders().root + QStringLiteral("gr32.bmp");
}

// The hand-off: the picture goes out in "gr32.bmp", the dialog (run by
// show, true when it left a result there) writes into it; the file never
// outlives this.
bool throughHandOff(TBildModulForm &editor, const std::function<bool(const QString &)> &show)
{
    const QImage &picture = editor.currentPicture();
    if (picture.isNull())
        return false;
    const QString handOff = handOffFile(editor);
    bool taken = false;
    // The dialog is not shown if the scratch file could not be written.
    if (PictureFiles::saveScratch(picture, handOff, PictureFiles::Format::Bmp) && show(handOff)) {
        const QImage result = PictureFiles::load(handOff);
        // An accepted dialog still counts as not taken when its file does not load or the editor
        // refuses the result.
        taken = !result.isNull() && editor.takeResult(result);
    }
    QFile::remove(handOff);
    return taken;
}

} // namespace

bool pictureInPicture(TBildModulForm &editor, int mode)
{
    return throughHandOff(editor, [&](const QString &handOff) {
        TPicInPicForm form(editor, handOff, mode, mode == TPicInPicForm::Collage);
        // OK alone is not enough: without a change in the form the editor gets no new edit.
        return runDialog(editor, form) && form.changed();
    });
}

bool collage(TBildModulForm &editor)
{
    if (EditorTools::newPicture(editor) < 0)
        return false;
    // Cancelling here answers false, but the picture just made is not removed by this function.
    return pictureInPicture(editor, TPicInPicForm::Collage);
}

bool applyMask(TBildModulForm &editor)
{
    return throughHandOff(editor, [&](const QString &handOff) {
        TMasksForm form(editor, handOff);
        return runDialog(editor, form);
    });
}

QString createTextPage(TBildModulForm &editor, int width, int height, int colour, const QString &folder)
{
    const std::optional<int> chosen = editor.context().dialogs->chooseColor(colour, editor.settings().windowCaption);
    if (!chosen)
        return {};
    // A width or height of zero or less gives a null image, caught by the next test before any
    // file is made.
    QImage page(width, height, QImage::Format_RGB32);
    if (page.isNull())
        return {};
    page.fill(QColorOf(*chosen));
    QString dir = folder;
    // Either kind of slash counts as an ending. An empty folder stays empty, so the page goes to
    // the current directory.
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    int n = 1;
    // Takes the first free number: with new-1.jpg and new-2.jpg present the page becomes
    // new-3.jpg.
    while (QFileInfo::exists(dir + QStringLiteral("new-%1.jpg").arg(n)))
        ++n;
    const QString file = dir + QStringLiteral("new-%1.jpg").arg(n);
    if (!PictureFiles::save(page, file, PictureFiles::Format::Jpeg))
        return {};
    // The dialog works on the page as the file holds it.
    const QString handOff = handOffFile(editor);
    QString result;
    const QImage stored = PictureFiles::load(file);
    if (!stored.isNull() && PictureFiles::saveScratch(stored, handOff, PictureFiles::Format::Bmp)) {
        TPicInPicForm form(editor, handOff, TPicInPicForm::TextPage, true);
        form.ExpertBox->setVisible(false);
        form.CreditLabel->setVisible(false);
        if (runDialog(editor, form)) {
            const QImage designed = PictureFiles::load(handOff);
            // The path is answered only once the designed page is saved; after any failure before
            // that, result stays empty and the plain page is deleted below.
            if (!designed.isNull() && PictureFiles::save(designed, file, PictureFiles::Format::Jpeg))
                result = file;
        }
    }
    QFile::remove(handOff);
    // A cancelled page leaves nothing behind.
    if (result.isEmpty())
        QFile::remove(file);
    return result;
}

void Install(TBildModulForm &editor)
{
    // The handlers run after this function has returned, so they keep the editor's address, which
    // must stay valid as long as they can be called.
    TBildModulForm *e = &editor;
    editor.setToolHandler(QStringLiteral("BildInBildBtn"), [e] { pictureInPicture(*e, TPicInPicForm::Pictures); });
    editor.setToolHandler(QStringLiteral("ClipartsBtn"), [e] { pictureInPicture(*e, TPicInPicForm::Cliparts); });
    editor.setToolHandler(QStringLiteral("SymboleBtn"), [e] { pictureInPicture(*e, TPicInPicForm::Symbols); });
    editor.setToolHandler(QStringLiteral("CollagenBtn"), [e] { collage(*e); });
    editor.setToolHandler(QStringLiteral("MaskenBtn"), [e] { applyMask(*e); });
    editor.textPageMaker = [e](int w, int h, int colour, const QString &folder) {
        return createTextPage(*e, w, h, colour, folder);
    };
}

} // namespace PicInPicTools
