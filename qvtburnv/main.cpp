#include "TBurnForm.h"
#include "app/ProcessSetup.h"
#include "core/BurnCommand.h"
#include "core/BurnUnit.h"
#include "util/QtUserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char *argv[])
{
    SetupProcess(ProcessKind::Gui);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QUVATEK"));
    QCoreApplication::setApplicationName(QStringLiteral("QVTBurnV"));
    // Without a source there is nothing to burn: no window at all.
    const auto command = BurnCommand::parse(app.arguments().mid(1));
    if (!command)
        return 0;
    QtUserDialogs dialogs;
    BurnUnit unit(*command, dialogs);
    // The command lines handed to the outside programs are kept, so that a
    // bug report can show them.
    const QString logFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    QDir().mkpath(logFolder);
    unit.setLogFile(logFolder + QStringLiteral("/QVTBurnV.log"));
    TBurnForm form(unit);
    dialogs.setParent(&form);
    form.show();
    QTimer::singleShot(0, &form, &TBurnForm::start);
    return app.exec();
}
