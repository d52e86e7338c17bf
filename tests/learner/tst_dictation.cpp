// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A dictation's sentence checked word by word: what counts, what does not,
// and how the typed words are matched to the text's.

#include "learner/Dictation.h"
#include "learner/DictationSession.h"

#include <QtTest>

using learner::CheckedWord;

namespace {

// The check written as one line: "=word" right, "~typed>expected" wrong,
// "-expected" missing, "+typed" extra, separated by spaces.
QString marks(const learner::DictationCheck& check) {
    // One string holds the marks, their order and the spelling of the words, so a single
    // comparison in check() covers them all.
    QStringList out;
    for (const CheckedWord& w : check.words) {
        switch (w.mark) {
        case CheckedWord::Mark::Right:
            // A right word is shown as typed, not as in the text: "IS" typed for "is" gives "=IS".
            out << QLatin1Char('=') + w.typed;
            break;
        case CheckedWord::Mark::Wrong:
            // The typed word comes first, then the one it was matched to: "~where>were".
            out << QLatin1Char('~') + w.typed + QLatin1Char('>') + w.expected;
            break;
        case CheckedWord::Mark::Missing:
            out << QLatin1Char('-') + w.expected;
            break;
        case CheckedWord::Mark::Extra:
            out << QLatin1Char('+') + w.typed;
            break;
        }
    }
    return out.join(u' ');
}

// The rows hold accented letters, curly apostrophes and long dashes, so the literals are read as
// UTF-8.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

class TestDictation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void check_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<bool>("faultless");
        QTest::newRow("all right")
            << text("I like tea.") << text("I like tea.") << text("=I =like =tea.") << true;
        QTest::newRow("letter case")
            << text("Where is Tom?") << text("where IS tom") << text("=where =IS =tom") << true;
        QTest::newRow("punctuation") << text("Yes, it is! Really?") << text("yes it is really")
                                     << text("=yes =it =is =really") << true;
        // The curly apostrophe of "don’t" matches the straight one, and "its" and "Toms" match
        // with none at all.
        QTest::newRow("apostrophes, both kinds, and none")
            << text("I don't know, it's Tom's.") << text("I don’t know its Toms")
            << text("=I =don’t =know =its =Toms") << true;
        QTest::newRow("extra spaces") << text("See you soon") << text("  See   you\tsoon  ")
                                      << text("=See =you =soon") << true;
        QTest::newRow("a missing word") << text("She has a red bike") << text("She has red bike")
                                        << text("=She =has -a =red =bike") << false;
        QTest::newRow("an extra word") << text("He is tall") << text("He is very tall")
                                       << text("=He =is +very =tall") << false;
        QTest::newRow("a wrong word") << text("They were happy") << text("They where happy")
                                      << text("=They ~where>were =happy") << false;
        // "you" missing in one place and extra in another would also be two faults; the row
        // settles on two wrong words, matched place by place.
        QTest::newRow("swapped words")
            << text("I love you") << text("I you love") << text("=I ~you>love ~love>you") << false;
        // A number in digits is not turned into its word, so "3" is a wrong word for "three".
        QTest::newRow("digits are not words") << text("I have three cats") << text("I have 3 cats")
                                              << text("=I =have ~3>three =cats") << false;
        QTest::newRow("digits as in the text")
            << text("Room 12, floor 3") << text("room 12 floor 3") << text("=room =12 =floor =3")
            << true;
        // "twenty-one" counts as two words, so a learner who types a space instead of the dash has
        // no fault.
        QTest::newRow("a dash parts words") << text("twenty-one years") << text("twenty one years")
                                            << text("=twenty =one =years") << true;
        QTest::newRow("accented letters in any case")
            << text("Café à Noël") << text("CAFÉ À noël") << text("=CAFÉ =À =noël") << true;
        // Case is ignored but accents are not: "CAFÉ" passes for "Café" in the row above, "cafe"
        // does not.
        QTest::newRow("a letter without its accent")
            << text("un café") << text("un cafe") << text("=un ~cafe>café") << false;
        // Whichever of the last three words "héllo" is matched to, there is one wrong word and two
        // missing. The likeness in spelling decides for "Hello".
        QTest::newRow("a wrong word taken for the nearest one")
            << text("Lesson one. Hello and Goodbye.") << text("lesson one héllo")
            << text("=lesson =one ~héllo>Hello -and -Goodbye.") << false;
        // With nothing typed, each word of the text is missing, and the check is not faultless.
        QTest::newRow("nothing typed")
            << text("Good morning!") << text("") << text("-Good -morning!") << false;
        // The dash standing alone in the text is not a missing word, nor are the typed "," and "!"
        // extra ones.
        QTest::newRow("punctuation alone is no word")
            << text("Wait — what?") << text("wait , what !") << text("=wait =what") << true;
    }
    void check() {
        QFETCH(QString, expected);
        QFETCH(QString, typed);
        QFETCH(QString, marks);
        QFETCH(bool, faultless);
        const learner::DictationCheck result = learner::checkDictation(expected, typed);
        // The :: is needed because the fetched variable has the same name as the function and
        // hides it.
        QCOMPARE(::marks(result), marks);
        QCOMPARE(result.faultless(), faultless);
    }

    void missedWordsAsTheTextHasThem() {
        const learner::DictationCheck result =
            learner::checkDictation(text("The cat's big, isn't it?"), text("the cats bag it"));
        // Both a wrong word ("bag" for "big,") and a missing one count as missed. They are given
        // as the text writes them, comma and apostrophe included, and "cats" for "cat's" is no
        // fault.
        QCOMPARE(result.missed(), (QStringList{text("big,"), text("isn't")}));
    }

    // A whole dictation: sentences in order, a check that can be made again,
    // the tally of faultless sentences and the words most often missed.
    void aWholeDictation() {
        // The second line is nothing but spaces, which leaves three sentences to go through.
        learner::DictationSession session({{0, 1000, QStringLiteral("The cat sat.")},
                                           {1000, 1500, QStringLiteral("  ")},
                                           {1500, 3000, QStringLiteral("The dog sat.")},
                                           {3000, 4000, QStringLiteral("A cat ran.")}});
        QCOMPARE(session.count(), 3); // the line with no word is left out
        QCOMPARE(session.current().startMs, qint64(0));
        // A sentence starts unchecked; check() is what gives it a result, and next() may be called
        // with or without one.
        QVERIFY(!session.checked());
        QVERIFY(!session.check(QStringLiteral("the cat sad")).faultless());
        QVERIFY(session.check(QStringLiteral("The cat sat")).faultless()); // checked again
        session.next();
        QCOMPARE(session.current().text, QStringLiteral("The dog sat."));
        // "sat." is left out here, which makes this sentence faulty.
        session.check(QStringLiteral("the dog"));
        session.next();
        // "cap" is a wrong word for "cat", the one fault in the last sentence.
        session.check(QStringLiteral("a cap ran"));
        session.next();
        QVERIFY(session.done());
        // The first sentence counts as faultless by its second check, although "sad" was typed for
        // "sat." in the first one. The other two have a fault each.
        QCOMPARE(session.faultless(), 1);
        // Five is an upper limit: two words were missed, so two come back. They are given without
        // the text's punctuation, "sat" for "sat.", unlike in missed().
        QCOMPARE(session.mostMissed(5),
                 (QStringList{QStringLiteral("sat"), QStringLiteral("cat")}));
        // With a limit of one, the first word of the same order is kept.
        QCOMPARE(session.mostMissed(1), QStringList{QStringLiteral("sat")});
        // Gone past without a check: no fault counted, no sentence faultless.
        learner::DictationSession skipped({{0, 1000, QStringLiteral("Hello.")}});
        skipped.next();
        QVERIFY(skipped.done());
        QCOMPARE(skipped.faultless(), 0);
        QVERIFY(skipped.mostMissed(3).isEmpty());
    }

    void score_data() {
        QTest::addColumn<int>("faultless");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The French plural follows the number of faultless sentences, not the total: "12
        // phrases", but "0 phrase sur 4", as French takes the singular for 0 and 1.
        QTest::newRow("12 of 15") << 12 << 15 << QStringLiteral("12 phrases sur 15 sans faute");
        QTest::newRow("one") << 1 << 1 << QStringLiteral("1 phrase sur 1 sans faute");
        QTest::newRow("none") << 0 << 4 << QStringLiteral("0 phrase sur 4 sans faute");
    }
    void score() {
        QFETCH(int, faultless);
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(learner::dictationScore(faultless, count), text);
    }
};

// No application object is created, as these checks need no event loop.
QTEST_APPLESS_MAIN(TestDictation)
#include "tst_dictation.moc"
