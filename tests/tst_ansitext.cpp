// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnsiText.h"
#include "shift.h"

#include <QTest>

namespace {

// Character b of the result is what ToText makes of byte b. The second member is left empty, as
// there is nothing but bytes to turn into text.
QString AllCodePageCharacters() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return AnsiText{bytes, {}}.ToText();
}

// Does a whole conversion in the three steps the tests are about: text to bytes, a shift of the
// bytes in place, and back to text. Whatever FromText keeps outside the bytes is out of the
// shift's reach.
QString Shifted(const QString& text, int step) {
    AnsiText ansi = AnsiText::FromText(text);
    vridomat::ShiftBytes(ansi.bytes.data(), ansi.bytes.data(), ansi.bytes.size(), step);
    return ansi.ToText();
}

} // namespace

class TestAnsiText : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void charactersBecomeTheirBytes_data();
    void charactersBecomeTheirBytes();
    void shiftKeepsWhatTheCodePageCannotHold_data();
    void shiftKeepsWhatTheCodePageCannotHold();
};

// The text comes from ToText itself, so this proves that the two directions undo each other. Which
// character belongs to which byte is pinned by charactersBecomeTheirBytes.
void TestAnsiText::everyByteRoundTrips() {
    const QString text = AllCodePageCharacters();
    QCOMPARE(text.size(), 256);
    const AnsiText ansi = AnsiText::FromText(text);
    QCOMPARE(ansi.bytes.size(), std::size_t{256});
    for (int b = 0; b < 256; ++b) {
        QCOMPARE(static_cast<unsigned char>(ansi.bytes[b]), b);
    }
    QCOMPARE(ansi.ToText(), text);
}

void TestAnsiText::charactersBecomeTheirBytes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("swedish letters") << QString("åäöÅÄÖ") << QByteArray("\xE5\xE4\xF6\xC5\xC4\xD6");
    QTest::newRow("euro sign") << QString("€") << QByteArray("\x80");
    // The expected literal is split because a hex escape takes in every hex digit that follows:
    // "\x93a" in one piece would be read as a single number. The same goes for the b after \x92,
    // \x91 and \xA0.
    QTest::newRow("typographic quotes and dash") << QString("“a” – ‘b’")
                                                 << QByteArray("\x93"
                                                               "a\x94 \x96 \x91"
                                                               "b\x92");
    QTest::newRow("no-break space") << QString("a\u00A0b")
                                    << QByteArray("a\xA0"
                                                  "b");
    QTest::newRow("undefined byte 0x81") << QString("\u0081") << QByteArray("\x81");
    QTest::newRow("line break pair") << QString("a\r\nb") << QByteArray("a\r\nb");
    // Here 1 is the count and the 0 byte is the fill, so the array holds one byte.
    QTest::newRow("zero byte") << QString(QChar(0)) << QByteArray(1, '\0');
}

void TestAnsiText::charactersBecomeTheirBytes() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const AnsiText ansi = AnsiText::FromText(text);
    QCOMPARE(QByteArray::fromStdString(ansi.bytes), bytes);
    QCOMPARE(ansi.ToText(), text);
}

void TestAnsiText::shiftKeepsWhatTheCodePageCannotHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");

    QTest::newRow("cyrillic between latin") << QString("aЖb") << 1 << QString("bЖc");
    QTest::newRow("emoji surrogate pair") << QString("a😀b") << 2 << QString("c😀d");
    QTest::newRow("only foreign letters") << QString("日本") << 5 << QString("日本");
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + "A" << 1 << QString(QChar(0xD800)) + "B";
    // The two halves would form a valid pair if they stood next to each other, so the letter
    // between them must come back in its own place.
    QTest::newRow("lone surrogates apart are no pair")
        << QString(QChar(0xD800)) + "a" + QChar(0xDC00) << 1
        << QString(QChar(0xD800)) + "b" + QChar(0xDC00);
    // U+001A is itself below 33 and stays, while the "a" moves to "d". The characters kept aside
    // must not be mixed up with the real U+001A around them.
    QTest::newRow("own placeholder control among kept")
        << QString("\x1AЖ\x1A😀a\x1A") << 3 << QString("\x1AЖ\x1A😀d\x1A");
    QTest::newRow("no-break space moves") << QString("\u00A0") << 1 << QString("¡");
    QTest::newRow("lines stay") << QString("Ab\r\nCd") << -1 << QString("@a\r\nBc");
    // The bytes 0x78, 0xF6 and 0x79 become 0x82, 0x00 and 0x83, and the code page shows the outer
    // two as a low quotation mark and a florin sign.
    QTest::newRow("o-umlaut to zero byte")
        << QString("xöy") << 10 << QString("‚") + QChar(0) + QString("ƒ");
}

void TestAnsiText::shiftKeepsWhatTheCodePageCannotHold() {
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QCOMPARE(Shifted(text, step), expected);
    // The ö has become byte 0, which no shift moves, so the opposite step cannot bring it back.
    if (text.contains(u'\u00A0') || text.contains(u'ö')) {
        return; // these shifts are not taken back by the opposite step
    }
    QCOMPARE(Shifted(expected, -step), text);
}

QTEST_GUILESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
