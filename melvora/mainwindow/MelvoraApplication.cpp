/*
 * Wraps the delivery of events so that an exception thrown by a handler ends at notify, and
 * installs a style that removes the tooltip delay.
 */
#include "MelvoraApplication.h"

#include "app/ExceptionLog.h"

#include <QProxyStyle>

#include <exception>

namespace {

// Hints appear at once instead of after the usual pause.
class ImmediateHintStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

MelvoraApplication::MelvoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // QApplication takes ownership of the style.
    setStyle(new ImmediateHintStyle);
}

bool MelvoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Without a log the exception is dropped unrecorded; either way the event counts as not
        // handled.
        if (m_log)
            LogUncaughtException(*m_log, std::current_exception());
    }
    return false;
}
