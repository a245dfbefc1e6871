/*
 * Links the picture editor with the windows of the print studio. The editor's print command runs
 * Dispatch, which ignores an empty list, asks for a mode unless OpenWithPictures has left one in
 * m_pending, and hands it to Open. Open builds the matching form from an input() copy of the
 * editor's state and carries on with mail or preview where the mode needs it. Windows shown
 * through run() raise m_busy, which keeps the calendar tip away while they are open.
 */
#include "PrintStudio.h"

#include "CalendarLayout.h"
#include "MailPictures.h"
#include "Poster.h"
#include "app/AppContext.h"
#include "editor/fBildModul.h"
#include "fFotosEntwickeln.h"
#include "fKalenderModul.h"
#include "fPrintModul.h"
#include "fSelectPrintMode.h"
#include "fStarschnitt.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

// The callback stored in the editor captures this and is not cleared here, so the studio has to
// live for as long as the editor may call it.
PrintStudio::PrintStudio(AppContext &ctx, TBildModulForm &editor, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_editor(editor)
{
    m_editor.printStudio = [this](TBildModulForm &) { Dispatch(); };
    m_editor.installEventFilter(this);
    connect(m_editor.FotosEntwickelnBtn, &QPushButton::clicked, this, &PrintStudio::OrderPhotos);
    m_editor.FotosEntwickelnBtn->setEnabled(true);
    // "Tools" / "Bilder per E-Mail versenden" hands the list to the mail.
    const QString mailText = m_ctx.Translate(22046);
    // The action is found by its translated text, so the menu must already exist with the same
    // wording; without a match nothing is connected.
    for (QAction *a : m_editor.Tools1->actions())
        if (a->text() == mailText) {
            a->setEnabled(true);
            // This way goes straight to Open and so needs its own check for an empty list, which
            // Dispatch would otherwise make.
            connect(a, &QAction::triggered, this, [this] {
                if (m_editor.document().count() > 0)
                    Open(Email);
            });
        }
}

int PrintStudio::run(QDialog &d)
{
    // A counter instead of a flag, so that an inner run going from 2 back to 1 does not end the
    // busy state of the outer one.
    ++m_busy;
    const int result = execDialog ? execDialog(d) : d.exec();
    --m_busy;
    return result;
}

// Fills a copy, so a window keeps the settings and list it was opened with. workingNames selects
// the names printListLines puts behind the thumbnail paths.
PrintStudioInput PrintStudio::input(bool workingNames) const
{
    const EditorSettings &s = m_editor.settings();
    PrintStudioInput in;
    const auto &folders = m_editor.document().folders();
    in.workFolder = folders.temp;
    in.settingsFolder = folders.root;
    in.programFolder = m_ctx.folders.programFolder;
    in.tempFolder = m_ctx.folders.tempFolder;
    in.windowCaption = s.windowCaption;
    in.colouredLayout = s.colouredLayout;
    in.gradientStartColour = s.gradientStartColour;
    in.gradientEndColour = s.gradientEndColour;
    in.languageNumber = s.languageNumber;
    in.list = m_editor.printListLines(workingNames);
    return in;
}

bool PrintStudio::OpenWithPictures(const EditorSettings &settings, const QStringList &pictures, Choice choice)
{
    // Set before the call, because a Dispatch reached during it reads m_pending; reset afterwards
    // so that an opening without a dispatch leaves no choice behind for the next one.
    m_pending = choice;
    const bool ok = m_editor.OpenForPrintStudio(settings, pictures);
    m_pending = Select;
    return ok;
}

void PrintStudio::Dispatch()
{
    if (m_editor.document().count() == 0)
        return;
    Choice choice = m_pending;
    // Used up before a window opens, so the next Dispatch asks for the mode again.
    m_pending = Select;
    if (choice == Select) {
        TSelectPrintModeForm select(input(), *m_ctx.dialogs, &m_editor);
        select.execDialog = execDialog;
        if (run(select) != QDialog::Accepted || select.choice() == TSelectPrintModeForm::None)
            return;
        // The cast relies on both enums giving the same number to the same mode.
        choice = Choice(select.choice());
    }
    Open(choice);
}

void PrintStudio::Open(Choice choice)
{
    UserDialogs &dialogs = *m_ctx.dialogs;
    switch (choice) {
    case Pictures:
    case Album:
    case Email: {
        const auto mode = choice == Pictures ? TPrintModulForm::Mode::Pictures
                        : choice == Album    ? TPrintModulForm::Mode::Album
                                             : TPrintModulForm::Mode::Email;
        TPrintModulForm form(mode, input(), dialogs, &m_editor);
        form.execDialog = execDialog;
        form.preview.execDialog = execDialog;
        // Pictures and Album are finished once their form closes; just an accepted Email goes on
        // to the sending below.
        if (run(form) != QDialog::Accepted || mode != TPrintModulForm::Mode::Email)
            return;
        // The mail program takes over; the editor steps aside meanwhile.
        const bool wasVisible = m_editor.isVisible();
        if (wasVisible)
            m_editor.showMinimized();
        MailPictures::Send(form.recipient(), form.mail(), dialogs, m_editor.settings().languageNumber);
        if (wasVisible)
            m_editor.showMaximized();
        return;
    }
    case Poster: {
        TStarschnittForm form(m_editor.currentPicture(), input(), dialogs, &m_editor);
        form.execDialog = execDialog;
        // An accepted form without tiles has nothing to lay out, so no preview opens.
        if (run(form) != QDialog::Accepted || form.tileFiles.isEmpty())
            return;
        PrintPreview preview;
        preview.languageNumber = m_editor.settings().languageNumber;
        preview.documentName = m_editor.settings().windowCaption;
        preview.execDialog = execDialog;
        preview.maximised = true;
        preview.show(Poster::Layout(form.tileFiles), &m_editor, dialogs);
        return;
    }
    case Calendar: {
        TKalenderModulForm form(input(), dialogs, &m_editor);
        form.execDialog = execDialog;
        form.preview.execDialog = execDialog;
        run(form);
        return;
    }
    case Select:
        Dispatch();
        return;
    }
}

void PrintStudio::OrderPhotos()
{
    if (m_editor.document().count() == 0)
        return;
    // Asks for working-copy names, since the order form copies files by these names out of the
    // work folder.
    TFotosEntwickelnForm form(input(true), *m_ctx.dialogs, &m_editor);
    form.execDialog = execDialog;
    run(form);
    m_editor.raise();
    m_editor.activateWindow();
}

void PrintStudio::MaybeShowTip()
{
    const QString switchOff = m_editor.document().folders().root + QStringLiteral("NoKalenderTip.ini");
    if (m_busy > 0)
        return;
    const QDate day = today ? today() : QDate::currentDate();
    if (!CalendarLayout::ShowTip(m_editor.settings().languageNumber, !m_editor.settings().picturePath.isEmpty(), day,
                                 QFileInfo::exists(switchOff), m_tipShown))
        return;
    // Set before the tip opens: closing the tip activates the editor again, which queues another
    // call, and the tip opened without run() does not raise m_busy.
    m_tipShown = true;
    if (execDialog) {
        TKalenderTipForm tip(switchOff, &m_editor);
        run(tip);
        return;
    }
    // Modal over the editor, without holding up whoever activated it.
    auto *tip = new TKalenderTipForm(switchOff, &m_editor);
    // No pointer to the tip is kept, so it has to delete itself on closing.
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->open();
}

bool PrintStudio::eventFilter(QObject *watched, QEvent *event)
{
    // Queued, so the tip opens after the activation has been handled and not in the middle of it.
    // The event itself still goes on to the editor.
    if (watched == &m_editor && event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &PrintStudio::MaybeShowTip, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
