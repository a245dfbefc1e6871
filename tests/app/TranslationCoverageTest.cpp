#include "util/IniFile.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <map>
#include <set>

// Every text number the program passes to Translate must be in the shipped
// table, in all five languages.
TEST(TranslationTable, EveryNumberTheCodeUsesIsInEveryLanguage)
{
    const QString source = QStringLiteral(MELVORA_SOURCE_DIR);
    static const QRegularExpression call(QStringLiteral(R"(\bTranslate\(\s*(\d+)\s*[,)])"));
    std::map<int, QString> used;   // number -> first file using it
    QDirIterator it(source + "/melvora", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString text = QString::fromUtf8(testsupport::readFile(file));
        for (auto m = call.globalMatch(text); m.hasNext();)
            used.emplace(m.next().captured(1).toInt(), QDir(source).relativeFilePath(file));
    }
    ASSERT_FALSE(used.empty());

    const IniFile table(source + "/data/Language.ini");
    QStringList problems;
    for (const char *section : {"GERMAN", "ENGLISH", "FRANCE", "ITALIAN", "SPAIN"}) {
        QStringList missing;
        for (const auto &[number, file] : used)
            if (table.ReadString(section, QString::number(number)).isEmpty())
                missing << QString::number(number) + " (" + file + ")";
        if (!missing.isEmpty())
            problems << QString("[%1] misses %2").arg(section, missing.join(", "));
    }
    EXPECT_TRUE(problems.isEmpty()) << "data/Language.ini:\n" << problems.join("\n").toStdString();
}

// The table is code page 1252 with CR LF like every settings file; a copy
// saved as UTF-8 by an editor would show "Ã¼" instead of "ü".
TEST(TranslationTable, ShippedTableIsCodePage1252WithCrLf)
{
    const QByteArray bytes = testsupport::readFile(QStringLiteral(MELVORA_SOURCE_DIR) + "/data/Language.ini");
    ASSERT_FALSE(bytes.isEmpty());
    static const QRegularExpression utf8(QStringLiteral("\\xC3[\\x80-\\xBF]"));
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(utf8)) << "data/Language.ini looks like UTF-8";
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "data/Language.ini needs CR LF line ends";
}

// Two texts under one number in a section: the reader keeps one of them and
// the other window shows a stranger's caption. Happens when two changes add
// numbers at the same time.
TEST(TranslationTable, NoNumberTwiceInOneSection)
{
    const QByteArray bytes = testsupport::readFile(QStringLiteral(MELVORA_SOURCE_DIR) + "/data/Language.ini");
    QString section;
    std::set<QString> seen;
    QStringList twice;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith('[')) {
            section = line;
            seen.clear();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || line.startsWith(';'))
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        if (!seen.insert(key).second)
            twice << section + " " + key;
    }
    EXPECT_TRUE(twice.isEmpty()) << "data/Language.ini: " << twice.join(", ").toStdString();
}
