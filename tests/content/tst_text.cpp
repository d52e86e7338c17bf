// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows-1252 code page, byte by byte and for whole texts.
#include "content/Text.h"

#include <QSet>
#include <QTest>

// Checks content::fromWindows1252 in its two forms, one taking a single byte and one a whole text,
// and holds them to the same answers. The table rows give chosen texts with their expected
// reading, and everyByte() then goes through all 256 codes without a table.
class TestText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windows1252_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("read");
        auto row = [](const char* tag, const QByteArray& text, const QString& read) {
            QTest::newRow(tag) << text << read;
        };
        row("empty", QByteArray(), QString());
        row("ASCII", QByteArray("Vellacor"), QStringLiteral("Vellacor"));
        // The length is given because a plain C string would end at the zero, leaving just "a".
        row("code 0 kept", QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3));
        row("0x7F", QByteArray("\x7F"), QString(QChar(0x7F)));
        row("0x80 euro sign", QByteArray("\x80"), QString(QChar(0x20AC)));
        // An undefined code reads as the character of the same number, so no byte is lost or
        // replaced.
        row("0x81 undefined", QByteArray("\x81"), QString(QChar(0x81)));
        row("0x8A S caron", QByteArray("\x8A"), QString(QChar(0x0160)));
        row("0x8D undefined", QByteArray("\x8D"), QString(QChar(0x8D)));
        row("0x8F undefined", QByteArray("\x8F"), QString(QChar(0x8F)));
        row("0x90 undefined", QByteArray("\x90"), QString(QChar(0x90)));
        row("0x96 en dash", QByteArray("\x96"), QString(QChar(0x2013)));
        row("0x9D undefined", QByteArray("\x9D"), QString(QChar(0x9D)));
        row("0x9F Y diaeresis", QByteArray("\x9F"), QString(QChar(0x0178)));
        row("0xA0 no-break space", QByteArray("\xA0"), QString(QChar(0xA0)));
        row("0xE9 e acute", QByteArray("\xE9"), QString::fromUtf8("é"));
        row("0xFF y diaeresis", QByteArray("\xFF"), QString::fromUtf8("ÿ"));
        // Octal escapes for 0xE9, 0xE0 and 0xE7.
        row("Latin-1 letters", QByteArray("\351\340\347"), QString::fromUtf8("éàç"));
        row("quotes", QByteArray("\x93\x91\x92\x94"), QString::fromUtf8("“‘’”"));
        row("all five undefined codes", QByteArray("\x81\x8D\x8F\x90\x9D"),
            QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D"));
        row("words", QByteArray("Ecrire \xE0 l'auteur \x96 \x80 5"),
            QString::fromUtf8("Ecrire à l'auteur – € 5"));
    }
    void windows1252() {
        QFETCH(QByteArray, text);
        QFETCH(QString, read);
        QCOMPARE(content::fromWindows1252(text), read);
        // One byte gives one UTF-16 unit. A failed comparison leaves the function, so the loop
        // below can use one index for both texts.
        QCOMPARE(read.size(), text.size());
        // Where char is signed, 0xE9 is held as -23; the cast to uchar makes it 233 again.
        for (qsizetype i = 0; i < text.size(); ++i)
            QCOMPARE(content::fromWindows1252(static_cast<uchar>(text[i])), read[i]);
    }

    // Every byte has its own character, outside 0x80-0x9F the Latin-1 one, and a text of all
    // 256 bytes reads as the bytes one by one.
    void everyByte() {
        QByteArray all(256, '\0');
        QSet<char16_t> seen;
        for (int b = 0; b < 256; ++b) {
            all[b] = static_cast<char>(b);
            const QChar c = content::fromWindows1252(static_cast<uchar>(b));
            // Inside 0x80-0x9F the exact character is not checked here, just that it is not an
            // ASCII one; the failure message gives the byte in hexadecimal.
            if (b < 0x80 || b > 0x9F)
                QCOMPARE(c.unicode(), char16_t(b));
            else
                QVERIFY2(c.unicode() >= 0x80, qPrintable(QString::number(b, 16)));
            seen.insert(c.unicode());
        }
        // Two bytes read as the same character would leave fewer than 256 entries in the set.
        QCOMPARE(seen.size(), 256);
        const QString text = content::fromWindows1252(all);
        QCOMPARE(text.size(), 256);
        for (int b = 0; b < 256; ++b)
            QCOMPARE(text[b], content::fromWindows1252(static_cast<uchar>(b)));
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
