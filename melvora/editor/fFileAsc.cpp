/*
 * Dialog that links picture file types with the editor and releases them again. The constructor
 * builds one grid line per type and ties its two buttons to registerRow and releaseRow with that
 * row number. These hand the work to the FileTypes object the dialog owns, then pass the outcome
 * to report, which shows one message through the editor's dialogs service.
 */
#include "fFileAsc.h"

#include "ToolTexts.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// This table and the two below are indexed by the FileTypes::Row value, so their order must match
// that enum: index 1 is GIF in all three.
const char *const kRowLabels[] = {"JPEG (.JPG und .JPEG)", "GIF (.GIF)", "TIFF (.TIF und .TIFF)", "BMP (.BMP)"};
const ToolTexts::Id kRegistered[] = {ToolTexts::RegJpeg, ToolTexts::RegGif, ToolTexts::RegTiff, ToolTexts::RegBmp};
const ToolTexts::Id kReleased[] = {ToolTexts::FreeJpeg, ToolTexts::FreeGif, ToolTexts::FreeTiff, ToolTexts::FreeBmp};
} // namespace

TFileAsc::TFileAsc(TBildModulForm &editor, FileTypes::Setup setup)
    : QDialog(&editor)
    , m_editor(editor)
    , m_types(std::make_unique<FileTypes>(std::move(setup)))
{
    const int lang = editor.settings().languageNumber;
    // Holds the language by value, because the help button's handler keeps a copy of t that runs
    // long after the constructor has returned.
    auto t = [lang](ToolTexts::Id id) { return ToolTexts::text(id, lang); };
    const QString caption = editor.settings().windowCaption;
    setWindowTitle(caption);
    // Installed on the dialog, so widgets added to the grid become its children and are deleted
    // with it.
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(t(ToolTexts::FileTypesTitle)), 0, 0, 1, 3);
    for (int r = 0; r < FileTypes::kRows; ++r) {
        grid->addWidget(new QLabel(QString::fromLatin1(kRowLabels[r])), r + 1, 0);
        RegisterBtn[r] = new QPushButton(t(ToolTexts::LinkWith).arg(caption));
        ReleaseBtn[r] = new QPushButton(t(ToolTexts::Unlink));
        grid->addWidget(RegisterBtn[r], r + 1, 1);
        grid->addWidget(ReleaseBtn[r], r + 1, 2);
        // r is captured by value; a reference would dangle once the loop ends.
        connect(RegisterBtn[r], &QPushButton::clicked, this, [this, r] { registerRow(r); });
        connect(ReleaseBtn[r], &QPushButton::clicked, this, [this, r] { releaseRow(r); });
    }
    RegisterAllBtn = new QPushButton(t(ToolTexts::LinkAllWith).arg(caption));
    HelpBtn = new QPushButton(t(ToolTexts::Help));
    CloseBtn = new QPushButton(t(ToolTexts::Close));
    grid->addWidget(RegisterAllBtn, FileTypes::kRows + 1, 0, 1, 3);
    grid->addWidget(HelpBtn, FileTypes::kRows + 2, 0);
    grid->addWidget(CloseBtn, FileTypes::kRows + 2, 2);
    connect(RegisterAllBtn, &QPushButton::clicked, this, &TFileAsc::registerAll);
    connect(HelpBtn, &QPushButton::clicked, this, [this, t] {
        m_editor.context().dialogs->message(t(ToolTexts::FileTypesHelp), windowTitle());
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// successText is a ToolTexts::Id passed as int and is used only on success, error only on failure.
void TFileAsc::report(bool ok, int successText, const QString &error)
{
    const int lang = m_editor.settings().languageNumber;
    if (ok)
        m_editor.context().dialogs->message(ToolTexts::text(ToolTexts::Id(successText), lang), windowTitle());
    else
        m_editor.context().dialogs->message(ToolTexts::text(ToolTexts::FileTypesFailed, lang) + u'\n' + error,
                                            windowTitle(), UserDialogs::Icon::Warning);
}

bool TFileAsc::registerRow(int row)
{
    QString error;
    const bool ok = m_types->associate(FileTypes::Row(row), &error);
    report(ok, kRegistered[row], error);
    return ok;
}

bool TFileAsc::registerAll()
{
    QString error;
    bool ok = true;
    // Stops at the first failure, so error belongs to that row: if row 2 fails, rows 0 and 1 stay
    // linked and row 3 is not tried.
    for (int r = 0; r < FileTypes::kRows && ok; ++r)
        ok = m_types->associate(FileTypes::Row(r), &error);
    report(ok, ToolTexts::RegAll, error);
    return ok;
}

bool TFileAsc::releaseRow(int row)
{
    QString error;
    const bool ok = m_types->release(FileTypes::Row(row), &error);
    report(ok, kReleased[row], error);
    return ok;
}
