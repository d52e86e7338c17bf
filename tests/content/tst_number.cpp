// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number conversion of settings values. Expected values worked out by hand
// from the conversion rules: spaces, one sign, hexadecimal prefixes only
// without a sign, digits until another character or until the value would
// overflow, the sign kept only when the whole text was digits.
#include "content/Number.h"

#include <QTest>

class TestNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convert_data();
    void convert();
};

void TestNumber::convert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("expected");
    auto row = [](const char* name, const QString& text, qint32 expected) {
        QTest::newRow(name) << text << expected;
    };

    // Plain numbers and malformed ones, whose digits are still used.
    row("empty", QString(), 0);
    row("zero", QStringLiteral("0"), 0);
    row("plain", QStringLiteral("20"), 20);
    row("leading zeros", QStringLiteral("0000000000000000012"), 12);
    row("trailing letter", QStringLiteral("12x"), 12);
    row("exponent not read", QStringLiteral("1e3"), 1);
    row("inner blank", QStringLiteral("12 34"), 12);
    row("letter first", QStringLiteral("abc"), 0);
    row("other digits", QStringLiteral("\u0661\u0662"), 0);

    // Leading spaces (only spaces).
    row("leading spaces", QStringLiteral("   42"), 42);
    row("leading tab", QStringLiteral("\t42"), 0);
    row("spaces then minus", QStringLiteral("  -7"), -7);

    // Signs.
    row("minus one", QStringLiteral("-1"), -1);
    row("plus", QStringLiteral("+5"), 5);
    row("minus zero", QStringLiteral("-0"), 0);
    row("minus stray letters", QStringLiteral("-12abc"), 12);
    row("minus trailing blank", QStringLiteral("-12 "), 12);
    row("blank after sign", QStringLiteral("- 5"), 0);
    row("sign alone", QStringLiteral("-"), 0);
    row("two signs", QStringLiteral("--1"), 0);
    row("plus minus", QStringLiteral("+-1"), 0);
    row("minus dollar", QStringLiteral("-$10"), 0);
    row("plus 0x", QStringLiteral("+0x10"), 0);

    // Hexadecimal prefixes, digits in either case.
    row("dollar", QStringLiteral("$10"), 16);
    row("dollar small", QStringLiteral("$ff"), 255);
    row("x", QStringLiteral("x1F"), 31);
    row("X", QStringLiteral("X1f"), 31);
    row("0x", QStringLiteral("0x1F"), 31);
    row("0X", QStringLiteral("0X1f"), 31);
    row("dollar alone", QStringLiteral("$"), 0);
    row("0x alone", QStringLiteral("0x"), 0);
    row("hex stray", QStringLiteral("$1G"), 1);
    row("0x minus", QStringLiteral("0x-1"), 0);
    row("spaces before hex", QStringLiteral("  $A"), 10);
    row("hex letters in decimal", QStringLiteral("1F"), 1);

    // Hexadecimal fills all 32 bits; reading stops after 0x0FFFFFFF is passed.
    row("eight F", QStringLiteral("$FFFFFFFF"), -1);
    row("largest positive hex", QStringLiteral("$7FFFFFFF"), 2147483647);
    row("smallest hex", QStringLiteral("$80000000"), -2147483647 - 1);
    row("nine F", QStringLiteral("$FFFFFFFFF"), -1);
    row("nine digits, first zero", QStringLiteral("$0FFFFFFFF"), -1);
    row("hex 1 and eight zeros", QStringLiteral("$100000000"), 268435456);
    row("x1FFFFFFFF", QStringLiteral("x1FFFFFFFF"), 536870911);
    row("0xFFFFFFFE", QStringLiteral("0xFFFFFFFE"), -2);

    // Decimal: a tenth digit is read only while the value is <= 214748364.
    row("int max", QStringLiteral("2147483647"), 2147483647);
    row("int max + 1", QStringLiteral("2147483648"), -2147483647 - 1);
    row("int max + 2", QStringLiteral("2147483649"), -2147483647);
    row("2147483650", QStringLiteral("2147483650"), 214748365);
    row("21474836470", QStringLiteral("21474836470"), 2147483647);
    row("4294967295", QStringLiteral("4294967295"), 429496729);
    row("int min", QStringLiteral("-2147483648"), -2147483647 - 1);
    row("below int min", QStringLiteral("-2147483649"), 2147483647);
    row("minus, cut short", QStringLiteral("-21474836470"), 2147483647);
}

void TestNumber::convert() {
    QFETCH(QString, text);
    QFETCH(qint32, expected);
    QCOMPARE(content::toNumber(text), expected);
}

QTEST_GUILESS_MAIN(TestNumber)
#include "tst_number.moc"
