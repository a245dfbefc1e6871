/*
 * Lets the user tick pictures, pick a file type and optionally a new size, and turns that choice
 * into one batch written to the convert folder. The constructor fills the grid from the given
 * lines and keeps those lines, because convertNow looks up the name for grid row i in m_lines at
 * the same index. convertNow checks the width, asks for confirmation, checks and empties the
 * folder, then builds the items and runs them. Cancel, a No or at least one written picture closes
 * the dialog.
 */
#include "fKonvertModul.h"

#include "Batch.h"
#include "EditorTools.h"
#include "ToolTexts.h"
#include "WorkingCopy.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed by the row of TypeBox, so the order must match the entries added there: row 3 shows JPG
// and yields ".jpg".
const char *const kExtensions[] = {".bmp", ".gif", ".tif", ".jpg", ".jpeg", ".tiff"};
}

TKonvertModulForm::TKonvertModulForm(TBildModulForm &editor, const QStringList &lines)
    : QDialog(&editor)
    , m_editor(editor)
    , m_lines(lines)
{
    const int lang = editor.settings().languageNumber;
    auto t = [lang](ToolTexts::Id id) { return ToolTexts::text(id, lang); };
    setWindowTitle(editor.settings().windowCaption);
    resize(760, 520);
    auto *v = new QVBoxLayout(this);
    auto *heading = new QLabel(t(ToolTexts::ConvertHeading));
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    v->addWidget(heading);

    SlideGrid = new QListWidget;
    SlideGrid->setViewMode(QListView::IconMode);
    SlideGrid->setIconSize(QSize(105, 70));
    SlideGrid->setResizeMode(QListView::Adjust);
    SlideGrid->setMovement(QListView::Static);
    // Only the first '|' separates the two parts, so a display name that holds one itself stays
    // whole. No line is skipped, which keeps grid rows and m_lines in step.
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(QIcon(line.section(u'|', 0, 0)), line.section(u'|', 1));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        SlideGrid->addItem(item);
    }
    v->addWidget(SlideGrid, 1);

    auto *marks = new QHBoxLayout;
    MarkAllBtn = new QPushButton(t(ToolTexts::MarkAll));
    UnmarkAllBtn = new QPushButton(t(ToolTexts::UnmarkAll));
    marks->addWidget(MarkAllBtn);
    marks->addWidget(UnmarkAllBtn);
    marks->addStretch(1);
    v->addLayout(marks);
    auto setAll = [this](Qt::CheckState s) {
        for (int i = 0; i < SlideGrid->count(); ++i)
            SlideGrid->item(i)->setCheckState(s);
    };
    connect(MarkAllBtn, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(UnmarkAllBtn, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });

    auto *options = new QHBoxLayout;
    options->addWidget(new QLabel(t(ToolTexts::FileType)));
    TypeBox = new QComboBox;
    TypeBox->addItems({"BMP", "GIF", "TIF", "JPG", "JPEG", "TIFF"});
    options->addWidget(TypeBox);
    OriginalSizeBtn = new QRadioButton(t(ToolTexts::OriginalSize));
    OriginalSizeBtn->setChecked(true);
    OtherSizeBtn = new QRadioButton(t(ToolTexts::OtherSize));
    options->addWidget(OriginalSizeBtn);
    options->addWidget(OtherSizeBtn);
    v->addLayout(options);
    auto *size = new QHBoxLayout;
    auto *widthLabel = new QLabel(t(ToolTexts::NewWidth));
    WidthEdit = new QLineEdit;
    WidthEdit->setMaximumWidth(80);
    auto *follows = new QLabel(t(ToolTexts::HeightFollows));
    size->addWidget(widthLabel);
    size->addWidget(WidthEdit);
    size->addWidget(follows);
    size->addStretch(1);
    v->addLayout(size);
    // These start disabled because the original size is preselected; the toggled signal then
    // switches them both ways.
    for (QWidget *w : std::initializer_list<QWidget *>{widthLabel, WidthEdit, follows}) {
        w->setEnabled(false);
        connect(OtherSizeBtn, &QRadioButton::toggled, w, &QWidget::setEnabled);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ConvertBtn = new QPushButton(t(ToolTexts::ConvertButton));
    ConvertBtn->setDefault(true);
    CancelBtn = new QPushButton(t(ToolTexts::Cancel));
    buttons->addWidget(ConvertBtn);
    buttons->addWidget(CancelBtn);
    v->addLayout(buttons);
    connect(ConvertBtn, &QPushButton::clicked, this, &TKonvertModulForm::convertNow);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TKonvertModulForm::convertNow()
{
    const int lang = m_editor.settings().languageNumber;
    UserDialogs &dialogs = *m_editor.context().dialogs;
    const WorkingCopy::Folders &folders = m_editor.document().folders();
    int longerSide = 0;
    if (OtherSizeBtn->isChecked()) {
        bool ok = false;
        longerSide = WidthEdit->text().trimmed().toInt(&ok);
        // toInt fails on "12a" or an empty field, and 0 or 70000 falls outside the range.
        // Returning without accept or reject leaves the dialog open for another try.
        if (!ok || longerSide < 1 || longerSide > 65535) {
            dialogs.message(ToolTexts::text(ToolTexts::NoNumber, lang), windowTitle(), UserDialogs::Icon::Error);
            return false;
        }
    }
    const QString extension = QString::fromLatin1(kExtensions[std::max(0, TypeBox->currentIndex())]);
    if (!dialogs.askYesNo(ToolTexts::text(ToolTexts::ConvertQuestion, lang) + extension.mid(1).toUpper(), windowTitle())) {
        reject();
        return false;
    }
    QString reason;
    // Tested before the old files are deleted, so an unwritable folder ends the run before
    // anything is removed.
    if (!Batch::FolderWritable(folders.convert, &reason)) {
        dialogs.message(ToolTexts::text(ToolTexts::FolderNotWritable, lang) + u'\n'
                            + QDir::toNativeSeparators(folders.convert) + u'\n' + reason,
                        windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    QDir convert(folders.convert);
    // entryList returns a finished list of names, so removing files during the loop doesn't
    // disturb it. Subfolders are not listed and stay.
    for (const QString &name : convert.entryList(QDir::Files | QDir::Hidden))
        convert.remove(name);

    std::vector<Batch::Item> items;
    for (int i = 0; i < SlideGrid->count(); ++i) {
        const QString display = m_lines.value(i).section(u'|', 1);
        const QString working = WorkingCopy::WorkingName(display);
        // A row without a working name is dropped, while i still counts on and stays in step with
        // m_lines.
        if (working.isEmpty())
            continue;
        Batch::Item item;
        item.source = folders.temp + working;
        if (SlideGrid->item(i)->checkState() == Qt::Checked) {
            // The folder strings are joined without a separator and must end in one.
            // completeBaseName cuts only the last suffix: "a.b.png" with ".gif" becomes "a.b.gif".
            item.target = folders.convert + QFileInfo(display).completeBaseName() + extension;
            item.format = *Batch::FormatOfExtension(extension);
        } else {
            // Unticked pictures are still part of the batch, as JPEG under their working name,
            // whatever type is chosen.
            item.target = folders.convert + working;
            item.format = PictureFiles::Format::Jpeg;
        }
        items.push_back(item);
    }
    Batch::Operation op;
    op.longerSide = longerSide;
    op.jpegQuality = 100;   // the conversion writes its JPEGs at the best quality
    const Batch::Result result =
        EditorTools::runWithProgress(m_editor, items, op, ToolTexts::text(ToolTexts::ConvertHeading, lang));
    // Called before the count is tested, so a run that wrote nothing is reported too; such a run
    // leaves the dialog open.
    EditorTools::reportBatch(m_editor, result);
    if (result.written == 0)
        return false;
    accept();
    return true;
}
