#pragma once

#include <QString>
#include <QStringList>

// Text helpers. Texts are the program's 8-bit texts in code page 1252, held
// as the QString that decoding them gives; upper- and lower-casing change
// only the letters A-Z and a-z.

// Named HTML 4 character references for the umlauts, the euro sign, most of
// the Latin-1 range, "‰", "•", "™", the double quote, "<" and ">". "&" and
// everything else stay as they are.
QString HtmlEntities(const QString &text);

// Mends UTF-8 umlauts, "ß" and euro signs that were read as code page 1252
// text ("Ã¼" -> "ü"); the euro sign itself becomes "Euro".
QString RepairUtf8Umlauts(const QString &text);

// A name for thumbnails, gallery pages and videos: blanks, dots and signs
// become "_" or "x", umlauts are spelt out, A-Z lower-cased. The extension
// dot is replaced too, so callers add their extension afterwards.
QString FileSafeName(const QString &text);

// Upper-cases the first letter and each letter after a blank, CR, "!", ",",
// "-", ".", ";" or "?", lower-cases all others (A-Z/a-z only). Texts of 0
// or 1 characters are returned unchanged.
QString TitleCase(const QString &text);

// Word n (counted from 1) of text: the n-th maximal run of characters that
// are none of the separators. Runs of separators count as one; an absent
// word is empty.
QString ExtractWord(int n, const QString &text, const QString &separators);
// How many such words the text holds.
int WordCount(const QString &text, const QString &separators);

// The two domains whose addresses the e-mail check refuses unless the
// caller passes its own list: the reserved example domains, which never
// receive mail.
QStringList DefaultBlockedEmailDomains();

// Recipient check of the e-mail function: refuses forbidden characters and
// pairs, a second "@", a bad first or last character, a domain part with
// "_" or without ".", and addresses on a blocked domain (compared without
// regard to case; empty entries are ignored).
bool IsValidEmail(const QString &address,
                  const QStringList &blockedDomains = DefaultBlockedEmailDomains());

// n blanks (none for n <= 0).
QString Blanks(int n);

// True when every character is a digit, "," or "." and the trimmed text is
// not empty.
bool IsNumberText(const QString &text);

// A-Z/a-z only case changes.
QString AsciiUpper(const QString &text);
QString AsciiLower(const QString &text);
