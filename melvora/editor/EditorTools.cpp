#include "EditorTools.h"

#include "Geometry.h"
#include "PictureFiles.h"
#include "ToolTexts.h"
#include "fBildModul.h"
#include "fRotate.h"
#include "fSize.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>

namespace EditorTools {

namespace {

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
    plain.fill(qRgb(*colour & 0xff, (*colour >> 8) & 0xff, (*colour >> 16) & 0xff));
    const WorkingCopy::Folders &folders = editor.document().folders();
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

void Install(TBildModulForm &editor)
{
    TBildModulForm *e = &editor;
    editor.setToolHandler(QStringLiteral("FreiRechtsBtn"), [e] { rotateForm(*e).openFor(true); });
    editor.setToolHandler(QStringLiteral("FreiLinksBtn"), [e] { rotateForm(*e).openFor(false); });
    editor.setToolHandler(QStringLiteral("GroesseBtn"), [e] { resizePicture(*e); });
    editor.NeuesBild1->setEnabled(true);
    QObject::connect(editor.NeuesBild1, &QAction::triggered, &editor, [e] { newPicture(*e); });
}

} // namespace EditorTools
