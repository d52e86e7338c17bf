// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The microphone recorder on a fake capture source: how long a recording is,
// the longest, replacing and dropping, a microphone lost or missing, the level.

#include "FakeCapture.h"
#include "audio/VoiceRecorder.h"

#include <QElapsedTimer>
#include <QTest>
#include <cmath>

using namespace audio;
using namespace audiotest;

namespace {

struct RecEvent {
    QString name;
    double x = 0, y = 0;
};

// Every signal of a recorder, in order.
struct Log {
    explicit Log(AudioRecorder* r) {
        auto add = [this](const char* n, double x, double y) {
            events.push_back({QString::fromLatin1(n), x, y});
        };
        QObject::connect(r, &AudioRecorder::NotifyMicrophone, r,
                         [add](bool a) { add("Microphone", a ? 1 : 0, 0); });
        QObject::connect(r, &AudioRecorder::NotifyRecordingStarted, r,
                         [add](int rate) { add("Started", rate, 0); });
        QObject::connect(r, &AudioRecorder::NotifyRecordingStopped, r,
                         [add](RecordingEnd why, double s) { add("Stopped", int(why), s); });
        QObject::connect(r, &AudioRecorder::NotifyInputLevel, r,
                         [add](float peak, float rms) { add("Level", peak, rms); });
    }
    std::vector<RecEvent> events;

    int find(const char* name, int from = 0) const {
        for (int i = std::max(0, from); i < int(events.size()); ++i)
            if (events[std::size_t(i)].name == QLatin1String(name)) return i;
        return -1;
    }
    int count(const char* name) const {
        int n = 0;
        for (const RecEvent& e : events)
            n += e.name == QLatin1String(name) ? 1 : 0;
        return n;
    }
    bool waitFor(const char* name, int from = 0, int timeoutMs = 5000) const {
        return QTest::qWaitFor([&] { return find(name, from) >= 0; }, timeoutMs);
    }
    const RecEvent& at(int i) const { return events[std::size_t(i)]; }
    int size() const { return int(events.size()); }
};

// A recorder on a fake microphone, looked for often.
struct Rig {
    explicit Rig(std::chrono::milliseconds maxLength = kMaxRecording) {
        RecorderOptions options;
        options.capture = fakeCapture(mic);
        options.maxLength = maxLength;
        options.probePeriod = std::chrono::milliseconds(100);
        recorder = std::make_unique<VoiceRecorder>(options);
        log = std::make_unique<Log>(recorder.get());
    }
    std::shared_ptr<FakeMicrophone> mic = std::make_shared<FakeMicrophone>();
    std::unique_ptr<VoiceRecorder> recorder;
    std::unique_ptr<Log> log;

    // Records for about `ms` and returns the time it really ran, or -1.
    double recordFor(int ms) {
        const int from = log->size();
        QElapsedTimer clock;
        clock.start();
        recorder->Record();
        if (!log->waitFor("Started", from)) return -1;
        QTest::qWait(std::max(0, ms - int(clock.elapsed())));
        const double ran = double(clock.nsecsElapsed()) / 1e9;
        recorder->StopRecording();
        if (!log->waitFor("Stopped", from)) return -1;
        return ran;
    }
};

double peakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

} // namespace

class RecorderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A recording holds the time from Record to StopRecording, within 20 ms,
    // whatever blocks the device delivers: small ones, large ones the stop
    // waits for, or bursts delivered ahead of time.
    void holdsTheTimeItRan_data() {
        QTest::addColumn<int>("blockMs");
        QTest::addColumn<int>("aheadMs");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("rate");
        QTest::newRow("10 ms blocks, 1.5 s") << 10 << 0 << 1500 << 48000;
        QTest::newRow("10 ms blocks at 44.1 kHz, 0.4 s") << 10 << 0 << 400 << 44100;
        QTest::newRow("80 ms blocks, 1 s") << 80 << 0 << 1000 << 48000;
        QTest::newRow("2 s bursts ahead, 1.5 s") << 2000 << 2000 << 1500 << 48000;
    }
    void holdsTheTimeItRan() {
        QFETCH(int, blockMs);
        QFETCH(int, aheadMs);
        QFETCH(int, ms);
        QFETCH(int, rate);
        Rig rig;
        rig.mic->blockMs = blockMs;
        rig.mic->aheadMs = aheadMs;
        rig.mic->rate = rate;
        const double ran = rig.recordFor(ms);
        QVERIFY(ran > 0);
        const RecEvent& stopped = rig.log->at(rig.log->find("Stopped"));
        QCOMPARE(int(stopped.x), int(RecordingEnd::Asked));
        const VoiceClip clip = rig.recorder->Recording();
        QCOMPARE(clip.rate, rate);
        QCOMPARE(stopped.y, clip.seconds());
        QVERIFY2(std::abs(clip.seconds() - ran) <= 0.020,
                 qPrintable(QStringLiteral("%1 s held, %2 s ran").arg(clip.seconds()).arg(ran)));
        QVERIFY(std::abs(peakOf(*clip.samples) - 0.5) < 0.01); // the tone, not silence
        QVERIFY(!rig.recorder->IsRecording());
        QCOMPARE(rig.mic->opens.load(), 1);
    }

    // At its longest a recording stops by itself, holding exactly that much.
    void stopsByItselfAtTheLongest() {
        QCOMPARE(RecorderOptions{}.maxLength, std::chrono::milliseconds(60000));
        QCOMPARE(kMaxRecording, std::chrono::milliseconds(60000));
        Rig rig(std::chrono::milliseconds(300));
        rig.recorder->Record();
        QVERIFY(rig.log->waitFor("Stopped", 0, 3000));
        QCOMPARE(int(rig.log->at(rig.log->find("Stopped")).x), int(RecordingEnd::LengthCap));
        QCOMPARE(rig.recorder->Recording().samples->size(), std::size_t(48000 * 3 / 10));
        QVERIFY(!rig.recorder->IsRecording());
        rig.recorder->StopRecording(); // too late: nothing
        QTest::qWait(50);
        QCOMPARE(rig.log->count("Stopped"), 1);
    }

    // A new recording replaces the last from its start; Drop forgets it at
    // once, and stops one that runs with nothing of it after.
    void replaceAndDrop() {
        Rig rig;
        QVERIFY(rig.recordFor(300) > 0);
        const VoiceClip first = rig.recorder->Recording();
        QVERIFY(std::abs(first.seconds() - 0.3) < 0.03);

        int from = rig.log->size();
        rig.recorder->Record();
        rig.recorder->Record(); // again while recording: nothing
        QVERIFY(rig.log->waitFor("Started", from));
        QVERIFY(rig.recorder->Recording().empty());
        QTest::qWait(500);
        rig.recorder->StopRecording();
        QVERIFY(rig.log->waitFor("Stopped", from));
        QVERIFY(std::abs(rig.recorder->Recording().seconds() - 0.5) < 0.03);
        QCOMPARE(rig.log->count("Started"), 2);
        QCOMPARE(first.samples->size(), std::size_t(first.seconds() * 48000 + 0.5)); // untouched

        rig.recorder->Drop();
        QVERIFY(rig.recorder->Recording().empty());
        QTest::qWait(50);
        QCOMPARE(rig.log->count("Stopped"), 2); // nothing ran: nothing to report

        from = rig.log->size();
        rig.recorder->Record();
        QVERIFY(rig.log->waitFor("Level", from));
        rig.recorder->Drop();
        QVERIFY(!rig.recorder->IsRecording());
        QVERIFY(rig.log->waitFor("Stopped", from));
        const int dropped = rig.log->find("Stopped", from);
        QCOMPARE(int(rig.log->at(dropped).x), int(RecordingEnd::Dropped));
        QCOMPARE(rig.log->at(dropped).y, 0.0);
        QTest::qWait(150);
        QCOMPARE(rig.log->size(), dropped + 1);
        QVERIFY(rig.recorder->Recording().empty());
        // And the microphone records again.
        QVERIFY(rig.recordFor(200) > 0);
        QVERIFY(std::abs(rig.recorder->Recording().seconds() - 0.2) < 0.03);
    }

    // Record again at once after a stop, while the stop still waits for the
    // device's last block: the first recording ends there, the second starts.
    void recordRightAfterStop() {
        Rig rig;
        rig.mic->blockMs = 80;
        rig.recorder->Record();
        QVERIFY(rig.log->waitFor("Started"));
        QTest::qWait(300);
        rig.recorder->StopRecording();
        rig.recorder->Record();
        QVERIFY(rig.recorder->IsRecording());
        QVERIFY(rig.log->waitFor("Stopped"));
        const int first = rig.log->find("Stopped");
        QVERIFY(rig.log->waitFor("Started", first));
        QCOMPARE(int(rig.log->at(first).x), int(RecordingEnd::Asked));
        QVERIFY2(std::abs(rig.log->at(first).y - 0.3) < 0.03,
                 qPrintable(QString::number(rig.log->at(first).y)));
        QVERIFY(rig.recorder->Recording().empty()); // the second replaces it
        QTest::qWait(200);
        rig.recorder->StopRecording();
        QVERIFY(rig.log->waitFor("Stopped", first + 1));
        QVERIFY(std::abs(rig.recorder->Recording().seconds() - 0.2) < 0.03);
        QCOMPARE(rig.mic->opens.load(), 2);
    }

    // The microphone taken away while recording: what came before is kept,
    // then no microphone; it comes back and records again, no restart.
    void microphoneLostKeepsWhatWasRecorded() {
        Rig rig;
        rig.recorder->Record();
        QVERIFY(rig.log->waitFor("Started"));
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(500);
        rig.mic->gone = true;
        const double ran = double(clock.nsecsElapsed()) / 1e9;
        QVERIFY(rig.log->waitFor("Stopped"));
        const int stopped = rig.log->find("Stopped");
        QCOMPARE(int(rig.log->at(stopped).x), int(RecordingEnd::MicrophoneLost));
        const double kept = rig.recorder->Recording().seconds();
        QVERIFY2(std::abs(kept - ran) <= 0.03,
                 qPrintable(QStringLiteral("%1 s kept, %2 s ran").arg(kept).arg(ran)));
        QVERIFY(!rig.recorder->IsRecording());
        QVERIFY(rig.log->waitFor("Microphone", stopped));
        QCOMPARE(rig.log->at(rig.log->find("Microphone", stopped)).x, 0.0);

        rig.mic->gone = false;
        const int back = rig.log->size();
        QVERIFY(rig.log->waitFor("Microphone", back, 2000));
        QCOMPARE(rig.log->at(rig.log->find("Microphone", back)).x, 1.0);
        QVERIFY(rig.recordFor(200) > 0);
        QVERIFY(std::abs(rig.recorder->Recording().seconds() - 0.2) < 0.03);
    }

    // No microphone, or one that cannot be opened: Record is refused with
    // NotifyMicrophone(false) each time, the last recording kept; a
    // microphone plugged in later is found without a restart.
    void noMicrophoneIsRefused_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("openFails");
        QTest::newRow("none") << false << false;
        QTest::newRow("cannot be opened") << true << true;
    }
    void noMicrophoneIsRefused() {
        QFETCH(bool, present);
        QFETCH(bool, openFails);
        Rig rig;
        rig.recorder->Init();
        QVERIFY(rig.log->waitFor("Microphone"));
        QCOMPARE(rig.log->at(0).x, 1.0);
        QVERIFY(rig.recordFor(200) > 0);
        const VoiceClip kept = rig.recorder->Recording();

        rig.mic->present = present;
        rig.mic->openFails = openFails;
        if (!present) {
            const int from = rig.log->size();
            QVERIFY(rig.log->waitFor("Microphone", from, 2000)); // found gone while idle
            QCOMPARE(rig.log->at(from).x, 0.0);
        }
        for (int i = 0; i < 2; ++i) {
            const int from = rig.log->size();
            rig.recorder->Record();
            QVERIFY(rig.recorder->IsRecording()); // until the answer comes
            QVERIFY(rig.log->waitFor("Microphone", from));
            QCOMPARE(rig.log->at(from).x, 0.0);
            QVERIFY(!rig.recorder->IsRecording());
            QCOMPARE(rig.log->find("Started", from), -1);
        }
        QCOMPARE(rig.recorder->Recording().samples, kept.samples);

        rig.mic->present = true;
        rig.mic->openFails = false;
        const int from = rig.log->size();
        QVERIFY(rig.log->waitFor("Microphone", from, 2000));
        QCOMPARE(rig.log->at(from).x, 1.0);
        QVERIFY(rig.recordFor(200) > 0);
    }

    // The level follows what the microphone hears: the peak and RMS of a
    // tone of that amplitude, about 20 times a second.
    void levelFollowsTheInput_data() {
        QTest::addColumn<float>("amplitude");
        QTest::newRow("silence") << 0.0f;
        QTest::newRow("soft") << 0.1f;
        QTest::newRow("loud") << 0.8f;
    }
    void levelFollowsTheInput() {
        QFETCH(float, amplitude);
        Rig rig;
        rig.mic->amplitude = 0.3f;
        rig.recorder->Record();
        QVERIFY(rig.log->waitFor("Started"));
        QTest::qWait(200);
        rig.mic->amplitude = amplitude;
        QTest::qWait(300);
        const int from = rig.log->size();
        QVERIFY(rig.log->waitFor("Level", from, 1000));
        const RecEvent& level = rig.log->at(rig.log->find("Level", from));
        QVERIFY2(std::abs(level.x - amplitude) < 0.02, qPrintable(QString::number(level.x)));
        QVERIFY2(std::abs(level.y - amplitude / std::sqrt(2.0)) < 0.02,
                 qPrintable(QString::number(level.y)));
        rig.recorder->StopRecording();
        QVERIFY(rig.log->waitFor("Stopped"));
        QVERIFY(rig.log->count("Level") >= 5); // 0.5 s at about 20 a second
        const int after = rig.log->size();
        QTest::qWait(150);
        QCOMPARE(rig.log->find("Level", after), -1);
    }

    // Destroyed while recording: the thread is joined, nothing hangs.
    void destroyedWhileRecording() {
        auto rig = std::make_unique<Rig>();
        rig->recorder->Record();
        QVERIFY(rig->log->waitFor("Level"));
        QElapsedTimer clock;
        clock.start();
        rig->recorder.reset();
        QVERIFY(clock.elapsed() < 2000);
    }
};

QTEST_GUILESS_MAIN(RecorderTest)
#include "tst_recorder.moc"
