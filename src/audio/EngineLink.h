// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/HandOff.h"
#include "threads/Doorbell.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace audio {

// The UI thread's end of an engine: the engine on its thread, the queue its
// events come back through and the doorbell that wakes the UI thread for
// them. The player's and the recorder's facades each hold one.
template <class Engine, class Event> class EngineLink {
public:
    using Queue = HandOff<Event>;

    EngineLink() = default;
    ~EngineLink() { stop(); }
    EngineLink(const EngineLink&) = delete;
    EngineLink& operator=(const EngineLink&) = delete;

    // Starts the engine with `options`. Its events reach `deliver` on
    // `owner`'s thread, one at a time and in order (a handler may send a
    // command, or open a modal box whose event loop delivers the next ones),
    // except those of a generation other than 0 and `generation()` at the
    // time. Throws std::system_error when a thread or a pipe cannot be made.
    template <class Options>
    void start(QObject* owner, const Options& options, std::function<quint64()> generation,
               std::function<void(Event&)> deliver) {
        owner_ = owner;
        generation_ = std::move(generation);
        deliver_ = std::move(deliver);
        try {
            doorbell_ = std::make_unique<threads::Doorbell>(owner, [this] { deliverAll(); });
            events_ = std::make_shared<Queue>([bell = doorbell_.get()] { bell->ring(); });
            engine_ = std::make_unique<Engine>(options, events_);
        } catch (...) {
            stop();
            throw;
        }
    }

    bool started() const { return engine_ != nullptr; }
    // Owner's thread: delivers at once the events already queued; nothing
    // while they are being delivered (from a handler of one of them).
    void deliverNow() {
        if (events_ && depth_ == 0) deliverAll();
    }
    Engine& engine() { return *engine_; }

    // Joins the engine's thread; its undelivered events die with it.
    void stop() {
        engine_.reset();
        events_.reset();
        doorbell_.reset();
    }

private:
    void deliverAll() {
        // The owner (and this link with it) may be gone after any event.
        const QPointer<QObject> alive(owner_);
        ++depth_;
        while (alive && events_) {
            std::optional<Event> e = events_->pop();
            if (!e) break;
            if (e->generation != 0 && e->generation != generation_()) continue; // stale
            deliver_(*e);
        }
        if (alive) --depth_;
    }

    QPointer<QObject> owner_;
    std::function<quint64()> generation_;
    std::function<void(Event&)> deliver_;
    int depth_ = 0; // deliveries under way (a modal box opened by a handler nests one)
    std::unique_ptr<threads::Doorbell> doorbell_;
    std::shared_ptr<Queue> events_;
    std::unique_ptr<Engine> engine_;
};

} // namespace audio
