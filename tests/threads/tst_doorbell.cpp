// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The doorbell on its own: rings from other threads, the call on the receiver's thread, and
// every way it can go while a ring or a call is pending.
#include "threads/Doorbell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

using threads::Doorbell;

namespace {

constexpr int kWaitMs = 10000;

// Rings `count` times from a thread of its own while this thread runs no event. True when
// every ring returned within the time limit (a ring must never wait for the receiver).
bool ringFromThread(Doorbell& bell, int count) {
    std::atomic<bool> done{false};
    std::thread ringer([&] {
        for (int i = 0; i < count; ++i)
            bell.ring();
        done = true;
    });
    const QDeadlineTimer deadline(kWaitMs);
    while (!done && !deadline.hasExpired())
        QThread::msleep(1);
    const bool inTime = done;
    while (!done) // a blocked ring is released by draining
        QCoreApplication::processEvents();
    ringer.join();
    return inTime;
}

// Calls of a doorbell's callable, and the thread of the last one.
struct Calls {
    std::atomic<int> count{0};
    std::atomic<std::thread::id> thread{};
    std::function<void()> callable() {
        return [this] {
            thread = std::this_thread::get_id();
            ++count;
        };
    }
};

// Counts the socket activations delivered to notifiers of this thread; runs `first` on the
// first one, before the notifier's own handler.
class Activations : public QObject {
public:
    explicit Activations(std::function<void()> first = {}) : first_(std::move(first)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::SockAct &&
            qobject_cast<QSocketNotifier*>(watched) != nullptr && count++ == 0 && first_)
            first_();
        return false;
    }

private:
    std::function<void()> first_;
};

} // namespace

class TestDoorbell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rings made while the receiver's thread is busy give one call, on that thread; a full
    // pipe blocks no ring.
    void ringsCoalesce_data() {
        QTest::addColumn<int>("rings");
        QTest::newRow("one") << 1;
        QTest::newRow("a thousand") << 1000;
        QTest::newRow("more than a pipe holds") << 200000;
    }
    void ringsCoalesce() {
        QFETCH(int, rings);
        QObject receiver;
        Calls calls;
        Doorbell bell(&receiver, calls.callable());
        QVERIFY(ringFromThread(bell, rings));
        QCOMPARE(calls.count.load(), 0); // never from inside ring()
        QTRY_COMPARE_WITH_TIMEOUT(calls.count.load(), 1, kWaitMs);
        QCOMPARE(calls.thread.load(), std::this_thread::get_id());
        QTest::qWait(50);
        QCOMPARE(calls.count.load(), 1);
        // A later ring makes a later call.
        QVERIFY(ringFromThread(bell, 1));
        QTRY_COMPARE_WITH_TIMEOUT(calls.count.load(), 2, kWaitMs);
    }

    // A receiver on another thread with an event loop of its own gets the call there.
    void callOnReceiversThread() {
        Calls calls;
        std::promise<Doorbell*> ready;
        std::promise<void> rung;
        std::thread worker([&] {
            QObject receiver;
            QEventLoop loop;
            Doorbell bell(&receiver, [&] {
                calls.callable()();
                loop.quit();
            });
            QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit); // ends in any case
            ready.set_value(&bell);
            loop.exec();
            rung.get_future().wait(); // no ring after the doorbell is gone
        });
        auto bell = ready.get_future();
        QCOMPARE(bell.wait_for(std::chrono::milliseconds(kWaitMs)), std::future_status::ready);
        const std::thread::id workerId = worker.get_id();
        bell.get()->ring(); // from this thread
        rung.set_value();
        worker.join();
        QCOMPARE(calls.count.load(), 1);
        QCOMPARE(calls.thread.load(), workerId);
    }

    // Destroyed while a ring waits in the pipe, or while its call waits in the receiver's
    // event queue: no call comes after the doorbell is gone.
    void destroyedWithRingPending_data() {
        QTest::addColumn<bool>("callPosted");
        QTest::newRow("ring in the pipe") << false;
        QTest::newRow("call posted, not delivered") << true;
    }
    void destroyedWithRingPending() {
        QFETCH(bool, callPosted);
        QObject receiver;
        Calls calls;
        auto bell = std::make_unique<Doorbell>(&receiver, calls.callable());
        QVERIFY(ringFromThread(*bell, 3));
        if (callPosted) {
            // Posted before the activation handler posts the call, so delivered first.
            Activations before([&] {
                QMetaObject::invokeMethod(
                    &receiver, [&] { bell.reset(); }, Qt::QueuedConnection);
            });
            QTRY_VERIFY_WITH_TIMEOUT(bell == nullptr, kWaitMs);
            QCOMPARE(before.count, 1);
        } else {
            bell.reset();
        }
        QTest::qWait(50);
        QCOMPARE(calls.count.load(), 0);
    }

    // The call may destroy its own doorbell.
    void destroyedByItsCall() {
        QObject receiver;
        int calls = 0;
        std::unique_ptr<Doorbell> bell;
        bell = std::make_unique<Doorbell>(&receiver, [&] {
            ++calls;
            bell.reset();
        });
        QVERIFY(ringFromThread(*bell, 1));
        QTRY_VERIFY_WITH_TIMEOUT(bell == nullptr, kWaitMs);
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }

    // Once the receiver is gone, rings make no call and are still drained (a ring left in the
    // pipe would wake the thread again and again).
    void receiverGoneFirst() {
        auto receiver = std::make_unique<QObject>();
        Calls calls;
        Doorbell bell(receiver.get(), calls.callable());
        Activations activations;
        QVERIFY(ringFromThread(bell, 2));
        receiver.reset();
        QTest::qWait(50);
        QVERIFY(ringFromThread(bell, 2));
        QTest::qWait(50);
        QCOMPARE(calls.count.load(), 0);
        QVERIFY2(activations.count <= 2, qPrintable(QString::number(activations.count)));
    }
};

QTEST_GUILESS_MAIN(TestDoorbell)
#include "tst_doorbell.moc"
