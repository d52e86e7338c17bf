// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/Credits.h"
#include "about/Descrambler.h"
#include "about/MailLink.h"
#include "content/Text.h"

#include <QProcess>
#include <QtTest>

using about::DecoderTexte;

namespace {

// Checks that DecoderTexte subtracts a repeating key from a text, byte by byte and modulo 256, and
// that the stored texts restore to credits and a mail link the program accepts. Fixed rows pin the
// edge cases, and a double loop tries every pair of text and key byte. Further rows settle which
// links mailtoLink takes, and the last test restores what the external scramble tool wrote. The
// tests share no state and can run in any order.
QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The explicit size keeps zero bytes inside a literal; built from the pointer alone, a QByteArray
// would end at the first of them.
QByteArray raw(const char* text, qsizetype size) {
    return QByteArray(text, size);
}

// Every byte value once, in order.
QByteArray allBytes() {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    return all;
}

} // namespace

class TestDescrambler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void restores_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::addColumn<QByteArray>("plain");
        const QByteArray key = bytes(about::CleCodage); // r o s s i g n o l

        QTest::newRow("empty text, empty key") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("empty text, key") << key << QByteArray() << QByteArray();
        QTest::newRow("empty key leaves the text")
            << QByteArray() << raw("\0\377 Ab\200", 6) << raw("\0\377 Ab\200", 6);
        // Octal 337 is 223, less 'r' (114) gives 109, 'm'; octal 336 is 222, less 'o' (111) gives
        // 111, 'o'.
        QTest::newRow("text shorter than the key: its first letters")
            << key << raw("\337\336", 2) << QByteArray("mo");
        QTest::newRow("key much longer than the text")
            << QByteArray("abcdefghijklmnop") << QByteArray("bdf") << raw("\1\2\3", 3);
        // Equal text bytes make the key's position visible: the result is 0 wherever 'r' meets
        // 'r', at bytes 1, 10 and 19, and 255 (octal 377) where it meets 's', one above it.
        QTest::newRow("1st, 10th and 19th bytes with the first letter")
            << key << QByteArray(19, 'r')
            << raw("\0\3\377\377\11\13\4\3\6\0\3\377\377\11\13\4\3\6\0", 19);
        QTest::newRow("short key starts over")
            << QByteArray("ba") << QByteArray("ccccc") << raw("\1\2\1\2\1", 5);
        // 'b' is 98, so 0 becomes 0 - 98 + 256 = 158, octal 236, and 'a' (97) becomes 255, octal
        // 377.
        QTest::newRow("byte below the key byte wraps modulo 256")
            << QByteArray("b") << raw("\0\1\141", 3) << raw("\236\237\377", 3);
        QTest::newRow("byte equal to the key byte gives code 0, kept")
            << QByteArray("ros") << QByteArray("rosros") << QByteArray(6, '\0');
        // The zero is converted like any other byte, 0 - 97 + 256 = 159 (octal 237), and the byte
        // after it is still reached.
        QTest::newRow("zeros inside the text count")
            << QByteArray("a") << raw("\141\0\142", 3) << raw("\0\237\1", 3);
        // 0 under 255 gives 1 and 0 under 128 gives 128; the fourth byte is back at the first key
        // byte, 255 - 255 = 0.
        QTest::newRow("key bytes read unsigned")
            << raw("\377\200\0", 3) << raw("\0\0\0\377", 4) << raw("\1\200\0\0", 4);
        QTest::newRow("high bytes")
            << QByteArray("z") << raw("\377\372\200", 3) << raw("\205\200\6", 3);
    }
    void restores() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, scrambled);
        QFETCH(QByteArray, plain);
        const QByteArray result = DecoderTexte(key, scrambled);
        QCOMPARE(result.size(), scrambled.size());
        QCOMPARE(result, plain);
    }

    // Each byte value as text byte under each byte value as key byte.
    void everyByteValue() {
        const QByteArray all = allBytes();
        for (int k = 0; k < 256; ++k) {
            const QByteArray plain = DecoderTexte(QByteArray(1, static_cast<char>(k)), all);
            QCOMPARE(plain.size(), 256);
            // The remainder of a negative number is negative in C++, so 256 is added first: b = 0
            // under k = 1 expects 255, not -1. The cast is needed because plain char may be
            // signed.
            for (int b = 0; b < 256; ++b)
                QCOMPARE(static_cast<unsigned char>(plain[b]), (b - k + 256) % 256);
        }
    }

    // No state carries over: every call starts at the key's first letter.
    void keyRestartsAtEachCall() {
        const QByteArray key("abc");
        const QByteArray first = DecoderTexte(key, QByteArray("bb"));
        QCOMPARE(first, raw("\1\0", 2));
        // Had the position carried over, this call would start at 'c' and give 255 for its first
        // byte instead of 1.
        QCOMPARE(DecoderTexte(key, QByteArray("bb")), first);
        QCOMPARE(DecoderTexte(key, QByteArray("d")), QByteArray("\3"));
        const QByteArray text = raw("\0\377\1", 3);
        QCOMPARE(DecoderTexte(key, text), DecoderTexte(key, text));
    }

    // Apart from the first line, the credits are checked only for being blank or not, so their
    // wording can change freely, but not their number or the places of the blank lines.
    void storedCredits() {
        const QByteArray key = bytes(about::CleCodage);
        // The scramble tool test below passes the key's length as a literal 9, so a key of another
        // length has to fail here.
        QCOMPARE(key.size(), 9);
        for (char c : key)
            QVERIFY(c >= 'a' && c <= 'z');

        QStringList lines;
        for (std::string_view text : about::TextesCredits)
            lines << content::fromWindows1252(DecoderTexte(key, bytes(text)));
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[0], QStringLiteral("Vellacor"));
        for (int i : {1, 6})
            QVERIFY2(lines[i].isEmpty(), qPrintable(lines[i]));
        // Trimming makes a line of spaces count as blank. The failure message gives the index, as
        // the text itself would show nothing.
        for (int i : {0, 2, 3, 4, 5, 7})
            QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(QString::number(i)));

        const QString link =
            content::fromWindows1252(DecoderTexte(key, bytes(about::AdresseAuteurCodee)));
        const auto url = about::mailtoLink(link);
        // A failed check leaves the test here, so url is dereferenced below only when it holds a
        // value.
        QVERIFY2(url.has_value(), qPrintable(link));
        QVERIFY(url->path().endsWith(QStringLiteral("@example.org")));
    }

    // Accepted rows have the mailto scheme in either case and something on both sides of the at
    // sign; a query may follow, but a space is refused.
    void mailtoLink_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        auto row = [](const char* tag, const char* text, bool accepted) {
            QTest::newRow(tag) << QString::fromUtf8(text) << accepted;
        };
        row("address", "mailto:j.marchetti@example.org", true);
        row("upper-case scheme", "MAILTO:j.marchetti@example.org", true);
        row("with a subject", "mailto:j@example.org?subject=Vellacor", true);
        row("web link", "http://example.org/", false);
        row("local file", "file:///etc/passwd", false);
        row("program", "/usr/bin/xterm", false);
        row("bare address", "j@example.org", false);
        row("scheme only", "mailto:", false);
        row("no mailbox", "mailto:@example.org", false);
        row("no domain", "mailto:j@", false);
        row("no at sign", "mailto:someone", false);
        row("space", "mailto:j m@example.org", false);
        row("empty", "", false);
    }
    void mailtoLink() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // The about:: is needed, since inside this class the bare name finds the test slot.
        const auto url = about::mailtoLink(text);
        QCOMPARE(url.has_value(), accepted);
        // This holds for the upper-case row too, because QUrl keeps schemes in lower case.
        if (accepted) QCOMPARE(url->scheme(), QStringLiteral("mailto"));
    }

    // The tool that makes the stored texts and the program's restoring agree.
    void scrambleToolRoundTrip_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("plain");
        // The tool is expected to turn UTF-8 input into Windows-1252 before scrambling: the two
        // bytes 303 240 become the single byte 340. That is why the output size is compared with
        // plain and not with input.
        QTest::newRow("UTF-8 text")
            << QByteArray("Ecrire \303\240 l'auteur") << QByteArray("Ecrire \340 l'auteur");
        QTest::newRow("Windows-1252 text")
            << QByteArray("Ecrire \340 l'auteur") << QByteArray("Ecrire \340 l'auteur");
        // These bytes are not valid UTF-8 as a whole, so they must come through unconverted.
        QTest::newRow("every byte") << allBytes() << allBytes();
    }
    void scrambleToolRoundTrip() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, plain);
        if (QByteArray(VELLACOR_PYTHON).isEmpty()) QSKIP("no python3");
        QProcess tool;
        tool.start(QString::fromUtf8(VELLACOR_PYTHON),
                   {QString::fromUtf8(VELLACOR_SCRAMBLE_TOOL), QStringLiteral("--raw"),
                    QString::fromUtf8(about::CleCodage.data(), 9)});
        QVERIFY(tool.waitForStarted(10000));
        tool.write(input);
        // Ends the tool's standard input; a reader waiting for the end of its input would
        // otherwise run into the timeout below.
        tool.closeWriteChannel();
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        const QByteArray scrambled = tool.readAllStandardOutput();
        QCOMPARE(scrambled.size(), plain.size());
        if (!plain.isEmpty()) QVERIFY(scrambled != plain);
        QCOMPARE(DecoderTexte(bytes(about::CleCodage), scrambled), plain);
    }
};

// No application object is created; the waitFor calls of QProcess do their work without an event
// loop.
QTEST_APPLESS_MAIN(TestDescrambler)
#include "tst_descrambler.moc"
