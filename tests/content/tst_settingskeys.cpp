// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings' values read the one way the station and the course check
// share: colour numbers.

#include "content/SettingsKeys.h"

#include <QtTest>

// Checks content::settings::colourOf against a table of numbers and the colours expected. Qt Test
// runs colours() once for each row that colours_data() adds. Red is read from the lowest byte,
// green from the next and blue from the third, while -1 stands for silver.
class TestSettingsKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colours_data() {
        QTest::addColumn<qint32>("number");
        QTest::addColumn<bool>("silver");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        // The three parts are compared for silver too, so they must come out as 0.
        QTest::newRow("silver") << qint32(-1) << true << 0 << 0 << 0;
        QTest::newRow("black") << qint32(0) << false << 0 << 0 << 0;
        QTest::newRow("red in the lowest byte") << qint32(0xFF) << false << 255 << 0 << 0;
        QTest::newRow("green") << qint32(0xFF00) << false << 0 << 255 << 0;
        QTest::newRow("blue") << qint32(0xFF0000) << false << 0 << 0 << 255;
        QTest::newRow("top byte not looked at")
            << qint32(0x12345678) << false << 0x78 << 0x56 << 0x34;
        // As 32 bits, -2 is 0xFFFFFFFE: an ordinary colour, so the sign alone does not make
        // silver.
        QTest::newRow("another negative") << qint32(-2) << false << 0xFE << 0xFF << 0xFF;
    }
    void colours() {
        QFETCH(qint32, number);
        QFETCH(bool, silver);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        const content::settings::Colour colour = content::settings::colourOf(number);
        QCOMPARE(colour.silver, silver);
        QCOMPARE(colour.red, red);
        QCOMPARE(colour.green, green);
        QCOMPARE(colour.blue, blue);
    }
};

QTEST_APPLESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
