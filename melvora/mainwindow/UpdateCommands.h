#pragma once

#include <QObject>

#include <functional>

class AppContext;
class TMainForm;
class TOnlineUpdate;

// The "Update" menu of the main window: "nach Update suchen" checks at once
// (after the question whether to stop a running production),
// "automatische Updatesuche" keeps the switch for a check at every start.
class UpdateCommands : public QObject
{
    Q_OBJECT

public:
    UpdateCommands(TMainForm &form, AppContext &ctx);
    ~UpdateCommands() override;

    TOnlineUpdate &onlineUpdate() { return *m_update; }
    void checkNow();
    void toggleAutoCheck();
    // The check after start, when the switch is on.
    void checkAtStart();

private:
    void whileBusy(const std::function<void()> &check);

    TMainForm &m_form;
    AppContext &m_ctx;
    TOnlineUpdate *m_update = nullptr;   // a child of this object
    bool m_busy = false;
};
