// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioPlayer.h"
#include "audio/EngineLink.h"
#include "audio/PlayerEngine.h"

#include <memory>

namespace audio {

// The audio player component: plays MP3 files with libmpg123 on a player
// thread of its own. Lives on the UI thread; every command only queues work
// for the player thread, and the events come back through the UI thread's
// event loop. Events of an input that a later InputOpen replaced are dropped.
class Mp3Player final : public AudioPlayer {
    Q_OBJECT

public:
    // Plays through SDL2.
    explicit Mp3Player(QObject* parent = nullptr);
    // Plays through the outputs `factory` makes (tests, benchmarks).
    explicit Mp3Player(OutputFactory factory, QObject* parent = nullptr);
    explicit Mp3Player(EngineOptions options, QObject* parent = nullptr);
    // Stops and joins the player thread.
    ~Mp3Player() override;

    void Init() override;
    void InputOpen(const QString& path) override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void InputSeek(qint32 offset, qint32 range) override;
    void SetOutputVolume(int balance, int pcmLevel, int masterLevel) override;
    void OutputReset() override;
    void SetSpeed(int percent) override;
    void SeekBy(int ms) override;
    void PlayClip(std::shared_ptr<const std::vector<float>> mono, int rate) override;
    void StopClip() override;
    QString ErrorString(int code) const override;
    void TakePendingEvents() override;

private:
    void send(PlayerCommand::Kind kind, int a = 0, int b = 0, int c = 0);
    void deliver(const PlayerEvent& e);

    EngineOptions options_;
    quint64 generation_ = 1;
    int balance_ = 50;
    int pcmLevel_ = 100;
    int masterLevel_ = 100;
    // Last: its engine's thread stops before the rest goes.
    EngineLink<PlayerEngine, PlayerEvent> link_;
};

} // namespace audio
