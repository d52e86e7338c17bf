// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The transcript's index of a cue file: each distinct id numbered in the
// order of its first cue, and the page's answer of one flag per id.

#include "player/CueIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Ids written joined by spaces ("-" for a cue without one).
QStringList ids(const char* joined) {
    QStringList list = QString::fromUtf8(joined).split(u' ', Qt::SkipEmptyParts);
    // An id is cleared only after the split, because SkipEmptyParts would have dropped an empty
    // one: "- a" becomes an empty id, then "a".
    for (QString& id : list)
        if (id == QLatin1String("-")) id.clear();
    return list;
}

// Cues follow one another without overlap: the first runs from 0 to 500, the second from 1000 to
// 1500.
std::vector<sentences::VttCue> cuesWithIds(const QStringList& cueIds) {
    std::vector<sentences::VttCue> cues;
    qint64 start = 0;
    for (const QString& id : cueIds) {
        cues.push_back({id, start, start + 500, QStringLiteral("text")});
        start += 1000;
    }
    return cues;
}

} // namespace

class TestCueIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A repeated id keeps its first number: in "a b a c" the third cue gets 0 again and c gets 2.
    // A cue without an id gets -1 and uses up no number.
    void numbersIds_data() {
        QTest::addColumn<QStringList>("cueIds");
        QTest::addColumn<QStringList>("distinct");
        QTest::addColumn<QList<int>>("numbers"); // per cue
        QTest::newRow("each once") << ids("a b c") << ids("a b c") << QList<int>{0, 1, 2};
        QTest::newRow("an id again") << ids("a b a c") << ids("a b c") << QList<int>{0, 1, 0, 2};
        QTest::newRow("cues without id")
            << ids("- a - b") << ids("a b") << QList<int>{-1, 0, -1, 1};
        QTest::newRow("no id at all") << ids("- -") << QStringList() << QList<int>{-1, -1};
        QTest::newRow("ids needing quotes")
            << ids("l\"1 l\\2 é</script>") << ids("l\"1 l\\2 é</script>") << QList<int>{0, 1, 2};
    }
    // Checks that the lookups agree: cue to number, id to number, and number to first cue.
    void numbersIds() {
        QFETCH(QStringList, cueIds);
        QFETCH(QStringList, distinct);
        QFETCH(QList<int>, numbers);
        const player::CueIndex index(cuesWithIds(cueIds));
        QCOMPARE(int(index.cues().size()), cueIds.size());
        QCOMPARE(index.idCount(), distinct.size());
        for (int cue = 0; cue < numbers.size(); ++cue)
            QCOMPARE(index.idOf(cue), numbers[cue]);
        // The positions just before the first cue and just after the last answer -1.
        QCOMPARE(index.idOf(-1), -1);
        QCOMPARE(index.idOf(int(cueIds.size())), -1);
        for (int n = 0; n < distinct.size(); ++n) {
            QCOMPARE(index.idNumber(distinct[n]), n);
            QCOMPARE(index.cues()[std::size_t(index.firstCueOf(n))].id, distinct[n]);
            // For "a b a c", number 2 is c, whose first cue is 3: numbers and cue positions part
            // as soon as an id repeats.
            QCOMPARE(index.firstCueOf(n), int(cueIds.indexOf(distinct[n])));
        }
        QCOMPARE(index.idNumber(QStringLiteral("nowhere")), -1);
        QCOMPARE(index.idNumber(QString()), -1);
        // The JSON is parsed back instead of compared as text, so only the ids matter and not how
        // quotes, backslashes or tags are escaped.
        const QJsonDocument json = QJsonDocument::fromJson(index.idsJson());
        QVERIFY(json.isArray());
        QCOMPARE(json.array().toVariantList(), QVariant(distinct).toList());
    }

    // The index has three distinct ids, so an answer counts only with three characters, each 0 or
    // 1. Anything else reads as nothing shown, not as a partial answer.
    void readsThePagesAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown"); // one flag per id, as read
        QTest::newRow("all") << QStringLiteral("111") << QStringLiteral("111");
        QTest::newRow("some") << QStringLiteral("010") << QStringLiteral("010");
        QTest::newRow("none") << QStringLiteral("000") << QStringLiteral("000");
        QTest::newRow("too short") << QStringLiteral("11") << QStringLiteral("000");
        QTest::newRow("too long") << QStringLiteral("1111") << QStringLiteral("000");
        QTest::newRow("other characters") << QStringLiteral("1x1") << QStringLiteral("000");
        QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("000");
    }
    void readsThePagesAnswer() {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        const player::CueIndex index(cuesWithIds(ids("a b a c")));
        const std::vector<char> flags = index.shownFrom(answer);
        QString read;
        // Writes out one character per flag, so a wrong number of flags fails as well.
        for (char flag : flags)
            read += flag ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(read, shown);
    }

    void anEmptyIndexHasNothing() {
        const player::CueIndex index;
        QVERIFY(index.cues().empty());
        QCOMPARE(index.idCount(), 0);
        QCOMPARE(index.idsJson(), QByteArray("[]"));
        // With no ids, the answer holds no flags at all.
        QVERIFY(index.shownFrom(QString()).empty());
    }
};

// No application object is created: the index needs neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestCueIndex)
#include "tst_cueindex.moc"
