/*
 * Connects the two update entries of the menu with a TOnlineUpdate. The manual check and the one
 * after start both run through whileBusy and share m_busy, so they cannot overlap. ctx.dialogs
 * must be set before construction, because it is dereferenced here.
 */
#include "UpdateCommands.h"

#include "fMain.h"
#include "app/AppContext.h"
#include "update/OnlineUpdate.h"

#include <QAction>
#include <QFileInfo>
#include <QTimer>

namespace {
constexpr int kStartCheckDelayMs = 2000;
}

UpdateCommands::UpdateCommands(TMainForm &form, AppContext &ctx)
    : QObject(&form), m_form(form), m_ctx(ctx)
{
    m_update = new TOnlineUpdate(*ctx.dialogs, this);
    m_update->setProgramFolder(QFileInfo(ctx.programFile).absolutePath());
    m_update->setSafety(ctx.settings.updateCAFile, ctx.settings.updatePublicKey,
                        ctx.folders.workFolder + QStringLiteral("update"));
    // Names Update.ini before ReadAutoCheck asks for the stored switch; the edition decides which
    // .inf name is used.
    m_update->Configure(ctx.branding.versionText, ctx.folders.settingsFolder + QStringLiteral("Update.ini"),
                        Language::index(ctx.languageWord),
                        ctx.melvoraEdition ? QStringLiteral("mlv_update.inf") : QStringLiteral("lmt_update.inf"),
                        ctx.settings.updateLocation);
    // setChecked does not emit triggered, so showing the stored value never writes it back through
    // toggleAutoCheck.
    form.automatischeUpdatesuche1->setChecked(m_update->ReadAutoCheck(true));
    form.nachUpdatesuchen1->setEnabled(true);
    form.automatischeUpdatesuche1->setEnabled(true);
    connect(form.nachUpdatesuchen1, &QAction::triggered, this, &UpdateCommands::checkNow);
    connect(form.automatischeUpdatesuche1, &QAction::triggered, this, &UpdateCommands::toggleAutoCheck);
    // With the switch on, one check runs once the window is up.
    if (form.automatischeUpdatesuche1->isChecked())
        QTimer::singleShot(kStartCheckDelayMs, this, &UpdateCommands::checkAtStart);
}

UpdateCommands::~UpdateCommands() = default;

void UpdateCommands::checkNow()
{
    // m_busy is tested first, so the production question does not come up while a check is
    // running.
    if (!m_busy && m_ctx.mayDisturbProduction())
        whileBusy([this] { m_update->CheckNow(); });
}

void UpdateCommands::whileBusy(const std::function<void()> &check)
{
    // One check at a time: the menu entry waits until this one is over.
    m_busy = true;
    m_form.nachUpdatesuchen1->setEnabled(false);
    check();
    m_form.nachUpdatesuchen1->setEnabled(true);
    m_busy = false;
}

void UpdateCommands::toggleAutoCheck()
{
    // The action has toggled its check mark already.
    m_update->WriteAutoCheck(m_form.automatischeUpdatesuche1->isChecked());
}

void UpdateCommands::checkAtStart()
{
    // If a manual check is still open when the timer fires, the start check is dropped, not
    // postponed.
    if (!m_busy)
        whileBusy([this] { m_update->CheckAtStart(); });
}
