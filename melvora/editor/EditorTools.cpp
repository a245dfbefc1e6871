/*
 * Connects the editor's buttons and menu entries to its tools and carries their results back into
 * the editor. Tools that edit one picture return their image through takeResult. A batch goes from
 * runBatch to batchOverList, which works off the GUI thread through runWithProgress and then
 * updates document and list; reportBatch tells the outcome. A document index doubles as the row in
 * FileListBox, so the two must grow together.
 */
#include "EditorTools.h"

#include "Geometry.h"
#include "PictureFiles.h"
#include "ToolTexts.h"
#include "fBildModul.h"
#include "fRotate.h"
#include "fAirbrush.h"
#include "fFileAsc.h"
#include "fKonvertModul.h"
#include "fLeadEffects.h"
#include "fMorph.h"
#include "fSize.h"
#include "fStapel.h"
#include "fText.h"
#include "fZelEffects.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QtConcurrent>

#include <mutex>

namespace EditorTools {

namespace {

// Looks for the dialog by type and object name among the editor's direct children and makes one
// only if none is found. Reuse therefore depends on the name set here and on the dialog being a
// direct child of the editor.
template <typename Dialog>
Dialog &dialogOf(TBildModulForm &editor, const char *name)
{
    if (auto *d = editor.findChild<Dialog *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return *d;
    auto *d = new Dialog(editor);
    d->setObjectName(QString::fromLatin1(name));
    return *d;
}

QString text(TBildModulForm &editor, ToolTexts::Id id)
{
    return ToolTexts::text(id, editor.settings().languageNumber);
}

} // namespace

TRotateForm &rotateForm(TBildModulForm &editor)
{
    return dialogOf<TRotateForm>(editor, "RotateForm");
}

TSizeForm &sizeForm(TBildModulForm &editor)
{
    return dialogOf<TSizeForm>(editor, "SizeForm");
}

// A cancel, a size over the pixel cap and a failed scaling all return false before takeResult, so
// the picture stays as it was.
bool resizePicture(TBildModulForm &editor)
{
    const QImage &picture = editor.currentPicture();
    if (picture.isNull())
        return false;
    TSizeForm &form = sizeForm(editor);
    if (!form.ask(picture.width(), picture.height(), text(editor, ToolTexts::SizeHeading), true, true, false))
        return false;
    const QImage resized = Geometry::Resized(picture, QSize(form.width(), form.height()), Geometry::Filter::Resample);
    return !resized.isNull() && editor.takeResult(resized);
}

// The document comes first, because thumbnail, caption and item data are read from it at the new
// index. The line is added at the end of the list box, which has to be that same index:
// batchOverList later finds lines by it.
int addToList(TBildModulForm &editor, const QString &workingName)
{
    PictureDocument &doc = editor.document();
    const int index = doc.append(workingName);
    if (index < 0)
        return -1;
    auto *item = new QListWidgetItem(QIcon(doc.items()[size_t(index)].thumbnail), doc.displayName(index));
    item->setData(Qt::UserRole, doc.listItem(index));
    editor.FileListBox->addItem(item);
    editor.setPictureCommandsEnabled(true);
    editor.FileListBox->setCurrentRow(index);
    editor.selectItem(index);
    return index;
}

int newPicture(TBildModulForm &editor)
{
    TSizeForm &form = sizeForm(editor);
    if (!form.ask(1024, 768, text(editor, ToolTexts::PictureSizeHeading), false, false, true))
        return -1;
    const std::optional<int> colour = editor.context().dialogs->chooseColor(0xFFFFFF, editor.settings().windowCaption);
    if (!colour)
        return -1;
    QImage plain(form.width(), form.height(), QImage::Format_RGB32);
    if (plain.isNull())
        return -1;
    // Colour numbers carry red in the lowest byte, the reverse of QRgb: 0x0000FF becomes qRgb(255,
    // 0, 0), plain red.
    plain.fill(qRgb(*colour & 0xff, (*colour >> 8) & 0xff, (*colour >> 16) & 0xff));
    const WorkingCopy::Folders &folders = editor.document().folders();
    // Takes the lowest free number, so an existing file is not overwritten: with new-1.jpg and
    // new-2.jpg present the loop stops at 3.
    int n = 1;
    while (QFileInfo::exists(folders.temp + QStringLiteral("new-%1.jpg").arg(n)))
        ++n;
    const QString name = QStringLiteral("new-%1.jpg").arg(n);
    if (!PictureFiles::save(plain, folders.temp + name, PictureFiles::Format::Jpeg))
        return -1;
    if (editor.document().sourceFolder.isEmpty())
        editor.document().sourceFolder = folders.temp;
    return addToList(editor, name);
}

// Batch::Run works in a pool thread while this loop keeps the window alive: each turn handles
// events, copies the current file name, updates the progress and checks for Cancel. The pool
// thread uses items, operation and control by reference, so this function must not return before
// the run has finished. Cancel only raises a flag; the loop goes on until the run itself ends.
Batch::Result runWithProgress(TBildModulForm &editor, const std::vector<Batch::Item> &items,
                              const Batch::Operation &operation, const QString &title,
                              const std::function<void(int, const QImage &)> &written)
{
    const int lang = editor.settings().languageNumber;
    std::atomic<bool> cancel{false};
    std::atomic<int> done{0};
    std::mutex lock;
    QString current;
    Batch::Control control;
    control.cancel = &cancel;
    control.written = written;
    // Runs outside the GUI thread, so it only stores values and touches no widget. The lock is for
    // the QString, which must not be read while another thread assigns it.
    control.progress = [&](int d, int, const QString &source) {
        std::lock_guard g(lock);
        done = d;
        current = QFileInfo(source).fileName();
    };
    std::unique_ptr<ProgressWindow> progress =
        editor.context().dialogs->openProgress(title, ToolTexts::text(ToolTexts::BatchCancel, lang));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QFuture<Batch::Result> run = QtConcurrent::run([&] { return Batch::Run(items, operation, control); });
    const int total = int(items.size());
    while (!run.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QString name;
        {
            std::lock_guard g(lock);
            name = current;
        }
        // With done at 3 of 10 the text says 4; the min keeps it at 10 once done reaches 10.
        progress->setLines({ToolTexts::text(ToolTexts::BatchRunning, lang)
                                .arg(std::min(done.load() + 1, total))
                                .arg(total)
                                .arg(name)});
        progress->setProgress(done, total);
        if (progress->takeCancelRequest())
            cancel = true;
    }
    QApplication::restoreOverrideCursor();
    return run.result();
}

// Builds the text in a fixed order: the stop with its reason, the cancel, then the unreadable
// files one per line. The written and total counts close it. The message lists every unreadable
// file, but only the first one goes to the error log.
void reportBatch(TBildModulForm &editor, const Batch::Result &result)
{
    const int lang = editor.settings().languageNumber;
    auto t = [lang](ToolTexts::Id id) { return ToolTexts::text(id, lang); };
    QStringList lines;
    if (!result.stoppedAt.isEmpty())
        lines << t(ToolTexts::BatchStopped) << QDir::toNativeSeparators(result.stoppedAt) + QStringLiteral(" (")
                     + result.stopReason + u')';
    if (result.cancelled)
        lines << t(ToolTexts::BatchCancelled);
    if (!result.unreadable.empty()) {
        lines << t(ToolTexts::BatchFailed);
        for (const Batch::Failure &f : result.unreadable)
            lines << QFileInfo(f.source).fileName() + QStringLiteral(" (") + f.reason + u')';
        editor.context().errorLog.append(QStringLiteral("LoadFileException(BildModulForm.Batch): ")
                                         + result.unreadable.front().source);
    }
    if (lines.isEmpty())
        return;
    lines << t(ToolTexts::BatchDone).arg(result.written).arg(result.total);
    editor.context().dialogs->message(lines.join(u'\n'), editor.settings().windowCaption,
                                      result.complete() ? UserDialogs::Icon::Information : UserDialogs::Icon::Warning);
}

Batch::Result batchOverList(TBildModulForm &editor, const Batch::Operation &operation, int skip)
{
    PictureDocument &doc = editor.document();
    const WorkingCopy::Folders folders = doc.folders();
    std::vector<Batch::Item> items;
    std::vector<int> indexOf;
    const auto format = operation.width > 0 ? PictureFiles::Format::Jpeg : PictureFiles::Format::Bmp;
    for (int i = 0; i < doc.count(); ++i) {
        if (i == skip)
            continue;
        items.push_back({doc.workingPath(i), doc.workingPath(i), format});
        indexOf.push_back(i);
    }
    // Sized before the run, so that callbacks from other threads each write their own element and
    // the vectors never reallocate. The names are copied up front so that the callback need not
    // read the document.
    std::vector<QString> names(items.size()), thumbs(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        names[k] = doc.items()[size_t(indexOf[k])].workingName;
    const Batch::Result result = runWithProgress(
        editor, items, operation,
        ToolTexts::text(ToolTexts::BatchHeading, editor.settings().languageNumber),
        [&](int k, const QImage &picture) { thumbs[size_t(k)] = WorkingCopy::WriteThumbnail(picture, names[size_t(k)], folders); });
    for (size_t k = 0; k < items.size(); ++k) {
        // Still empty means that no thumbnail arrived for this picture, for instance after a
        // cancel, and the old one stays.
        if (thumbs[k].isEmpty())
            continue;
        const int i = indexOf[k];
        doc.setThumbnail(i, thumbs[k]);
        if (QListWidgetItem *line = editor.FileListBox->item(i)) {
            line->setIcon(QIcon(thumbs[k]));
            line->setData(Qt::UserRole, doc.listItem(i));
        }
    }
    if (result.written > 0)
        doc.modified = true;
    // The current picture is shown again as it is now.
    if (doc.selected() >= 0)
        editor.selectItem(doc.selected());
    return result;
}

// Each case fills only the fields of op that its operation needs; the others keep their defaults.
// A cancel in either dialog returns false before the batch starts. True says that a batch was
// started, even if it was then cancelled or stopped.
bool runBatch(TBildModulForm &editor)
{
    if (editor.document().count() == 0)
        return false;
    TStapelForm choice(editor);
    if (choice.exec() != QDialog::Accepted)
        return false;
    Batch::Operation op;
    int skip = -1;
    switch (choice.choice()) {
    case TStapelForm::Resize: {
        TBatchResizeForm size(editor, text(editor, ToolTexts::BatchHeading));
        if (size.exec() != QDialog::Accepted)
            return false;
        op.width = size.value();
        break;
    }
    case TStapelForm::Shadow: {
        TSchattenForm shadow(editor);
        if (shadow.exec() != QDialog::Accepted)
            return false;
        op.shadowColour = shadow.colour();
        break;
    }
    case TStapelForm::Brightness: {
        // The dialog's OK already gives the current picture the values.
        TBildModulZelEffects &dialog = editor.effectDialog();
        dialog.prepare(TBildModulZelEffects::Mode::Brightness);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        op.brightness = dialog.BrightnessBar->value();
        op.colour = dialog.ColorBar->value();
        op.contrast = dialog.ContrastBar->value();
        // The dialog has already changed the selected picture, so a second pass would apply the
        // values twice. A negative index matches no line and leaves nothing out.
        skip = editor.document().selected();
        break;
    }
    case TStapelForm::ColourCorrection: {
        TLeadEffectsForm &dialog = editor.colourDialog();
        dialog.prepare(0);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The dialog is closed and unchanged while the workers read it.
        op.custom = [&dialog](const QImage &picture) { return dialog.processed(picture, 1.0); };
        skip = editor.document().selected();
        break;
    }
    case TStapelForm::AutoEnhance:
        op.autoEnhance = true;
        break;
    case TStapelForm::None:
        return false;
    }
    reportBatch(editor, batchOverList(editor, op, skip));
    return true;
}

bool convertPictures(TBildModulForm &editor)
{
    if (editor.document().count() == 0)
        return false;
    TKonvertModulForm form(editor, editor.printListLines());
    if (form.exec() != QDialog::Accepted)
        return false;
    if (!editor.openFolder(editor.document().folders().convert))
        return false;
    // Reached only after the folder has opened; a failed open returns false without setting the
    // flag here.
    editor.document().modified = true;
    return true;
}

void showFileTypes(TBildModulForm &editor)
{
    // The program as it was started: a Lumetra link opens the Lumetra edition.
    QString program = editor.context().programFile;
    if (program.isEmpty())
        program = QCoreApplication::applicationFilePath();
    const QString edition = editor.context().melvoraEdition ? QStringLiteral("Melvora") : QStringLiteral("Lumetra");
    TFileAsc dialog(editor, FileTypes::forUser(program, editor.settings().windowCaption, edition));
    dialog.exec();
}

// The file is read back only on OK, and the picture passes through JPEG on the way. False covers a
// cancel, an unreadable result and a refusal by takeResult alike.
bool morphPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run)
{
    const QImage &picture = editor.currentPicture();
    const QString file = editor.document().folders().root + QStringLiteral("Morph.jpg");
    if (picture.isNull() || !PictureFiles::save(picture, file, PictureFiles::Format::Jpeg))
        return false;
    bool ok = false;
    {
        // The inner block destroys the dialog before the file is removed, so the dialog cannot
        // still be using it then.
        TMorphForm form(editor, file);
        if ((run ? run(form) : form.exec()) == QDialog::Accepted) {
            const QImage bent = PictureFiles::load(file);
            ok = !bent.isNull() && editor.takeResult(bent);
        }
    }
    QFile::remove(file);
    return ok;
}

// Works like morphPicture, but the BMP hand-off loses nothing. The path of airbrush.ini goes to
// the dialog as well, and that file is not removed here.
bool drawOnPicture(TBildModulForm &editor, const std::function<int(QDialog &)> &run)
{
    const QImage &picture = editor.currentPicture();
    const QString file = editor.document().folders().root + QStringLiteral("airbrush.bmp");
    if (picture.isNull() || !PictureFiles::save(picture, file, PictureFiles::Format::Bmp))
        return false;
    bool ok = false;
    {
        TAirbrushForm form(&editor, editor.settings().languageNumber, file,
                           editor.document().folders().root + QStringLiteral("airbrush.ini"), *editor.context().dialogs);
        if ((run ? run(form) : form.exec()) == QDialog::Accepted) {
            const QImage drawn = PictureFiles::load(file);
            ok = !drawn.isNull() && editor.takeResult(drawn);
        }
    }
    QFile::remove(file);
    return ok;
}

// The menu connections name the editor as their context object, so Qt drops them when it is
// destroyed and the captured pointer is not used afterwards.
void Install(TBildModulForm &editor)
{
    TBildModulForm *e = &editor;
    editor.setToolHandler(QStringLiteral("FreiRechtsBtn"), [e] { rotateForm(*e).openFor(true); });
    editor.setToolHandler(QStringLiteral("FreiLinksBtn"), [e] { rotateForm(*e).openFor(false); });
    editor.setToolHandler(QStringLiteral("GroesseBtn"), [e] { resizePicture(*e); });
    editor.NeuesBild1->setEnabled(true);
    QObject::connect(editor.NeuesBild1, &QAction::triggered, &editor, [e] { newPicture(*e); });
    editor.setToolHandler(QStringLiteral("StapelBtn"), [e] { runBatch(*e); });
    editor.setToolHandler(QStringLiteral("MorphingBtn"), [e] { morphPicture(*e); });
    editor.setToolHandler(QStringLiteral("ZeichnenBtn"), [e] { drawOnPicture(*e); });
    editor.setToolHandler(QStringLiteral("TextBtn"), [e] { addTextToPicture(*e); });
    // The two entries are recognised by their translated text, so the menu must already be filled,
    // in the language Translate answers in now. Entries that match neither text are left alone.
    for (QAction *a : editor.Tools1->actions())
        if (a->text() == editor.context().Translate(22044)) {
            a->setObjectName(QStringLiteral("Bildformatkonvertieren1"));
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &editor, [e] { convertPictures(*e); });
        } else if (a->text() == editor.context().Translate(22045)) {
            a->setObjectName(QStringLiteral("Dateiverknuepfungen1"));
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &editor, [e] { showFileTypes(*e); });
        }
}

} // namespace EditorTools
