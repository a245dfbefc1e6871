/*
 * Supplies a progress window that ignores updates and never reports a cancel, so callers get an
 * object rather than null.
 */
#include "UserDialogs.h"

namespace {

class SilentProgress : public ProgressWindow
{
public:
    void setLines(const QStringList &) override {}
    void setProgress(qint64, qint64) override {}
    bool takeCancelRequest() override { return false; }
};

} // namespace

std::unique_ptr<ProgressWindow> UserDialogs::doOpenProgress(const QString &, const QString &)
{
    return std::make_unique<SilentProgress>();
}
