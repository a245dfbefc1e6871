/*
 * Checks the conversion between Windows-1252 bytes and Unicode, and the reading of text files
 * built on it. Single bytes, whole strings and characters without a place in the code page are
 * tested, then line splitting and the choice of encoding.
 */
#include "util/Cp1252.h"
#include "util/TextFile.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
}

// 0x81 has no character in the code page and maps to the code point of the same number, so that it
// too survives the round trip.
TEST(Cp1252, HighBlockMapsToWindowsCharacters)
{
    struct Case { unsigned char byte; char16_t unicode; };
    const Case cases[] = {
        {0x80, u'€'}, {0x85, u'…'}, {0x8A, u'Š'}, {0x8C, u'Œ'}, {0x93, u'“'}, {0x96, u'–'},
        {0x99, u'™'}, {0x9F, u'Ÿ'}, {0x81, 0x0081}, {0xA0, 0x00A0}, {0xC4, u'Ä'}, {0xDF, u'ß'}, {0xFF, u'ÿ'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Cp1252::fromByte(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(Cp1252::toByte(QChar(c.unicode)), c.byte) << int(c.byte);
    }
}

TEST(Cp1252, UnrepresentableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Cp1252::encode(QStringLiteral("a\u4E2Db\u0107")), QByteArray("a?b?"));
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral("Kraków\u0107")));
    EXPECT_TRUE(Cp1252::canEncode(QStringLiteral("Größe € 5")));
}

TEST(TextFile, SplitsEveryKindOfLineEnd)
{
    EXPECT_EQ(TextFile::splitLines(QStringLiteral("a\r\nb\nc\rd")), (QStringList{"a", "b", "c", "d"}));
    // A line end at the very end opens no further line: two of them after "a" give one empty line,
    // not two.
    EXPECT_EQ(TextFile::splitLines(QStringLiteral("a\r\n\r\n")), (QStringList{"a", ""}));
    EXPECT_EQ(TextFile::splitLines(QString()), QStringList());
    // The UTF-8 mark at the start decides. Without it the same two bytes are read as two
    // Windows-1252 characters.
    EXPECT_EQ(TextFile::decode(QByteArray("\xEF\xBB\xBF\xC3\xA4")), QStringLiteral("ä"));
    EXPECT_EQ(TextFile::decode(QByteArray("\xC3\xA4")), QStringLiteral("Ã¤"));
}
