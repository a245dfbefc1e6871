/*
 * String helpers for letter case, HTML, file names, word splitting and simple checks of addresses
 * and numbers. Case changes touch A to Z alone, so results do not depend on the locale and umlauts
 * keep their case. Building a file name starts with the umlaut repair and ends with the ASCII
 * lowering, while the address check uppercases its input and gets the domain from the word
 * splitter. The functions return new values and share nothing but constant tables, built on first
 * use.
 */
#include "QVT_Text.h"

#include "Cp1252.h"

#include <QHash>

#include <utility>

namespace {

QChar asciiUpper(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z' ? QChar(c.unicode() - 32) : c;
}

QChar asciiLower(QChar c)
{
    return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c;
}

// Text of code page 1252 bytes, as it looks after decoding.
QString bytes(std::initializer_list<unsigned char> list)
{
    QString s;
    for (unsigned char b : list)
        s += Cp1252::fromByte(b);
    return s;
}

const QHash<char16_t, QString> &entityTable()
{
    static const QHash<char16_t, QString> table = [] {
        // Latin-1 names from 0xA1; the characters that stay unconverted
        // (not sign, soft hyphen, acute accent, pilcrow) are left empty.
        static const char *const latin1[] = {
            "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml",
            "copy", "ordf", "laquo", nullptr, nullptr, "reg", "macr", "deg",
            "plusmn", "sup2", "sup3", nullptr, "micro", nullptr, "middot", "cedil",
            "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave",
            "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave",
            "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH",
            "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
            "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave",
            "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave",
            "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth",
            "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash",
            "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
        };
        QHash<char16_t, QString> t;
        // The position gives the character: index 67 is 0xA1 + 67 = 0xE4, "auml". The empty places
        // must therefore stay, or the names after them would shift.
        for (int i = 0; i < int(std::size(latin1)); ++i)
            if (latin1[i])
                t.insert(char16_t(0xA1 + i), QString::fromLatin1(latin1[i]));
        t.insert(u'€', QStringLiteral("euro"));
        t.insert(u'‰', QStringLiteral("permil"));
        t.insert(u'•', QStringLiteral("bull"));
        t.insert(u'™', QStringLiteral("trade"));
        t.insert(u'"', QStringLiteral("quot"));
        t.insert(u'<', QStringLiteral("lt"));
        t.insert(u'>', QStringLiteral("gt"));
        return t;
    }();
    return table;
}

} // namespace

QString AsciiUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = asciiUpper(c);
    return out;
}

QString AsciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = asciiLower(c);
    return out;
}

// Works in a single pass, so the ampersands it inserts are not looked at again. An ampersand in
// the text has no table entry and passes through: "<b>" becomes "&lt;b&gt;", while "&auml;" stays
// as it is.
QString HtmlEntities(const QString &text)
{
    const auto &table = entityTable();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const auto it = table.constFind(c.unicode());
        if (it == table.constEnd())
            out += c;
        else
            out += QLatin1Char('&') + *it + QLatin1Char(';');
    }
    return out;
}

// Undoes UTF-8 that was decoded as code page 1252. There "ü", the bytes C3 BC, shows up as the two
// characters "Ã¼", which the table maps back to one letter.
QString RepairUtf8Umlauts(const QString &text)
{
    // The order matters: each replacement sees the result of the ones before.
    static const std::pair<QString, QString> kPairs[] = {
        {bytes({0xC3, 0x9C}), QStringLiteral("Ü")},
        {bytes({0xC3, 0xBC}), QStringLiteral("ü")},
        {bytes({0xC3, 0x84}), QStringLiteral("Ä")},
        {bytes({0xC3, 0x22}), QStringLiteral("Ä")},
        {bytes({0xC3, 0xA4}), QStringLiteral("ä")},
        {bytes({0xC3, 0xFB}), QStringLiteral("Ö")},
        {bytes({0xC3, 0x96}), QStringLiteral("Ö")},
        {bytes({0xC3, 0xB6}), QStringLiteral("ö")},
        {bytes({0xC3, 0x9F}), QStringLiteral("ß")},
        {bytes({0x80}), QStringLiteral("Euro")},
        {bytes({0xE2, 0x82, 0xAC}), QStringLiteral("Euro")},
    };
    QString out = text;
    // Ignoring case would let "ã" match "Ã" and change text that was never misdecoded.
    for (const auto &[from, to] : kPairs)
        out.replace(from, to, Qt::CaseSensitive);
    return out;
}

// Maps each character by itself after the repair: "Über & Öl?" becomes "ueber_a_oel_". The dot
// turns into an underscore as well, so a file extension has to be added afterwards. Different
// texts can give the same name, as "a b" and "a-b" both do.
QString FileSafeName(const QString &text)
{
    static const QString kUnderscore = QStringLiteral(" '.-!$%=\"§?,´`€éáúóêâûô");
    static const QString kCross = QStringLiteral("*:()\\/><");
    QString out;
    const QString repaired = RepairUtf8Umlauts(text);
    out.reserve(repaired.size() + 8);
    for (QChar c : repaired) {
        if (kUnderscore.contains(c))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('&'))
            out += QLatin1Char('a');
        else if (kCross.contains(c))
            out += QLatin1Char('x');
        else
            switch (c.unicode()) {
            case u'Ä': out += QLatin1String("Ae"); break;
            case u'Ö': out += QLatin1String("Oe"); break;
            case u'Ü': out += QLatin1String("Ue"); break;
            case u'ß': out += QLatin1String("ss"); break;
            case u'ä': out += QLatin1String("ae"); break;
            case u'ö': out += QLatin1String("oe"); break;
            case u'ü': out += QLatin1String("ue"); break;
            default: out += c;
            }
    }
    return AsciiLower(out);
}

// A letter is raised when the character before it is a starter and lowered otherwise: "hello
// WORLD" becomes "Hello World". Texts of fewer than two characters come back unchanged, which also
// keeps the access to the first character valid.
QString TitleCase(const QString &text)
{
    if (text.size() < 2)
        return text;
    static const QString kStarters = QStringLiteral("\r !,-.;?");
    QString out = text;
    out[0] = asciiUpper(out[0]);
    for (qsizetype i = 1; i < out.size(); ++i)
        out[i] = kStarters.contains(out[i - 1]) ? asciiUpper(out[i]) : asciiLower(out[i]);
    return out;
}

namespace {

// Calls f(start, length) for each word until f answers false.
template <typename F>
void forEachWord(const QString &text, const QString &separators, F f)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // A run of separators is skipped as a whole, so "a,,b" has two words and no empty one
        // between them.
        while (i < n && separators.contains(text.at(i)))
            ++i;
        // Separators at the end of the text must not produce a last, empty word.
        if (i >= n)
            return;
        const qsizetype start = i;
        while (i < n && !separators.contains(text.at(i)))
            ++i;
        if (!f(start, i - start))
            return;
    }
}

} // namespace

// Words count from 1. The walk stops as soon as word n is reached; an n below 1 or beyond the last
// word gives an empty string.
QString ExtractWord(int n, const QString &text, const QString &separators)
{
    QString word;
    int index = 0;
    forEachWord(text, separators, [&](qsizetype start, qsizetype len) {
        if (++index < n)
            return true;
        if (index == n)
            word = text.mid(start, len);
        return false;
    });
    return word;
}

int WordCount(const QString &text, const QString &separators)
{
    int count = 0;
    forEachWord(text, separators, [&](qsizetype, qsizetype) { ++count; return true; });
    return count;
}

QStringList DefaultBlockedEmailDomains()
{
    return {QStringLiteral("example.com"), QStringLiteral("example.org")};
}

// The tests run from cheap text patterns to the domain, and the first one that fails decides.
// Uppercasing lets blocked domains match in any ASCII case, but it leaves umlauts alone, so the
// forbidden list needs both of their forms.
bool IsValidEmail(const QString &address, const QStringList &blockedDomains)
{
    const QString a = AsciiUpper(address);
    static const QStringList kForbidden = {
        "[", "]", "{", "}", "'", "ß", "~", "@.", "@-", ".@", "\"", ",", "..", "+", "*", "/",
        "\\", "ü", "ö", "ä", "Ü", "Ö", "Ä", "é", "á", "ú", "ó", "í", "´", ":", ";", "=",
        "?", "%", "§", "!", "(", ")", "^", "°", " ",
    };
    for (const QString &f : kForbidden)
        if (a.contains(f))
            return false;
    if (a.count(QLatin1Char('@')) > 1)
        return false;
    // The test for empty text has to come first, as front() here and back() below need at least
    // one character.
    if (a.isEmpty() || a.front() == QLatin1Char('.') || a.front() == QLatin1Char('@'))
        return false;
    if (QStringLiteral(".@_-").contains(a.back()))
        return false;
    // An address without "@" has no second word, so its domain is empty and fails the dot test
    // below.
    const QString domain = ExtractWord(2, a, QStringLiteral("@"));
    if (domain.contains(QLatin1Char('_')) || !domain.contains(QLatin1Char('.')))
        return false;
    for (const QString &blocked : blockedDomains) {
        const QString b = AsciiUpper(blocked.trimmed());
        if (!b.isEmpty() && a.contains(b))
            return false;
    }
    return true;
}

// Zero or a negative count gives an empty string.
QString Blanks(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

// Checks the characters, not the order: "1.234,5" passes, and so does "1,,2". Signs and blanks
// fail, even around the digits, since trimming serves only the test for empty text.
bool IsNumberText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return true;
}
