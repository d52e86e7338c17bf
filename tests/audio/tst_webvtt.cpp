// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The WebVTT reader: cues of good files in their variants, and a clear refusal
// (never a crash) for broken ones.

#include "audio/sentences/WebVtt.h"

#include <QTest>

using namespace sentences;

namespace {

// "id|start|end|text" for each cue.
QStringList flatten(const std::vector<VttCue>& cues) {
    // One string per cue lets the test compare whole lists and print the first pair that differs,
    // with its id, times and text together.
    QStringList out;
    for (const VttCue& c : cues)
        out << QStringLiteral("%1|%2|%3|%4").arg(c.id).arg(c.startMs).arg(c.endMs).arg(c.text);
    return out;
}

} // namespace

// Feeds byte strings to parseWebVtt. Good rows compare the cues, broken rows the exact French
// message, where lines count from 1. A result is all or nothing: cues without an error, or an
// error without cues.
class WebVttTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void good_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("cues");
        QTest::newRow("plain") << QByteArray("WEBVTT\n\n"
                                             "00:00.500 --> 00:02.000\nHello!\n\n"
                                             "00:02.500 --> 00:04.250\nMy name is Tom.\n")
                               << QStringList{u"|500|2000|Hello!"_qs,
                                              u"|2500|4250|My name is Tom."_qs};
        // 01:02:03.004 is 3600000 + 120000 + 3000 + 4 = 3723004 ms. The CRLF inside a text of two
        // lines comes out as a single newline.
        QTest::newRow("BOM, CRLF, identifiers, hours")
            << QByteArray("\xEF\xBB\xBFWEBVTT - Lesson one\r\n\r\n"
                          "1\r\n00:00:01.000 --> 00:00:02.000\r\nOne\r\n\r\n"
                          "two\r\n01:02:03.004 --> 01:02:04.000\r\nTwo\r\nlines\r\n")
            << QStringList{u"1|1000|2000|One"_qs, u"two|3723004|3724000|Two\nlines"_qs};
        QTest::newRow("CR only") << QByteArray("WEBVTT\r\r00:01.000 --> 00:02.000\rA\r")
                                 << QStringList{u"|1000|2000|A"_qs};
        // Blanks around the arrow may be tabs or several spaces, and what follows the end time
        // leaves no trace in the cue.
        QTest::newRow("settings after the times, tabs")
            << QByteArray("WEBVTT\n\n00:01.000\t-->\t00:02.000 align:start line:0%\nA\n\n"
                          "00:03.000 -->  00:04.000\tposition:10%\nB\n")
            << QStringList{u"|1000|2000|A"_qs, u"|3000|4000|B"_qs};
        // The arrow inside the NOTE block must not start a cue: a skipped block runs to its blank
        // line. The line just under the header is passed over too.
        QTest::newRow("NOTE, STYLE and REGION skipped")
            << QByteArray("WEBVTT\nKind: captions\n\nSTYLE\n::cue { color: red }\n\n"
                          "REGION\nid:left\n\nNOTE a teacher's note\n--> not a cue\n\n"
                          "00:01.000 --> 00:02.000\nA\n\nNOTE\nend\n")
            << QStringList{u"|1000|2000|A"_qs};
        // Equal starts and a cue of no length are accepted; going backwards is what the broken
        // rows refuse.
        QTest::newRow("UTF-8 text, empty text, equal starts")
            << QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\n\xC3\xA9t\xC3\xA9\n\n"
                          "00:01.000 --> 00:01.000\n\n")
            << QStringList{u"|1000|2000|\u00e9t\u00e9"_qs, u"|1000|1000|"_qs};
        QTest::newRow("no blank line at the end, many blank lines")
            << QByteArray("WEBVTT\n\n\n\n00:01.000 --> 00:02.000\nA")
            << QStringList{u"|1000|2000|A"_qs};
    }
    void good() {
        QFETCH(QByteArray, file);
        const VttResult r = parseWebVtt(file);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QTEST(flatten(r.cues), "cues");
    }

    void broken_data() {
        const QString kBadTime =
            u"ligne %1 : une heure mal écrite (attendu : 00:01.500 ou 00:00:01.500)"_qs;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << u"il ne commence pas par « WEBVTT »"_qs;
        QTest::newRow("no header") << QByteArray("00:01.000 --> 00:02.000\nA\n")
                                   << u"il ne commence pas par « WEBVTT »"_qs;
        // Something must separate the header from what follows: "WEBVTT - Lesson one" is accepted
        // among the good rows.
        QTest::newRow("header glued to a word")
            << QByteArray("WEBVTTX\n\n00:01.000 --> 00:02.000\n")
            << u"il ne commence pas par « WEBVTT »"_qs;
        // Subtitle files write a comma before the thousandths: said, with the fix.
        QTest::newRow("SRT times") << QByteArray("WEBVTT\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n")
                                   << u"ligne 4 : une heure écrite avec une virgule : écrivez "
                                      "00:01.500, avec un point, et non 00:01,500 comme dans les "
                                      "sous-titres SRT"_qs;
        QTest::newRow("seconds over 59")
            << QByteArray("WEBVTT\n\n00:61.000 --> 01:02.000\nA\n") << kBadTime.arg(3);
        QTest::newRow("two-digit millis")
            << QByteArray("WEBVTT\n\n00:01.00 --> 00:02.000\nA\n") << kBadTime.arg(3);
        QTest::newRow("no end time")
            << QByteArray("WEBVTT\n\n00:01.000 -->\nA\n") << kBadTime.arg(3);
        QTest::newRow("one-digit hours")
            << QByteArray("WEBVTT\n\n0:00:01.000 --> 0:00:02.000\nA\n") << kBadTime.arg(3);
        QTest::newRow("end before start")
            << QByteArray("WEBVTT\n\n00:03.000 --> 00:02.000\nA\n")
            << u"ligne 3 : une réplique qui finit avant de commencer"_qs;
        QTest::newRow("unsorted")
            << QByteArray("WEBVTT\n\n00:03.000 --> 00:04.000\nA\n\n"
                          "00:01.000 --> 00:02.000\nB\n")
            << u"ligne 6 : une réplique qui commence avant celle du dessus"_qs;
        // A block without times is reported at its first line, here the one holding "id".
        QTest::newRow("text with no timing")
            << QByteArray("WEBVTT\n\nid\nHello\n")
            << u"ligne 3 : un bloc sans ses heures « début --> fin »"_qs;
        QTest::newRow("no cue") << QByteArray("WEBVTT\n\nNOTE nothing here\n")
                                << u"aucune réplique"_qs;
        QTest::newRow("not UTF-8") << QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\n\xE9t\xE9\n")
                                   << u"ce n'est pas du texte UTF-8 (enregistrez-le en UTF-8)"_qs;
        // The length is given because the data starts with a zero byte, where a plain C string
        // would end and leave an empty array. The encoding is judged before the header, hence this
        // message.
        QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFEWEBVTT", 10)
                                << u"ce n'est pas du texte UTF-8 (enregistrez-le en UTF-8)"_qs;
    }
    void broken() {
        QFETCH(QByteArray, file);
        const VttResult r = parseWebVtt(file);
        QVERIFY(!r.ok());
        // Cues read before the faulty line must not leak out, as in the unsorted row, where the
        // first cue is good.
        QVERIFY(r.cues.empty());
        QTEST(r.error, "error");
    }

    void starts() {
        const VttResult r = parseWebVtt("WEBVTT\n\n00:00.000 --> 00:01.000\nA\n\n"
                                        "01:00:00.500 --> 01:00:01.000\nB\n");
        QVERIFY(r.ok());
        // One hour and 500 ms at 22050 Hz is 79380000 + 11025 samples.
        QCOMPARE(cueStarts(r.cues, 22050), (std::vector<qint64>{0, qint64(3600) * 22050 + 11025}));
        QVERIFY(cueStarts({}, 44100).empty());
    }

    void names() {
        // The sound's own name comes before the shared index.vtt. Just the last extension is
        // replaced, in any letter case, so the dot in "v1.2 talk" survives.
        QCOMPARE(vttNamesFor(u"My Family.MP3"_qs),
                 (QStringList{u"My Family.vtt"_qs, u"index.vtt"_qs}));
        QCOMPARE(vttNamesFor(u"v1.2 talk.mp3"_qs),
                 (QStringList{u"v1.2 talk.vtt"_qs, u"index.vtt"_qs}));
    }
};

// Parsing bytes in memory needs no application object, so none is created.
QTEST_APPLESS_MAIN(WebVttTest)
#include "tst_webvtt.moc"
