#include "SaneTestBackend.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace SaneTestBackend {

namespace {
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

void writeConfig(const QByteArray &dllConf, const QString &testConfLines)
{
    QTemporaryDir &dir = folder();
    // No trailing colon: SANE looks in this folder only, not in /etc/sane.d.
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
    testsupport::writeFile(dir.filePath("dll.conf"), dllConf);
    testsupport::writeFile(dir.filePath("test.conf"), testConfLines.toUtf8() + "\n");
}

} // namespace

void configure(const QString &testConfLines)
{
    writeConfig("test\n", testConfLines);
}

void configureNoScanner()
{
    writeConfig("# no backend\n", {});
}

} // namespace SaneTestBackend
