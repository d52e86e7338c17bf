// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 10,000 random gestures of a pupil on the station, with the real player
// component on a null output playing in real time (twice as fast): titles
// clicked and double-clicked, play/pause, stop, drags of the position slider,
// volume moves, the about box opened and closed, with short runs of the event
// loop in between so the component's events flow. The run must end (no crash),
// every gesture must return (a watchdog aborts after 5 s), the thread count
// must stay bounded and resident memory flat, and the station must still play.
//
// The gestures come from a seeded generator; the seed is printed, and
// VELLACOR_MONKEY_SEED replays it (the timing of the component's events
// still varies from run to run).

#include "Controls.h"
#include "ProcessStats.h"
#include "about/AboutBox.h"
#include "about/MoveTimer.h"
#include "audio/Mp3Player.h"
#include "audio/NullOutput.h"
#include "player/PageRendering.h"
#include "player/PlayerForm.h"
#include "ui/ErrorBox.h"
#include "widgets/ListBox.h"
#include "widgets/Slider.h"
#include "widgets/SpeedButton.h"

#include <QApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

constexpr int kGestures = 10000;
// Resident memory and threads are compared from this gesture on.
constexpr int kWarmUp = 1000;
constexpr int kGestureLimitMs = 5000;
constexpr int kExtraThreads = 8;
constexpr qint64 kMaxGrowthKb = 20 * 1024;

enum class Gesture { Title, DoubleTitle, PlayPause, Stop, Drag, Volume, About };
constexpr std::array<const char*, 7> kNames{"title", "double-click", "play/pause", "stop",
                                            "drag",  "volume",       "about box"};
// Relative weights, in the order of Gesture.
constexpr std::array<int, 7> kWeights{20, 8, 20, 10, 20, 15, 7};

// Aborts the process when one gesture has not returned within the limit: a
// deadlocked UI thread cannot fail the test by itself.
class Watchdog {
public:
    Watchdog(int limitMs, quint32 seed)
        : limit_(limitMs), seed_(seed), thread_([this] { run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void begin(int index, Gesture gesture) {
        std::lock_guard lock(mutex_);
        index_ = index;
        gesture_ = gesture;
        started_ = Clock::now();
        busy_ = true;
    }
    void end() {
        std::lock_guard lock(mutex_);
        busy_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    void run() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            wake_.wait_for(lock, std::chrono::milliseconds(100));
            if (busy_ && Clock::now() - started_ > std::chrono::milliseconds(limit_)) {
                std::fprintf(stderr,
                             "FAIL: gesture %d (%s) has not returned after %d ms (seed %u)\n",
                             index_, kNames[std::size_t(gesture_)], limit_, seed_);
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const int limit_;
    const quint32 seed_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;
    bool busy_ = false;
    int index_ = -1;
    Gesture gesture_ = Gesture::Title;
    Clock::time_point started_;
    std::thread thread_; // last: starts once everything above exists
};

// Runs the event loop for `ms` milliseconds (0: what is pending now).
void runEvents(int ms) {
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

quint32 seedFromEnvironment() {
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("VELLACOR_MONKEY_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::global()->generate();
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString previousFolder_;
    QStringList boxes_;
    QStringList errors_;
    QRandomGenerator random_;
    std::unique_ptr<TPlayerForm> form_;
    TFap* about_ = nullptr;
    int playerState_ = -1;
    std::array<int, 4> stateEvents_{}; // player-state events by state

    int pick(int bound) { return int(random_.bounded(quint32(bound))); }
    void makeContentFolder();
    void startStation();
    void perform(Gesture gesture);
    void clickTitle(bool twice);
    void dragSlider();
    void moveVolume();
    void openAndCloseAbout();

private Q_SLOTS:
    void initTestCase();
    void tenThousandGestures();
    void cleanupTestCase();
};

void TestMonkey::initTestCase() {
    QVERIFY(folder_.isValid());
    ui::setErrorPresenter([this](const QString& text) { errors_ << text; });
    makeContentFolder();
}

void TestMonkey::cleanupTestCase() {
    form_.reset(); // joins the player thread; the about box goes with the window
    ui::setErrorPresenter({});
    if (!previousFolder_.isEmpty()) QDir::setCurrent(previousFolder_);
}

// Albums of the small fixtures, and two whose MP3 cannot be decoded.
void TestMonkey::makeContentFolder() {
    const QDir fixtures(qEnvironmentVariable("VELLACOR_FIXTURES"));
    const QDir root(folder_.path());
    const std::array<std::pair<const char*, const char*>, 4> albums{
        {{"01 Cbr", "cbr.mp3"},
         {"02 Mono", "mono.mp3"},
         {"03 Vbr", "vbr-xing.mp3"},
         {"04 Tone", "tone-440-880.mp3"}}};
    for (const auto& [album, file] : albums) {
        const QString folder = QString::fromLatin1(album);
        QVERIFY(root.mkpath(folder));
        const QString name = QString::fromLatin1(file);
        QVERIFY(QFile::copy(fixtures.filePath(name), root.filePath(folder + u'/' + name)));
    }
    QVERIFY(root.mkpath(QStringLiteral("05 Broken")));
    QFile text(root.filePath(QStringLiteral("05 Broken/Broken.mp3")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Not a sound at all, only a few words of text.\n");
    text.close();
    QVERIFY(root.mkpath(QStringLiteral("06 Empty")));
    QFile empty(root.filePath(QStringLiteral("06 Empty/Empty.mp3")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
}

void TestMonkey::startStation() {
    auto player = std::make_unique<audio::Mp3Player>([] {
        return std::make_unique<audio::NullOutput>(audio::NullOutputOptions{2.0, 1024, 0.25});
    });
    connect(player.get(), &audio::AudioPlayer::NotifyPlayerState, this,
            [this](audio::PlayerState reported) {
                const int state = int(reported);
                playerState_ = state;
                if (state >= 0 && state < int(stateEvents_.size()))
                    ++stateEvents_[std::size_t(state)];
            });
    form_ = std::make_unique<TPlayerForm>(std::move(player));
    form_->setScreenSizeForLayout({1024, 768});
    form_->setMessagePresenter([this](const QString& title, const ui::PupilMessage& message) {
        boxes_ << title + u'|' + message.details;
    });
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(folder_.path());
    form_->FormCreate();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    about_ = new TFap(form_.get());
    form_->setAboutBox(about_);
    QCOMPARE(findControl<widgets::ListBox>(*form_, "ListeTitres")->count(), 6);
    QVERIFY(findControl<widgets::TSlider>(*form_, "PositionSlider") != nullptr);
}

void TestMonkey::clickTitle(bool twice) {
    widgets::ListBox* list = findControl<widgets::ListBox>(*form_, "ListeTitres");
    const QPoint at = list->visualItemRect(list->item(pick(list->count()))).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Takes the thumb (now and then the track beside it, or with the right button),
// moves it about, with events flowing while it is held, and lets it go.
void TestMonkey::dragSlider() {
    widgets::TSlider* slider = findControl<widgets::TSlider>(*form_, "PositionSlider");
    const widgets::EdgeRect thumb = slider->thumbRect();
    QPoint at((thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
    if (pick(8) == 0) at.setX(1 + pick(slider->width() - 1));
    const Qt::MouseButton button = pick(10) == 0 ? Qt::RightButton : Qt::LeftButton;
    QTest::mousePress(slider, button, {}, at);
    for (int moves = 1 + pick(4); moves > 0; --moves) {
        // Sometimes beyond either end of the track or below it.
        at = QPoint(pick(slider->width() + 40) - 20, 1 + pick(slider->height() + 20));
        QTest::mouseMove(slider, at);
        runEvents(pick(3));
    }
    QTest::mouseRelease(slider, button, {}, at);
}

// The keys of a track bar, or a click somewhere on it. A greyed-out track bar
// (output closed) takes neither.
void TestMonkey::moveVolume() {
    QSlider* bar = findControl<QSlider>(*form_, "MasterTrackBar");
    if (pick(3) == 0) {
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          QPoint(1 + pick(bar->width() - 1), bar->height() / 2));
        return;
    }
    static constexpr std::array<Qt::Key, 8> keys{Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,
                                                 Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                                 Qt::Key_Home, Qt::Key_End};
    QTest::keyClick(bar, keys[std::size_t(pick(int(keys.size())))]);
}

// The "?" button shows the box modally; a timer closes it from inside its own
// event loop, by its "FERMER" button or as the window system would.
void TestMonkey::openAndCloseAbout() {
    const bool byButton = pick(2) == 0;
    QTimer::singleShot(5 + pick(40), about_, [box = about_, byButton] {
        if (byButton)
            QTest::mouseClick(box->SpeedButton1, Qt::LeftButton);
        else
            box->reject();
    });
    QTest::mouseClick(findControl<widgets::SpeedButton>(*form_, "Aide"), Qt::LeftButton);
}

void TestMonkey::perform(Gesture gesture) {
    switch (gesture) {
    case Gesture::Title:
        return clickTitle(false);
    case Gesture::DoubleTitle:
        return clickTitle(true);
    case Gesture::PlayPause:
        return QTest::mouseClick(findControl<widgets::SpeedButton>(*form_, "LecturePiste"),
                                 Qt::LeftButton);
    case Gesture::Stop:
        return QTest::mouseClick(findControl<widgets::SpeedButton>(*form_, "ArretPiste"),
                                 Qt::LeftButton);
    case Gesture::Drag:
        return dragSlider();
    case Gesture::Volume:
        return moveVolume();
    case Gesture::About:
        return openAndCloseAbout();
    }
}

void TestMonkey::tenThousandGestures() {
    const quint32 seed = seedFromEnvironment();
    qInfo("seed %u (VELLACOR_MONKEY_SEED=%u replays these gestures)", seed, seed);
    random_.seed(seed);
    startStation();
    runEvents(200);

    Watchdog watchdog(kGestureLimitMs, seed);
    const int startThreads = stress::threadCount();
    const qint64 startKb = stress::residentKb();
    int baseThreads = startThreads;
    int maxThreads = startThreads;
    qint64 warmKb = -1;
    std::array<int, 7> done{};
    int totalWeight = 0;
    for (int w : kWeights)
        totalWeight += w;

    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kGestures; ++i) {
        if (i == kWarmUp) {
            warmKb = stress::residentKb();
            baseThreads = stress::threadCount();
        }
        int roll = pick(totalWeight);
        std::size_t g = 0;
        while (roll >= kWeights[g])
            roll -= kWeights[g++];
        const auto gesture = Gesture(g);
        watchdog.begin(i, gesture);
        perform(gesture);
        runEvents(pick(5));
        watchdog.end();
        ++done[g];

        maxThreads = std::max(maxThreads, stress::threadCount());
        QVERIFY2(int(form_->listening().state()) >= 0 && int(form_->listening().state()) <= 2,
                 qPrintable(QString::number(i)));
        QVERIFY(findControl<widgets::TSlider>(*form_, "PositionSlider")->Position() >= 0 &&
                findControl<widgets::TSlider>(*form_, "PositionSlider")->Position() <= 400);
        QVERIFY(findControl<QSlider>(*form_, "MasterTrackBar")->value() >= 0 &&
                findControl<QSlider>(*form_, "MasterTrackBar")->value() <= 100);
    }
    const double wall = double(clock.elapsed()) / 1000;
    runEvents(300); // the last scroller threads end
    const int endThreads = stress::threadCount();
    const qint64 endKb = stress::residentKb();

    QString counts;
    for (std::size_t g = 0; g < done.size(); ++g)
        counts += QStringLiteral(" %1 %2,").arg(done[g]).arg(QLatin1String(kNames[g]));
    const auto openRefused = boxes_.filter(QStringLiteral("Erreur|Cannot Open Input (")).size();
    qInfo("%d gestures in %.1f s:%s", kGestures, wall, qPrintable(counts));
    qInfo(
        "player states: %d stopped, %d playing, %d paused, %d ends of stream; refusal boxes: %lld "
        "open, %lld play",
        stateEvents_[0], stateEvents_[1], stateEvents_[2], stateEvents_[3], qlonglong(openRefused),
        qlonglong(boxes_.size() - openRefused));
    qInfo("threads: %d at the start, %d after %d gestures, at most %d, %d at the end", startThreads,
          baseThreads, kWarmUp, maxThreads, endThreads);
    qInfo("resident memory: %lld kB at the start, %lld kB after %d gestures, %lld kB at the end "
          "(growth %lld kB)",
          startKb, warmKb, kWarmUp, endKb, endKb - warmKb);

    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
    QVERIFY2(maxThreads <= std::max(startThreads, baseThreads) + kExtraThreads,
             "the thread count grows");
    QVERIFY(endThreads <= baseThreads + 1);
    if (stress::kUnderSanitizer)
        qInfo("under a sanitizer: resident memory not compared (its own bookkeeping grows)");
    else
        QVERIFY2(endKb - warmKb < kMaxGrowthKb, "resident memory grows");

    // The broken albums were refused, and only refusals were shown.
    QVERIFY(openRefused > 0);
    // The monkey really listened: titles played, some to their end.
    QVERIFY(stateEvents_[1] > 100 && stateEvents_[3] > 0);
    for (const QString& box : std::as_const(boxes_))
        QVERIFY2(box.startsWith(QStringLiteral("Erreur|Cannot Open Input (")) ||
                     box.startsWith(QStringLiteral("Erreur|Cannot Play Stream (")),
                 qPrintable(box));

    // After all that, the station still plays a title to its end.
    QTest::mouseClick(findControl<widgets::SpeedButton>(*form_, "ArretPiste"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(playerState_, int(audio::PlayerState::Stopped), 5000);
    findControl<widgets::ListBox>(*form_, "ListeTitres")->setCurrentRow(0);
    form_->ListeDblClick();
    QTRY_COMPARE_WITH_TIMEOUT(playerState_, int(audio::PlayerState::Playing), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(playerState_, int(audio::PlayerState::EndOfStream), 10000);
    QCOMPARE(MoveTimer::runningCount(), 0);
}

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    player::drawPagesInSoftware();
    QApplication application(argc, argv);
    TestMonkey test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_monkey.moc"
