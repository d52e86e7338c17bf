// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson's lines timed to its recording: the text's reading, the timing on
// speech-like fixtures (noise, music at the opening, sentences run close
// together), the starts the voice settles when the pauses mislead, the
// sentences without a text, the refusals, progress and cancel, and growth on
// a long input.

#include "SyntheticLesson.h"
#include "atelier/align/Aligner.h"
#include "atelier/align/LessonText.h"
#include "atelier/align/LineSpeaker.h"
#include "atelier/align/PauseMatcher.h"
#include "atelier/align/VoiceEnvelope.h"
#include "atelier/align/VoiceFeatures.h"

#include <QtTest>
#include <atomic>

using atelier::Alignment;

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The share of lines that start within `ms` of where they truly start.
double within(const Alignment& a, const std::vector<qint64>& truth, int rate, double ms) {
    if (a.lines.size() != truth.size() || truth.empty()) return 0;
    int good = 0;
    for (std::size_t i = 0; i < truth.size(); ++i)
        if (std::abs(double(a.lines[i].start - truth[i])) * 1000.0 / rate <= ms) ++good;
    return double(good) / double(truth.size());
}

QString describe(const Alignment& a, const std::vector<qint64>& truth, int rate) {
    QStringList out;
    for (std::size_t i = 0; i < std::min(a.lines.size(), truth.size()); ++i) {
        const qint64 off = (a.lines[i].start - truth[i]) * 1000 / rate;
        if (std::abs(off) > 150) out << QStringLiteral("line %1 off by %2 ms").arg(i + 1).arg(off);
    }
    return out.join(QStringLiteral(", "));
}

// A lesson of `lines` lines of 3 to 18 syllables, pauses between `shortest`
// and `longest` seconds.
SyntheticLesson lesson(int lines, double shortest, double longest, unsigned seed, double intro = 0,
                       double noiseDb = 0, int rate = 16000) {
    SyntheticLesson l(rate, seed);
    std::mt19937 random(seed + 100);
    if (intro > 0) {
        l.music(intro);
        l.silence(std::uniform_real_distribution(shortest, longest)(random));
    } else {
        l.silence(0.3);
    }
    for (int i = 0; i < lines; ++i) {
        l.line(std::uniform_int_distribution(3, 18)(random),
               i % 3 == 0 ? QStringLiteral("Anna") : QString());
        l.silence(std::uniform_real_distribution(shortest, longest)(random));
    }
    if (noiseDb < 0) l.addNoise(noiseDb);
    return l;
}

Alignment align(const SyntheticLesson& l, const QString& text, const atelier::TaskControl& c = {}) {
    return atelier::alignLines(l.samples(), l.rate(), text, c);
}

// A lesson said by espeak-ng, each line in pieces (split at '|') with
// `inside` seconds between them and `between` seconds between lines, over
// noise at -50 dBFS. The lines' text has no '|'.
struct SpokenLesson {
    std::vector<float> samples;
    int rate = 0;
    std::vector<qint64> truth;
    QString text;
};

SpokenLesson spoken(atelier::LineSpeaker& speaker, const QStringList& lines, double inside,
                    double between) {
    SpokenLesson l;
    QStringList said;
    auto silence = [&l](double s) {
        l.samples.insert(l.samples.end(), std::size_t(s * l.rate), 0.0f);
    };
    for (const QString& line : lines) {
        const bool french = atelier::looksFrench(line);
        const QStringList pieces = line.split(QLatin1Char('|'));
        for (qsizetype k = 0; k < pieces.size(); ++k) {
            std::vector<float> voice = speaker.say(pieces[k].trimmed(), french, l.rate);
            if (voice.empty()) return {};
            // Without the synthesiser's own silence at both ends.
            auto loud = [](float v) { return std::abs(v) > 0.01f; };
            const auto from = std::find_if(voice.begin(), voice.end(), loud);
            const auto to = std::find_if(voice.rbegin(), voice.rend(), loud).base();
            if (l.samples.empty()) silence(0.5);
            if (k == 0) l.truth.push_back(qint64(l.samples.size()));
            l.samples.insert(l.samples.end(), from, std::max(from, to));
            silence(k + 1 < pieces.size() ? inside : between);
        }
        said << QString(line).remove(QLatin1Char('|'));
    }
    silence(0.5);
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, float(std::pow(10.0, -50.0 / 20.0)));
    for (float& v : l.samples)
        v += noise(random);
    l.text = said.join(QLatin1Char('\n'));
    return l;
}

// Card calls and instructions; three lines are said with a long stop inside
// ("Four ... queen of clubs."), longer than the pauses between the lines.
QStringList cardLines() {
    return {text("Three of hearts."),
            text("Four | queen of clubs."),
            text("Open your books at page ten."),
            text("Écoutez bien la question."),
            text("Five | five."),
            text("Ten of spades."),
            text("Répétez après le signal."),
            text("Seven | of diamonds."),
            text("Thank you very much."),
            text("The game is over.")};
}

// Speakers standing in for the synthesiser: one that fails, one that says
// every line as the same hiss.
class FailingSpeaker final : public atelier::LineSpeaker {
public:
    std::vector<float> say(const QString&, bool, int& rate) override {
        rate = 22050;
        return {};
    }
};

class HissingSpeaker final : public atelier::LineSpeaker {
public:
    std::vector<float> say(const QString& line, bool, int& rate) override {
        rate = 16000;
        std::mt19937 random(unsigned(line.size()));
        std::uniform_real_distribution<float> hiss(-0.3f, 0.3f);
        std::vector<float> out(std::size_t(80 * line.size()));
        for (float& v : out)
            v = hiss(random);
        return out;
    }
};

// Says every line as hiss, and keeps what it was asked to say.
class ListeningSpeaker final : public atelier::LineSpeaker {
public:
    std::vector<float> say(const QString& line, bool french, int& rate) override {
        asked << (french ? QStringLiteral("fr ") : QStringLiteral("en ")) + line;
        return hiss.say(line, french, rate);
    }
    QStringList asked;

private:
    HissingSpeaker hiss;
};

std::vector<qint64> startsOf(const Alignment& a) {
    std::vector<qint64> out;
    for (const atelier::AlignedLine& l : a.lines)
        out.push_back(l.start);
    return out;
}

} // namespace

class TestAlign : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("speaker");
        QTest::addColumn<QString>("said");
        QTest::newRow("plain") << text("  Hello, Tom.  ") << QString() << text("Hello, Tom.");
        QTest::newRow("speaker") << text("Tom: Hello!") << text("Tom") << text("Hello!");
        QTest::newRow("French spacing")
            << text("Mme Martin : Écoutez bien.") << text("Mme Martin") << text("Écoutez bien.");
        QTest::newRow("a time is no name")
            << text("It starts at 10:30.") << QString() << text("It starts at 10:30.");
        QTest::newRow("a sentence is no name")
            << text("Listen to this, please: one, two.") << QString()
            << text("Listen to this, please: one, two.");
        QTest::newRow("a name with nothing said") << text("Tom:") << QString() << text("Tom:");
    }
    void parse() {
        QFETCH(QString, line);
        QFETCH(QString, speaker);
        QFETCH(QString, said);
        const auto lines = atelier::parseLesson(text("\n\n") + line + text("\r\n   \n"));
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].speaker, speaker);
        QCOMPARE(lines[0].text, said);
        QVERIFY(lines[0].weight > 0);
    }

    // Weights follow syllables across both languages' spellings.
    void weight_data() {
        QTest::addColumn<QString>("shorter");
        QTest::addColumn<QString>("longer");
        QTest::newRow("silent letters") << text("Beaucoup.") << text("Unbelievable.");
        QTest::newRow("accents") << text("Été.") << text("Révolution française.");
        QTest::newRow("digits") << text("Room 5.") << text("Room 2024.");
        QTest::newRow("more words") << text("Yes.") << text("Yes, I do like it.");
    }
    void weight() {
        QFETCH(QString, shorter);
        QFETCH(QString, longer);
        QVERIFY(atelier::spokenWeight(shorter) < atelier::spokenWeight(longer));
    }

    // What the second match calibrates by (the language) and where a line
    // may pause inside (punctuation before its last word).
    void kind_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("french");
        QTest::addColumn<int>("stops");
        QTest::addColumn<int>("commas");
        QTest::newRow("French instruction")
            << text("Professeur: Écoutez bien, puis répétez.") << true << 0 << 1;
        QTest::newRow("French without accents")
            << text("Ouvrez le cahier de Tom.") << true << 0 << 0;
        QTest::newRow("English dialogue")
            << text("Anna: No, thanks. Just the tea.") << false << 1 << 1;
        QTest::newRow("a question inside") << text("Really? What did you do?") << false << 1 << 0;
        QTest::newRow("final punctuation only")
            << text("Where is the station?!") << false << 0 << 0;
    }
    void kind() {
        QFETCH(QString, line);
        QFETCH(bool, french);
        QFETCH(int, stops);
        QFETCH(int, commas);
        const auto lines = atelier::parseLesson(line);
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].french, french);
        QCOMPARE(lines[0].stops, stops);
        QCOMPARE(lines[0].commas, commas);
    }

    // Where a line may pause inside: after the marks that a space follows,
    // each part weighing its share of the line.
    void parts_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("afters"); // L line start, S stop, C comma
        QTest::newRow("a comma") << text("Très bien, passons à la suite.") << text("LC");
        QTest::newRow("a comma and a stop") << text("No, thanks. Just the tea.") << text("LCS");
        QTest::newRow("a time is not cut") << text("It starts at 10:30, then stops.") << text("LC");
        QTest::newRow("marks together") << text("Really?! Yes.") << text("LS");
        QTest::newRow("final marks only") << text("Where is the station?!") << text("L");
        QTest::newRow("a paragraph in six parts at most")
            << text("One, two, three, four, five, six, seven. Eight, nine.") << text("LCCCSCS");
    }
    void parts() {
        QFETCH(QString, line);
        QFETCH(QString, afters);
        const auto lines = atelier::parseLesson(line);
        QCOMPARE(lines.size(), std::size_t(1));
        QString got;
        double sum = 0;
        for (const atelier::LinePart& p : lines[0].parts) {
            got += p.after == atelier::LinePart::After::LineStart ? u'L'
                   : p.after == atelier::LinePart::After::Stop    ? u'S'
                                                                  : u'C';
            QVERIFY(p.weight > 0);
            sum += p.weight;
        }
        if (afters.size() <= 6)
            QCOMPARE(got, afters);
        else
            QCOMPARE(got.size(), 6);
        QVERIFY(std::abs(sum - lines[0].weight) < 1e-9);
    }

    void syllables_data() {
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("count");
        QTest::newRow("silent e") << text("Five five.") << 2;
        QTest::newRow("French silent e") << text("Qui parle ?") << 2;
        QTest::newRow("a one-vowel word keeps it") << text("The cat.") << 2;
        QTest::newRow("vowel groups") << text("Beaucoup de queen.") << 4;
        QTest::newRow("digits") << text("Room 2024.") << 5;
    }
    void syllables() {
        QFETCH(QString, said);
        QFETCH(int, count);
        QCOMPARE(atelier::syllableCount(said), count);
    }

    void timing_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("shortest");
        QTest::addColumn<double>("longest");
        QTest::addColumn<double>("intro");
        QTest::addColumn<double>("noiseDb");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("clean") << 20 << 0.1 << 1.0 << 0.0 << 0.0 << 1u;
        QTest::newRow("noise at -40 dBFS") << 20 << 0.1 << 1.0 << 0.0 << -40.0 << 2u;
        QTest::newRow("music at the opening") << 20 << 0.1 << 1.0 << 6.0 << 0.0 << 3u;
        QTest::newRow("music and noise") << 20 << 0.1 << 1.0 << 8.0 << -40.0 << 4u;
        QTest::newRow("run together") << 20 << 0.1 << 0.2 << 0.0 << -40.0 << 5u;
        QTest::newRow("one line") << 1 << 0.3 << 0.3 << 4.0 << -40.0 << 6u;
        QTest::newRow("a longer lesson") << 150 << 0.1 << 1.0 << 10.0 << -40.0 << 7u;
    }
    void timing() {
        QFETCH(int, lines);
        QFETCH(double, shortest);
        QFETCH(double, longest);
        QFETCH(double, intro);
        QFETCH(double, noiseDb);
        QFETCH(unsigned, seed);
        const SyntheticLesson l = lesson(lines, shortest, longest, seed, intro, noiseDb);
        const Alignment a = align(l, l.text());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(a.lines.size(), l.truth().size());
        QVERIFY2(within(a, l.truth(), l.rate(), 150) >= 0.95,
                 qPrintable(describe(a, l.truth(), l.rate())));
        if (intro > 0) QVERIFY(a.speechStart >= qint64(intro * l.rate()));
        for (std::size_t i = 0; i < a.lines.size(); ++i) {
            QVERIFY(a.lines[i].start < a.lines[i].end);
            if (i > 0) QVERIFY(a.lines[i - 1].end <= a.lines[i].start);
        }
        QCOMPARE(a.lines[0].speaker, text("Anna"));
        QVERIFY(a.lines[0].text.startsWith(text("ta")));
    }

    // Lines whose first word is followed by a comma and a pause longer than
    // the ones between the lines (a slow reading, a synthetic voice): each
    // line starts at its own first word, not after its comma.
    void pauseAtCommaLongerThanBetweenLines() {
        SyntheticLesson l(16000, 21);
        std::mt19937 random(21);
        l.silence(0.4);
        for (int i = 0; i < 24; ++i) {
            l.line(std::uniform_int_distribution(1, 3)(random));
            l.silence(std::uniform_real_distribution(0.45, 0.7)(random));
            l.line(std::uniform_int_distribution(6, 14)(random));
            l.silence(std::uniform_real_distribution(0.15, 0.35)(random));
        }
        l.addNoise(-40);
        const QStringList said = l.text().split(QLatin1Char('\n'));
        QStringList joined;
        std::vector<qint64> truth;
        for (int i = 0; i + 1 < said.size(); i += 2) {
            joined << said[i].chopped(1) + text(", ") + said[i + 1];
            truth.push_back(l.truth()[std::size_t(i)]);
        }
        const Alignment a = align(l, joined.join(QLatin1Char('\n')));
        QVERIFY2(a.ok(), qPrintable(a.message));
        QVERIFY2(within(a, truth, l.rate(), 150) >= 0.95, qPrintable(describe(a, truth, l.rate())));
    }

    // Each line opens with a breath that stays under the voice's threshold
    // but stands out of the noise: the line starts with the breath.
    void breathBeforeEachLine() {
        SyntheticLesson l(16000, 23);
        std::mt19937 random(23);
        l.silence(0.5);
        for (int i = 0; i < 20; ++i) {
            l.breath(0.3, -42);
            l.line(std::uniform_int_distribution(4, 16)(random));
            l.silence(std::uniform_real_distribution(0.3, 1.0)(random));
        }
        l.addNoise(-40);
        const Alignment a = align(l, l.text());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QVERIFY2(within(a, l.truth(), l.rate(), 150) >= 0.95,
                 qPrintable(describe(a, l.truth(), l.rate())));
    }

    // The beats the envelope counts in each line follow its syllables,
    // whatever the line's length, in noise.
    // The same sound gives the same cepstra at every rate (the bands stop
    // at 3.8 kHz; higher rates are filtered and decimated first), and a
    // different sound different ones.
    void cepstra_data() {
        QTest::addColumn<int>("rate");
        QTest::newRow("telephone") << 8000;
        QTest::newRow("11025 Hz") << 11025;
        QTest::newRow("espeak-ng") << 22050;
        QTest::newRow("CD") << 44100;
        QTest::newRow("48 kHz") << 48000;
    }
    void cepstra() {
        QFETCH(int, rate);
        // A vowel-like buzz (harmonics of 140 Hz with two formant peaks) and
        // a hiss, 0.3 s each, at `r`.
        auto buzz = [](int r) {
            std::vector<float> out(std::size_t(r * 3 / 10));
            for (std::size_t i = 0; i < out.size(); ++i) {
                double v = 0;
                for (int h = 1; 140.0 * h < 3700; ++h) {
                    const double f = 140.0 * h;
                    const double peak = 1.0 / (1 + std::pow((f - 700) / 150, 2)) +
                                        0.5 / (1 + std::pow((f - 1800) / 200, 2));
                    v += (0.02 + peak) * std::sin(2 * M_PI * f * double(i) / r);
                }
                out[i] = float(0.1 * v);
            }
            return out;
        };
        auto mean = [](const std::vector<float>& s, int r) {
            atelier::VoiceFeatures features(r);
            std::vector<atelier::Cepstrum> frames;
            features.frames(s, 5, 25, frames);
            atelier::Cepstrum m{};
            for (const atelier::Cepstrum& c : frames)
                for (std::size_t q = 0; q < m.size(); ++q)
                    m[q] += c[q] / float(frames.size());
            return m;
        };
        auto apart = [](const atelier::Cepstrum& a, const atelier::Cepstrum& b) {
            double sum = 0;
            for (std::size_t q = 0; q < a.size(); ++q)
                sum += double(a[q] - b[q]) * (a[q] - b[q]);
            return std::sqrt(sum);
        };
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 0.05f);
        std::vector<float> hiss(std::size_t(16000 * 3 / 10));
        for (float& v : hiss)
            v = noise(random);
        const atelier::Cepstrum reference = mean(buzz(16000), 16000);
        const double same = apart(mean(buzz(rate), rate), reference);
        const double other = apart(mean(hiss, 16000), reference);
        QVERIFY2(same < 0.15 * other,
                 qPrintable(QStringLiteral("%1 against %2").arg(same).arg(other)));
        // Louder is the same sound.
        std::vector<float> louder = buzz(rate);
        for (float& v : louder)
            v *= 4;
        QVERIFY(apart(mean(louder, rate), mean(buzz(rate), rate)) < 0.05 * other);
    }

    // A guide keeps each line within its range of pauses and moves it to the
    // pause its bonus favours; without bonuses it changes nothing.
    void guidedMatch() {
        const SyntheticLesson l = lesson(12, 0.2, 0.8, 31, 0, -40.0);
        atelier::VoiceEnvelope envelope;
        QVERIFY(envelope.measure(l.samples(), l.rate(), {}));
        const std::vector<atelier::Pause> pauses = envelope.pauses(3);
        const std::vector<atelier::LessonLine> lines = atelier::parseLesson(l.text());
        std::vector<atelier::MatchPart> parts;
        for (const atelier::LessonLine& line : lines)
            parts.push_back({line.weight, atelier::syllableCount(line.text),
                             atelier::LinePart::After::LineStart});
        const atelier::MatchResult free = atelier::matchPauses(envelope, pauses, parts, {}, {0, 1});
        QCOMPARE(free.outcome, atelier::MatchResult::Outcome::Matched);
        atelier::MatchGuide guide;
        for (const int start : free.starts) {
            const int first = std::max(0, start - 2);
            const int last = std::min(int(pauses.size()) - 1, start + 2);
            guide.range.push_back({first, last});
            guide.bonus.push_back(std::vector<double>(std::size_t(last - first + 1), 0.0));
        }
        const atelier::MatchResult same =
            atelier::matchPauses(envelope, pauses, parts, {}, {0, 1}, {}, &guide);
        QCOMPARE(same.starts, free.starts);
        QVERIFY(same.cells < free.cells);

        // Line 6 pulled one pause later, line 3 kept off its own pause.
        const int six = free.starts[6];
        guide.bonus[6][std::size_t(six + 1 - guide.range[6].first)] = 50;
        guide.range[3].first = free.starts[3] + 1;
        const atelier::MatchResult moved =
            atelier::matchPauses(envelope, pauses, parts, {}, {0, 1}, {}, &guide);
        QCOMPARE(moved.outcome, atelier::MatchResult::Outcome::Matched);
        QCOMPARE(moved.starts[6], six + 1);
        QVERIFY(moved.starts[3] > free.starts[3]);
        for (std::size_t i = 0; i < moved.starts.size(); ++i) {
            QVERIFY(moved.starts[i] >= guide.range[i].first);
            QVERIFY(moved.starts[i] <= guide.range[i].second);
        }
    }

    void syllableBeats() {
        SyntheticLesson l(16000, 25);
        std::mt19937 random(25);
        std::vector<int> syllables;
        l.silence(0.5);
        for (int i = 0; i < 30; ++i) {
            syllables.push_back(std::uniform_int_distribution(2, 18)(random));
            l.line(syllables.back());
            l.silence(0.6);
        }
        l.addNoise(-40);
        atelier::VoiceEnvelope envelope;
        QVERIFY(envelope.measure(l.samples(), l.rate(), {}));
        const qint64 length = envelope.frameLength();
        int counted = 0;
        int said = 0;
        for (std::size_t i = 0; i < syllables.size(); ++i) {
            const int from = int(l.truth()[i] / length);
            const int to =
                i + 1 < syllables.size() ? int(l.truth()[i + 1] / length) : envelope.frameCount();
            const int beats = envelope.beatsBefore(to) - envelope.beatsBefore(from);
            QVERIFY2(std::abs(beats - syllables[i]) <= 1 + syllables[i] / 4,
                     qPrintable(QStringLiteral("line %1: %2 beats for %3 syllables")
                                    .arg(i + 1)
                                    .arg(beats)
                                    .arg(syllables[i])));
            counted += beats;
            said += syllables[i];
        }
        QVERIFY(std::abs(counted - said) <= said / 10);
    }

    // The text and the recording do not go together, or there is nothing to
    // time: a French message, no line.
    void refusal_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        const QString three = text("ta ta ta.\ntata ta.\nta tata ta ta.");
        QString many;
        for (int i = 0; i < 60; ++i)
            many += text("tata ta.\n");
        QTest::newRow("empty text")
            << text("speech") << QString() << int(Alignment::Error::EmptyText);
        QTest::newRow("blank lines only")
            << text("speech") << text(" \n\t\n") << int(Alignment::Error::EmptyText);
        QTest::newRow("silence") << text("silence") << three << int(Alignment::Error::NoSpeech);
        QTest::newRow("noise only") << text("noise") << three << int(Alignment::Error::NoSpeech);
        QTest::newRow("no samples") << text("none") << three << int(Alignment::Error::NoSpeech);
        QTest::newRow("music only") << text("music") << many << int(Alignment::Error::NoSpeech);
        QTest::newRow("more lines than speech")
            << text("speech") << many << int(Alignment::Error::TooManyLines);
    }
    void refusal() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, error);
        SyntheticLesson l(16000, 9);
        if (kind == QStringLiteral("speech")) {
            l.silence(0.5);
            for (int i = 0; i < 3; ++i) {
                l.line(5);
                l.silence(0.5);
            }
        } else if (kind == QStringLiteral("silence")) {
            l.silence(20);
        } else if (kind == QStringLiteral("noise")) {
            l.silence(20);
            l.addNoise(-40);
        } else if (kind == QStringLiteral("music")) {
            l.music(20);
        }
        const Alignment a = align(l, text);
        QCOMPARE(int(a.error), error);
        QVERIFY(!a.message.isEmpty());
        QVERIFY(a.lines.empty());
    }

    // Without a text the pauses make the sentences (the station's own gate,
    // which wants 350 ms of quiet), after the music.
    void withoutText() {
        SyntheticLesson l(16000, 11);
        l.music(5);
        l.silence(0.6);
        for (int i = 0; i < 8; ++i) {
            l.line(6 + i);
            l.silence(0.5 + 0.1 * i);
        }
        l.addNoise(-40);
        const Alignment a = atelier::splitAtPauses(l.samples(), l.rate());
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(a.lines.size(), l.truth().size());
        QCOMPARE(a.lines[0].text, text("Phrase 1"));
        QCOMPARE(a.lines[7].text, text("Phrase 8"));
        QCOMPARE(within(a, l.truth(), l.rate(), 150), 1.0);
        for (const auto& line : a.lines)
            QVERIFY(line.start < line.end);

        SyntheticLesson quiet(16000, 12);
        quiet.silence(10);
        QCOMPARE(atelier::splitAtPauses(quiet.samples(), quiet.rate()).error,
                 Alignment::Error::NoSpeech);
    }

    // A stop inside a line longer than the pauses between lines: the pauses
    // alone start the line there (its first word goes to the line before);
    // what the voice says puts it back. French lines are said by the French
    // voice.
    void voiceSettlesStarts() {
        atelier::LineSpeaker* speaker = atelier::espeakSpeaker();
        if (!speaker) QSKIP("espeak-ng is not available");
        const SpokenLesson l = spoken(*speaker, cardLines(), 0.45, 0.2);
        QVERIFY(!l.samples.empty());
        const Alignment pauses = atelier::alignLines(l.samples, l.rate, l.text, {}, nullptr);
        QVERIFY2(pauses.ok(), qPrintable(pauses.message));
        QVERIFY2(within(pauses, l.truth, l.rate, 150) < 0.9, "the fixture misleads the pauses");
        const Alignment voiced = atelier::alignLines(l.samples, l.rate, l.text, {}, speaker);
        QVERIFY2(voiced.ok(), qPrintable(voiced.message));
        QVERIFY2(within(voiced, l.truth, l.rate, 150) == 1.0,
                 qPrintable(describe(voiced, l.truth, l.rate)));
        // The default speaker is espeak-ng's.
        QCOMPARE(startsOf(atelier::alignLines(l.samples, l.rate, l.text)), startsOf(voiced));

        // Cancelled while the voice is matched.
        std::atomic<bool> stop{false};
        atelier::TaskControl control;
        control.cancel = &stop;
        control.progress = [&stop](double share) {
            if (share > 0.8) stop = true;
        };
        QCOMPARE(atelier::alignLines(l.samples, l.rate, l.text, control, speaker).error,
                 Alignment::Error::Cancelled);
    }

    // What the synthesiser is asked to say: a short line whole, a long one by
    // its first and last four words, a run of letters by its ends only; each
    // in its language.
    void whatIsSaid() {
        const SyntheticLesson l = lesson(4, 0.3, 0.8, 41, 0, -40.0);
        const QString letters(300, QLatin1Char('a'));
        const QStringList lines = {
            text("Open your books."),
            text("Listen to the question and choose the right answer."),
            letters,
            text("Répétez après moi."),
        };
        ListeningSpeaker speaker;
        const Alignment a =
            atelier::alignLines(l.samples(), l.rate(), lines.join(QLatin1Char('\n')), {}, &speaker);
        QVERIFY2(a.ok(), qPrintable(a.message));
        const QStringList expected = {
            text("en Open your books."),         text("en Listen to the question"),
            text("en choose the right answer."), text("en ") + letters.left(60),
            text("en ") + letters.right(60),     text("fr Répétez après moi."),
        };
        QCOMPARE(speaker.asked, expected);
    }

    // Without a synthesiser, with one that fails or one whose voice sounds
    // nothing like the recording, the pauses alone time the lines.
    void voiceFallback_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("a synthesiser that fails") << 0;
        QTest::newRow("a voice unlike the recording") << 1;
        QTest::newRow("espeak-ng on sounds that are not speech") << 2;
    }
    void voiceFallback() {
        QFETCH(int, kind);
        FailingSpeaker failing;
        HissingSpeaker hissing;
        atelier::LineSpeaker* speakers[] = {&failing, &hissing, atelier::espeakSpeaker()};
        if (!speakers[kind]) QSKIP("espeak-ng is not available");
        atelier::LineSpeaker* espeak = atelier::espeakSpeaker();
        // Speech when espeak-ng can make it (the hiss then sounds nothing
        // like it), else the fixture's speech-like bursts.
        SpokenLesson l;
        if (espeak && kind != 2) l = spoken(*espeak, cardLines(), 0.45, 0.2);
        if (l.samples.empty()) {
            const SyntheticLesson bursts = lesson(20, 0.1, 1.0, 21, 3.0, -40.0);
            l.samples = bursts.samples();
            l.rate = bursts.rate();
            l.text = bursts.text();
        }
        const Alignment pauses = atelier::alignLines(l.samples, l.rate, l.text, {}, nullptr);
        QVERIFY2(pauses.ok(), qPrintable(pauses.message));
        const Alignment a = atelier::alignLines(l.samples, l.rate, l.text, {}, speakers[kind]);
        QVERIFY2(a.ok(), qPrintable(a.message));
        QCOMPARE(startsOf(a), startsOf(pauses));
    }

    void progressAndCancel() {
        const SyntheticLesson l = lesson(40, 0.1, 1.0, 13, 3.0, -40.0);
        std::vector<double> seen;
        atelier::TaskControl control;
        control.progress = [&seen](double share) { seen.push_back(share); };
        QVERIFY(align(l, l.text(), control).ok());
        QVERIFY(seen.size() > 10);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(seen.back(), 1.0);

        // Stopped before it starts, and in the middle (from the callback, as
        // another thread would).
        std::atomic<bool> stop{true};
        control.cancel = &stop;
        QCOMPARE(align(l, l.text(), control).error, Alignment::Error::Cancelled);
        stop = false;
        control.progress = [&stop](double share) {
            if (share > 0.5) stop = true;
        };
        const Alignment a = align(l, l.text(), control);
        QCOMPARE(a.error, Alignment::Error::Cancelled);
        QVERIFY(!a.message.isEmpty());
        QVERIFY(a.lines.empty());
    }

    // Three hours and 2700 lines (at a low rate to keep the fixture small):
    // the table grows with the lines times a bounded band, not with lines
    // times pauses, and the timing holds over the whole length.
    void threeHours() {
        SyntheticLesson l(1000, 17);
        std::mt19937 random(17);
        l.silence(0.5);
        while (l.samples().size() < std::size_t(3 * 3600 * 1000)) {
            l.line(std::uniform_int_distribution(3, 18)(random));
            l.silence(std::uniform_real_distribution(0.1, 1.0)(random));
        }
        l.addNoise(-40);
        // The pauses alone: tone bursts give the voice nothing to match (the
        // fallback cases above), and the bounds looked at are the matcher's.
        const Alignment a = atelier::alignLines(l.samples(), l.rate(), l.text(), {}, nullptr);
        QVERIFY2(a.ok(), qPrintable(a.message));
        QVERIFY(within(a, l.truth(), l.rate(), 150) >= 0.95);
        const qint64 lines = l.lineCount();
        QVERIFY2(a.cells <= lines * 3000, qPrintable(QString::number(a.cells)));
    }
};

QTEST_GUILESS_MAIN(TestAlign)
#include "tst_align.moc"
