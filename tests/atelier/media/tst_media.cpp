// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundCheck.h"
#include "atelier/media/AudioFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cmath>
#include <unistd.h>

using namespace atelier::media;
using soundcheck::fixture;

namespace {
// Tests name filtering, reading order, probing, decoding for analysis and MP3 conversion on
// fixtures and on files made here. The usual path is a source given to probe, decodeForAnalysis
// and convertToMp3, whose messages must agree on a refusal; an accepted source is judged by the
// level and pitch of its 440 Hz tone. initTestCase must come first, since it makes sources that
// later tests open. The tests share one temporary folder, so files made there need distinct names
// or have to be removed before reuse.
constexpr double kToneRms = 0.5 / 1.41421356; // the fixtures' 440 Hz sine at half scale
constexpr qint64 kToneMs = 1500;

// Progress as the window sees it: every report kept.
struct Progress {
    std::vector<double> shares;
    atelier::TaskControl control() {
        atelier::TaskControl c;
        // The callback holds a pointer to this object, so the Progress must outlive the control
        // and must not be moved while a task runs.
        c.progress = [this](double share) { shares.push_back(share); };
        return c;
    }
    bool rises() const {
        // Equal neighbours pass, and so does a list of no or one report. A test that needs reports
        // has to check for them itself.
        for (std::size_t i = 1; i < shares.size(); ++i)
            if (shares[i] < shares[i - 1]) return false;
        return true;
    }
};

QStringList filesIn(const QString& dir) {
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // seen. A folder that does not exist also gives an empty list, so create it before relying on
    // emptiness.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before the
// rest. A slot ending in _data fills the table for the test of the same name, which then runs once
// per row.
class TestMedia : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void names_data();
    void names();
    void readingOrder_data();
    void readingOrder();
    void probeFields_data();
    void probeFields();
    void analysis_data();
    void analysis();
    void refusals_data();
    void refusals();
    void cutWhileDecoding_data();
    void cutWhileDecoding();
    void brokenMp3s_data();
    void brokenMp3s();
    void conversion_data();
    void conversion();
    void unreadable();
    void failedConversionKeepsTarget();
    void cancel();

private:
    // Deleted with its contents when the test object is destroyed.
    QTemporaryDir work_;
};

void TestMedia::initTestCase() {
    // A failed check in initTestCase makes Qt Test skip the tests that follow, so they don't run
    // against sources that were never made.
    QVERIFY(work_.isValid());
    QVERIFY2(QFile::exists(fixture(QStringLiteral("tone.wav"))),
             "tests/fixtures/atelier is missing: run tools/make-atelier-fixtures.sh");
    // Sources the fixtures do not hold: rates to keep and rates to change.
    QVERIFY(soundcheck::writeToneWav(work_.filePath(QStringLiteral("r96000.wav")), 96000, 2, 1.5));
    // MP3 rates run from 8000 to 48000 Hz. This one lies below the range and 96000 above it, so
    // both must be resampled, while 44100 can be kept.
    QVERIFY(soundcheck::writeToneWav(work_.filePath(QStringLiteral("r7000.wav")), 7000, 1, 1.5));
    QVERIFY(soundcheck::writeToneWav(work_.filePath(QStringLiteral("r44100.wav")), 44100, 2, 1.5));
    // Thirty seconds leave room for cancel() to stop a task well before its end.
    QVERIFY(soundcheck::writeToneWav(work_.filePath(QStringLiteral("long.wav")), 44100, 2, 30));
}

void TestMedia::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("audio");
    QTest::newRow("mp3") << "leçon 1.mp3" << true;
    QTest::newRow("upper case") << "LESSON.MP3" << true;
    QTest::newRow("mixed case opus") << "a.Opus" << true;
    for (const char* s : {"wav", "flac", "ogg", "oga", "m4a", "aac"})
        QTest::newRow(s) << QStringLiteral("x.") + QLatin1String(s) << true;
    QTest::newRow("in a folder") << "/home/prof/Cours.2/lesson.wav" << true;
    QTest::newRow("text") << "lesson.txt" << false;
    QTest::newRow("film") << "lesson.mp4" << false;
    // The last suffix decides, so an audio suffix followed by another one does not count.
    QTest::newRow("suffix only inside") << "lesson.mp3.zip" << false;
    QTest::newRow("no suffix") << "mp3" << false;
    // The dot belongs to the folder. Looking for the last dot in the whole path would find a
    // suffix in the wrong part.
    QTest::newRow("folder with a dot") << "/music.mp3/notes" << false;
}

void TestMedia::names() {
    QFETCH(QString, name);
    QFETCH(bool, audio);
    QCOMPARE(isAudioName(name), audio);
}

// Names as a teacher reads them, whatever the locale.
void TestMedia::readingOrder_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // Digits compare as a number: character by character, \"10\" would come before \"2\" because
    // '1' is less than '2'.
    QTest::newRow("2 before 10") << "Leçon 2.wav"
                                 << "Leçon 10.wav";
    QTest::newRow("leading zeros aside") << "Leçon 02.wav"
                                         << "Leçon 3.wav";
    // Both numbers are 2, so the tie falls back to the characters, where '0' comes before '2'.
    // Without this the two names would have no fixed order.
    QTest::newRow("same number: as written") << "Leçon 02.wav"
                                             << "Leçon 2.wav";
    // By character code 'B' (66) precedes 'a' (97), so a plain comparison would reverse this pair.
    QTest::newRow("letter case aside") << "alpha.wav"
                                       << "Beta.wav";
    QTest::newRow("numbers within words") << "piste9b.mp3"
                                          << "piste10a.mp3";
    QTest::newRow("a shorter name first") << "Leçon"
                                          << "Leçon 1";
}

void TestMedia::readingOrder() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The qualified name is needed: inside this class a bare readingOrder would find the test slot
    // itself.
    QVERIFY(atelier::media::readingOrder(first, second));
    // The reversed and equal cases check that the order is strict, as a sort comparator has to be.
    // An \"equal or before\" result would pass the first check and fail the last.
    QVERIFY(!atelier::media::readingOrder(second, first));
    QVERIFY(!atelier::media::readingOrder(first, first));
}

void TestMedia::probeFields_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("wav") << "tone.wav"
                         << "WAV"
                         << "" << 11025 << 1;
    QTest::newRow("flac") << "tone.flac"
                          << "FLAC"
                          << "" << 22050 << 2;
    QTest::newRow("vorbis") << "tone.ogg"
                            << "Ogg Vorbis"
                            << "" << 44100 << 2;
    QTest::newRow("opus") << "tone.opus"
                          << "Opus"
                          << "" << 48000 << 2;
    QTest::newRow("m4a") << "tone.m4a"
                         << "AAC"
                         << "" << 44100 << 2;
    // The accents and the spaced colon check that the tag's text is decoded whole, not merely
    // found.
    QTest::newRow("mp3 with title") << "titled.mp3"
                                    << "MP3"
                                    << "Leçon un : le marché" << 22050 << 1;
}

void TestMedia::probeFields() {
    QFETCH(QString, file);
    const AudioInfo info = probe(fixture(file));
    QVERIFY2(info.ok(), qPrintable(info.error));
    QTEST(info.format, "format");
    QTEST(info.title, "title");
    QTEST(info.rate, "rate");
    QTEST(info.channels, "channels");
    // An MP3's length includes the encoder's delay and padding (a frame or two).
    QVERIFY2(qAbs(info.durationMs - kToneMs) <= 80, qPrintable(QString::number(info.durationMs)));
}

void TestMedia::analysis_data() {
    // The same rows serve here, but analysis() fetches only the file column: whatever the source's
    // rate and channels, the result has one rate.
    probeFields_data();
}

void TestMedia::analysis() {
    QFETCH(QString, file);
    Progress progress;
    const Analysis a = decodeForAnalysis(fixture(file), progress.control());
    QVERIFY2(a.ok(), qPrintable(a.error));
    QCOMPARE(a.rate, kAnalysisRate);
    // 1500 ms is 1.5 * kAnalysisRate samples. The 5% allowed below comes to 75 ms either way.
    const auto expected = double(kToneMs) * kAnalysisRate / 1000;
    QVERIFY2(qAbs(double(a.samples.size()) - expected) <= 0.05 * expected,
             qPrintable(QString::number(a.samples.size())));
    // Away from the edges, where codecs fade in and out: the tone, whole.
    const std::size_t skip = kAnalysisRate / 10;
    const float* middle = a.samples.data() + skip;
    // A tenth of a second goes at each end. The length check above has already returned if the
    // sound is too short, so this unsigned subtraction cannot wrap.
    const std::size_t count = a.samples.size() - 2 * skip;
    // The expected level is about 0.354. Two equal channels summed instead of averaged on the way
    // to mono would double it and fail here.
    QVERIFY2(qAbs(soundcheck::rms(middle, count) - kToneRms) < 0.03,
             qPrintable(QString::number(soundcheck::rms(middle, count))));
    // A wrong resampling ratio shows as a shifted pitch. About 1.3 s of tone holds some 570
    // periods, enough to make 3 Hz a fair margin.
    QVERIFY(qAbs(soundcheck::frequency(middle, count, kAnalysisRate) - 440) < 3);
    // Both ends of the range are allowed. A NaN fails as well, because its comparisons are false.
    for (float s : a.samples)
        QVERIFY(s >= -1.0f && s <= 1.0f);

    // Must come before front() and back(), which are undefined on an empty vector.
    QVERIFY(!progress.shares.empty());
    QVERIFY(progress.rises());
    QCOMPARE(progress.shares.front(), 0.0);
    QCOMPARE(progress.shares.back(), 1.0);
    // Keeps reporting coarse: the number of calls must not follow the number of samples.
    QVERIFY(progress.shares.size() <= 300);
}

void TestMedia::refusals_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    const QString dir = work_.path();
    QTest::newRow("missing") << dir + QStringLiteral("/absent.mp3")
                             << "Le fichier « absent.mp3 » est introuvable.";
    // The table is filled before its first row runs, so folders and files made in this function
    // are on disk when refusals() opens them.
    QDir(dir).mkdir(QStringLiteral("folder.mp3"));
    QTest::newRow("folder") << dir + QStringLiteral("/folder.mp3")
                            << "« folder.mp3 » n'est pas un fichier. Choisissez un enregistrement.";
    QTest::newRow("text named .mp3")
        << fixture(QStringLiteral("text.mp3"))
        << "Le fichier « text.mp3 » n'est pas un enregistrement que l'atelier sait lire.";
    QTest::newRow("text") << fixture(QStringLiteral("speech.txt"))
                          << "Le fichier « speech.txt » n'est pas un enregistrement que "
                             "l'atelier sait lire.";
    // The temporary QFile creates the file and closes it at the end of the statement, leaving zero
    // bytes behind.
    QFile(dir + QStringLiteral("/empty.wav")).open(QIODevice::WriteOnly);
    QTest::newRow("empty") << dir + QStringLiteral("/empty.wav")
                           << "Le fichier « empty.wav » n'est pas un enregistrement que "
                              "l'atelier sait lire.";
    // The container is recognised but holds no sound, which gets its own message instead of the
    // one for unknown files.
    QTest::newRow("no sound") << fixture(QStringLiteral("nosound.mka"))
                              << "Le fichier « nosound.mka » ne contient aucun son.";
    QTest::newRow("cut wav")
        << fixture(QStringLiteral("cut.wav"))
        << "L'enregistrement « cut.wav » est incomplet ou abîmé : l'atelier n'en "
           "lit que 0,7 s sur 1,5 s. Copiez-le de nouveau depuis "
           "l'original.";
    // Without the index the full length is unknown, so this message names no durations, unlike the
    // next row's.
    QTest::newRow("cut m4a, index lost")
        << fixture(QStringLiteral("cut.m4a"))
        << "L'enregistrement « cut.m4a » est incomplet ou abîmé. Copiez-le de nouveau depuis "
           "l'original.";
    QTest::newRow("cut m4a, index kept") << fixture(QStringLiteral("cut-front.m4a"))
                                         << "L'enregistrement « cut-front.m4a » est incomplet ou "
                                            "abîmé : l'atelier n'en lit que 0,7 s "
                                            "sur 1,5 s. Copiez-le de nouveau depuis l'original.";
    const QString longFile = dir + QStringLiteral("/longer.wav");
    // 91 * 60 + 5 = 5465 s, shown as 1 h 31 min and just past the 90-minute limit. The silent
    // writer extends the file instead of filling it, so the row costs little.
    soundcheck::writeSilentWav(longFile, 8000, 91 * 60 + 5);
    QTest::newRow("too long") << longFile
                              << "L'enregistrement « longer.wav » dure 1 h 31 min : une leçon ne "
                                 "peut pas dépasser 90 minutes. Coupez-le en leçons plus courtes.";
}

void TestMedia::refusals() {
    QFETCH(QString, path);
    QFETCH(QString, message);
    QCOMPARE(probe(path).error, message);
    const Analysis a = decodeForAnalysis(path);
    // A caller may start from any of the three functions, so each must give the same words for the
    // same file.
    QCOMPARE(a.error, message);
    // No partial sound comes with a refusal.
    QVERIFY(a.samples.empty());
    const QString target = work_.filePath(QStringLiteral("refused.mp3"));
    QCOMPARE(convertToMp3(path, target, {}), message);
    QVERIFY(!QFile::exists(target));
}

void TestMedia::cutWhileDecoding_data() {
    // Headers that give the length while nothing shows the cut before decoding.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("length");
    QTest::newRow("flac") << fixture(QStringLiteral("tone.flac")) << "1,5 s";
    QTest::newRow("mp3 with Xing header")
        << qEnvironmentVariable("VELLACOR_FIXTURES") + QStringLiteral("/vbr-xing.mp3") << "2,0 s";
}

void TestMedia::cutWhileDecoding() {
    QFETCH(QString, source);
    QFETCH(QString, length);
    const QString name = QStringLiteral("cut-") + QFileInfo(source).fileName();
    const QString cut = work_.filePath(name);
    // Half the bytes keep the header, with its full length, and drop the later frames. A missing
    // source fails here too, since writeCut cannot open it.
    QVERIFY(soundcheck::writeCut(source, cut, QFileInfo(source).size() / 2));
    const Analysis a = decodeForAnalysis(cut);
    const QString start =
        QStringLiteral("L'enregistrement « %1 » est incomplet ou abîmé : l'atelier n'en lit que ")
            .arg(name);
    // The seconds actually read are left unchecked, because half the bytes need not be half the
    // time. The text on both sides of that figure is compared instead.
    QVERIFY2(a.error.startsWith(start), qPrintable(a.error));
    QVERIFY2(a.error.endsWith(
                 QStringLiteral(" sur %1. Copiez-le de nouveau depuis l'original.").arg(length)),
             qPrintable(a.error));
    QVERIFY(a.samples.empty());
    const QString target = work_.filePath(QStringLiteral("cut.mp3"));
    // The cut comes to light after part of the sound has been decoded, and even so no target may
    // remain.
    QCOMPARE(convertToMp3(cut, target, {}), a.error);
    QVERIFY(!QFile::exists(target));
}

void TestMedia::brokenMp3s_data() {
    // The station's corpus of broken MP3s (tests/fixtures/broken/README.md):
    // what a player may skip over, the workshop takes; lying headers do not
    // make a short file "too long"; a file a third of whose frames are broken
    // is refused, not turned into a course with holes.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal"); // the start of the message, empty when taken
    // Stops before the point where the wording varies: a message with the seconds read and one
    // without both start this way.
    const QString damaged = QStringLiteral("L'enregistrement « %1 » est incomplet ou abîmé");
    const QString notAudio =
        QStringLiteral("Le fichier « %1 » n'est pas un enregistrement que l'atelier sait lire.");
    for (const char* taken :
         {"crc-errors.mp3", "id3v2-huge-picture.mp3", "vbri-lies.mp3", "xing-frames-too-many.mp3",
          "xing-frames-too-few.mp3", "rate-change.mp3", "channel-change.mp3", "mpeg25-8k.mp3",
          "tag-in-mid-stream.mp3"})
        QTest::newRow(taken) << taken << "";
    for (const char* refused : {"zero-bytes.mp3", "random-bytes.mp3", "id3v2-only.mp3",
                                "sync-in-random.mp3", "cut-mid-frame.mp3"})
        QTest::newRow(refused) << refused << notAudio.arg(QLatin1String(refused));
    QTest::newRow("garbage-between-frames.mp3")
        << "garbage-between-frames.mp3" << damaged.arg(QLatin1String("garbage-between-frames.mp3"));
}

void TestMedia::brokenMp3s() {
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    const QString path =
        qEnvironmentVariable("VELLACOR_FIXTURES") + QStringLiteral("/broken/") + file;
    const AudioInfo info = probe(path);
    // Checked for refused files as well: a false frame count in a header must not turn into an
    // overlong duration.
    QVERIFY(info.durationMs <= qint64(kLongestLessonSeconds) * 1000);
    const Analysis a = decodeForAnalysis(path);
    if (refusal.isEmpty()) {
        QVERIFY2(a.ok(), qPrintable(a.error));
        // Asks for just over 50 ms of sound, since broken frames make an exact length meaningless
        // here.
        QVERIFY(a.samples.size() > kAnalysisRate / 20);
        for (float s : a.samples)
            QVERIFY(std::isfinite(s) && s >= -1.0f && s <= 1.0f);
    } else {
        QVERIFY2(a.error.startsWith(refusal), qPrintable(a.error));
        QVERIFY(a.samples.empty());
    }
}

void TestMedia::conversion_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("mono");
    QTest::addColumn<int>("kbps");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QString>("title");
    // LAME leaves out its Info header (exact length, encoder delay) when it
    // does not fit in one frame: at 48 kbit/s and below for 16 to 24 kHz.
    QTest::addColumn<bool>("exact");
    const QString dir = work_.path() + QLatin1Char('/');
    QTest::newRow("wav 11025 mono")
        << fixture(QStringLiteral("tone.wav")) << true << 32 << 11025 << 1 << "" << true;
    QTest::newRow("flac 22050 stereo")
        << fixture(QStringLiteral("tone.flac")) << false << 64 << 22050 << 2 << "" << true;
    QTest::newRow("flac 22050 to mono")
        << fixture(QStringLiteral("tone.flac")) << true << 64 << 22050 << 1 << "" << true;
    QTest::newRow("vorbis 44100 to mono")
        << fixture(QStringLiteral("tone.ogg")) << true << 64 << 44100 << 1 << "" << true;
    QTest::newRow("opus 48000 stereo")
        << fixture(QStringLiteral("tone.opus")) << false << 96 << 48000 << 2 << "" << true;
    QTest::newRow("m4a 44100 stereo")
        << fixture(QStringLiteral("tone.m4a")) << false << 128 << 44100 << 2 << "" << true;
    // The one row without the Info header. At 22050 Hz a frame takes 72 * kbps * 1000 / 22050
    // bytes: about 156 at 48 kbit/s, against 208 at 64. The 11025 Hz rows also reach 208, at 32
    // kbit/s, and keep theirs.
    QTest::newRow("mp3 title kept") << fixture(QStringLiteral("titled.mp3")) << true << 48 << 22050
                                    << 1 << "Leçon un : le marché" << false;
    // Not asking for mono never adds a channel: one channel in gives one channel out.
    QTest::newRow("mono source stays mono")
        << fixture(QStringLiteral("tone.wav")) << false << 32 << 11025 << 1 << "" << true;
    QTest::newRow("wav 44100 stereo")
        << dir + QStringLiteral("r44100.wav") << false << 192 << 44100 << 2 << "" << true;
    QTest::newRow("96000 brought to 48000")
        << dir + QStringLiteral("r96000.wav") << true << 64 << 48000 << 1 << "" << true;
    QTest::newRow("7000 brought to 8000")
        << dir + QStringLiteral("r7000.wav") << true << 32 << 8000 << 1 << "" << true;
}

void TestMedia::conversion() {
    QFETCH(QString, source);
    QFETCH(bool, mono);
    QFETCH(int, kbps);
    QFETCH(int, rate);
    QFETCH(int, channels);
    const QString target = work_.filePath(QStringLiteral("out/lesson.mp3"));
    QDir(work_.path()).mkpath(QStringLiteral("out"));
    // The rows share one target. Without this, a conversion that wrote nothing could pass on the
    // previous row's file.
    QFile::remove(target);
    Progress progress;
    const QString error = convertToMp3(source, target, {kbps, mono}, progress.control());
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The folder must hold the finished MP3 alone, with no working file left beside it.
    QCOMPARE(filesIn(work_.filePath(QStringLiteral("out"))),
             QStringList{QStringLiteral("lesson.mp3")});
    QVERIFY(progress.rises());
    QCOMPARE(progress.shares.back(), 1.0);

    const AudioInfo info = probe(target);
    QVERIFY2(info.ok(), qPrintable(info.error));
    QCOMPARE(info.format, QStringLiteral("MP3"));
    QCOMPARE(info.rate, rate);
    QCOMPARE(info.channels, channels);
    QTEST(info.title, "title");

    // The station plays it: its exact length from the Info header, the tone.
    const soundcheck::Played played = soundcheck::playMp3(target);
    QVERIFY(played.opened);
    QCOMPARE(played.rate, rate);
    QTEST(played.exactLength, "exact");
    // Within two frames of the source's length; three without the Info
    // header, since the encoder's delay and padding are then played.
    const qint64 expected = probe(source).durationMs * rate / 1000;
    // 1152 is the frame size from 32 kHz up; lower rates use 576, so the margin there is twice as
    // many frames. At 22050 Hz without the header it is 3456 samples, about 157 ms.
    const qint64 slack = (played.exactLength ? 2 : 3) * 1152;
    QVERIFY2(qAbs(played.frames() - expected) <= slack,
             qPrintable(QStringLiteral("%1 frames for %2").arg(played.frames()).arg(expected)));
    // The length announced before playing must equal the frames really decoded, to the sample.
    if (played.exactLength) QCOMPARE(played.headerLength, played.frames());
    // Dividing before doubling keeps the offset even, so the middle begins on a left sample: 11025
    // / 10 = 1102 frames, or 2204 floats.
    const std::size_t skip = std::size_t(rate / 10) * 2;
    const float* middle = played.stereo.data() + skip;
    const std::size_t count = played.stereo.size() - 2 * skip;
    // A stride of 2 reads the left channel. This works for mono targets too, since playMp3
    // collects two floats per frame.
    const double level = soundcheck::rms(middle, count, 2);
    // Slightly wider than the margin in analysis(), as the tone has been through one more lossy
    // encoding.
    QVERIFY2(qAbs(level - kToneRms) < 0.04, qPrintable(QString::number(level)));
    QVERIFY(qAbs(soundcheck::frequency(middle, count, rate, 2) - 440) < 3);
}

void TestMedia::unreadable() {
    // Permission bits do not stop root, so the file would open and the expected message would
    // never come.
    if (geteuid() == 0) QSKIP("root reads every file");
    const QString path = work_.filePath(QStringLiteral("locked.wav"));
    // Works on a copy, so the shared fixture keeps its permissions.
    QVERIFY(QFile::copy(fixture(QStringLiteral("tone.wav")), path));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QCOMPARE(probe(path).error, QStringLiteral("Le fichier « locked.wav » ne peut pas être lu. "
                                               "Vérifiez qu'il vous est permis de le lire."));
}

void TestMedia::failedConversionKeepsTarget() {
    // A failure replaces nothing: the course's previous MP3 stays whole.
    const QString target = work_.filePath(QStringLiteral("kept/lesson.mp3"));
    QDir(work_.path()).mkpath(QStringLiteral("kept"));
    {
        // The inner block closes the file, which writes \"previous\" to disk before the conversion
        // runs.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
    }
    // This source is accepted far enough to know its length but proves incomplete, so the failure
    // is one of reading, with a target already in place.
    QVERIFY(!convertToMp3(fixture(QStringLiteral("cut-front.m4a")), target, {}).isEmpty());
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("previous"));
    // The old file must be intact and also alone: a working file left by the failed attempt would
    // show here.
    QCOMPARE(filesIn(work_.filePath(QStringLiteral("kept"))),
             QStringList{QStringLiteral("lesson.mp3")});

    // The source is good and the folder missing, so the error names the target. The folder is not
    // created on the caller's behalf.
    const QString nowhere = work_.filePath(QStringLiteral("absent/lesson.mp3"));
    QCOMPARE(convertToMp3(fixture(QStringLiteral("tone.wav")), nowhere, {}),
             QStringLiteral("Le fichier « lesson.mp3 » ne peut pas être écrit. Vérifiez que son "
                            "dossier existe, qu'il vous est permis d'y écrire et que le disque "
                            "n'est pas plein."));
}

void TestMedia::cancel() {
    const QString source = work_.filePath(QStringLiteral("long.wav"));
    // The control keeps a pointer to this flag, so the flag has to outlive each task that uses the
    // control.
    std::atomic<bool> stop{false};
    std::vector<double> shares;
    atelier::TaskControl control;
    control.cancel = &stop;
    control.progress = [&](double share) {
        shares.push_back(share);
        // Setting the flag from the progress callback stops the task at a known share, not after a
        // delay that depends on the machine's speed.
        if (share > 0.3) stop = true;
    };

    const Analysis a = decodeForAnalysis(source, control);
    QVERIFY(a.cancelled);
    // Cancelling is not an error: the message is empty while ok() is false, so a caller must look
    // at `cancelled` before showing `error`.
    QVERIFY(a.error.isEmpty());
    QVERIFY(!a.ok());
    // The request comes just after 0.3, so the task has about a fifth of the work, 6 s of sound,
    // in which to notice it.
    QVERIFY(shares.back() < 0.5);

    // The same control is used again. With the flag still set the conversion would be cancelled
    // from the outset, and old shares would mix with the new ones.
    stop = false;
    shares.clear();
    const QString dir = work_.filePath(QStringLiteral("cancel"));
    QDir(work_.path()).mkpath(QStringLiteral("cancel"));
    const QString error = convertToMp3(source, dir + QStringLiteral("/lesson.mp3"), {}, control);
    // convertToMp3 returns just a string, empty on success, so here a cancel has to come back as a
    // message.
    QCOMPARE(error, QStringLiteral("La conversion de « long.wav » a été arrêtée : aucun fichier "
                                   "n'a été écrit."));
    QVERIFY(shares.back() < 0.5);
    // The folder was created above, so an empty list really means that no partial MP3 was left.
    QCOMPARE(filesIn(dir), QStringList{});
}

// Runs on QCoreApplication, so no display is needed. The .moc include after it is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestMedia)
#include "tst_media.moc"
