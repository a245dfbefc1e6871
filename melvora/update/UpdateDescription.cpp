/*
 * Turns the text of an update description into an UpdateDescription and back. Parsing stops at the
 * first rule broken and names it in *error. The signature is not looked at here, so it has to be
 * verified on the same bytes beforehand.
 */
#include "UpdateDescription.h"

#include "UpdateVersion.h"
#include "util/IniFile.h"

#include <QSet>

bool IsSafeUpdateFileName(const QString &name)
{
    // The test for a leading '.' covers "." and ".." as well as hidden names.
    if (name.isEmpty() || name.size() > UpdateLimits::kNameLength || name.startsWith(u'.'))
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format)
            return false;
    return true;
}

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

// *out is written only after every check has passed, so on failure the caller's description stays
// as it was.
bool ParseUpdateDescription(const QByteArray &text, UpdateDescription *out, QString *error)
{
    if (text.trimmed().isEmpty())
        return fail(error, QStringLiteral("the description is empty"));
    if (text.size() > UpdateLimits::kDescriptionBytes)
        return fail(error, QStringLiteral("the description is too large"));
    if (text.contains('\0'))
        return fail(error, QStringLiteral("the description is not a text file"));
    const QString decoded = QString::fromUtf8(text);
    // fromUtf8 puts U+FFFD in place of invalid bytes, so finding one shows broken text; a file
    // that really contains U+FFFD is refused too.
    if (decoded.contains(QChar::ReplacementCharacter))
        return fail(error, QStringLiteral("the description is not UTF-8 text"));

    IniFile ini;
    ini.setText(decoded);
    const QString U = QStringLiteral("Update");
    if (!ini.SectionExists(U))
        return fail(error, QStringLiteral("the description has no [Update] section"));
    UpdateDescription d;
    d.version = ini.ReadString(U, QStringLiteral("Version"));
    if (!IsDottedVersion(d.version))
        return fail(error, QStringLiteral("the version \"%1\" is not a dotted number").arg(d.version.left(40)));
    bool numberOk = false;
    // toInt also reports failure for an empty text, so a missing Files entry ends here.
    const int count = ini.ReadString(U, QStringLiteral("Files")).toInt(&numberOk);
    if (!numberOk || count < 1 || count > UpdateLimits::kFiles)
        return fail(error, QStringLiteral("the number of files is missing or out of range"));

    QSet<QString> seen;
    // Sections run from [File1] to [File<count>] without gaps; with Files=2 a [File3] is ignored.
    for (int i = 1; i <= count; ++i) {
        const QString S = QStringLiteral("File%1").arg(i);
        if (!ini.SectionExists(S))
            return fail(error, QStringLiteral("section [%1] is missing").arg(S));
        UpdateFile f;
        f.name = ini.ReadString(S, QStringLiteral("Name"));
        if (!IsSafeUpdateFileName(f.name))
            return fail(error, QStringLiteral("[%1] names no plain file name").arg(S));
        // Compared in lower case, because "Setup.run" and "setup.run" would be one file on a file
        // system that ignores case.
        if (seen.contains(f.name.toLower()))
            return fail(error, QStringLiteral("the file %1 is listed twice").arg(f.name));
        seen.insert(f.name.toLower());
        const QString size = ini.ReadString(S, QStringLiteral("Size"));
        f.size = size.toLongLong(&numberOk);
        // toLongLong accepts a leading '+', which is refused separately; a size of 0 is allowed.
        if (!numberOk || f.size < 0 || f.size > UpdateLimits::kFileBytes || size.startsWith(u'+'))
            return fail(error, QStringLiteral("[%1] has no valid size").arg(S));
        const QString hex = ini.ReadString(S, QStringLiteral("SHA256"));
        f.sha256 = QByteArray::fromHex(hex.toLatin1());
        // fromHex skips characters that are not hex digits: 63 digits and a 'z' still make 32
        // bytes. Only turning the bytes back into hex and comparing shows that the text was clean.
        if (hex.size() != 64 || f.sha256.size() != 32 || f.sha256.toHex() != hex.toLower().toLatin1())
            return fail(error, QStringLiteral("[%1] has no valid SHA-256").arg(S));
        d.files.push_back(f);
    }
    *out = d;
    return true;
}

// Files are numbered from 1 in vector order, so the setup has to be the first element. Nothing is
// checked here; d should hold values that ParseUpdateDescription accepts. The signature covers
// these exact bytes, so the text must not be changed after signing, not even its CRLF line ends.
QByteArray WriteUpdateDescription(const UpdateDescription &d)
{
    QByteArray text = "[Update]\r\nVersion=" + d.version.toUtf8() + "\r\nFiles=" + QByteArray::number(qsizetype(d.files.size()))
                      + "\r\n";
    int i = 0;
    for (const UpdateFile &f : d.files) {
        text += "[File" + QByteArray::number(++i) + "]\r\nName=" + f.name.toUtf8() + "\r\nSize="
                + QByteArray::number(f.size) + "\r\nSHA256=" + f.sha256.toHex() + "\r\n";
    }
    return text;
}
