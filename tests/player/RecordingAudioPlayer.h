// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/AudioPlayer.h"

#include <QStringList>
#include <functional>
#include <memory>

// Stands in for the audio player component in the window's tests: records
// each command as text in a log that outlives it, and can fail its start.
class RecordingAudioPlayer : public audio::AudioPlayer {
public:
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    bool failInit = false;
    QString initFailure = QStringLiteral("Audio engine unavailable");

    void Init() override {
        *log << QStringLiteral("Init");
        if (failInit) throw audio::AudioError(initFailure.toStdString());
    }
    void InputOpen(const QString& path) override {
        *log << QStringLiteral("InputOpen(%1)").arg(path);
    }
    void Play() override { *log << QStringLiteral("Play"); }
    void Pause() override { *log << QStringLiteral("Pause"); }
    void Stop() override { *log << QStringLiteral("Stop"); }
    void InputSeek(qint32 offset, qint32 range) override {
        *log << QStringLiteral("InputSeek(%1,%2)").arg(offset).arg(range);
    }
    void SetOutputVolume(int balance, int pcm, int master) override {
        *log << QStringLiteral("SetOutputVolume(%1,%2,%3)").arg(balance).arg(pcm).arg(master);
        if (onVolume) onVolume();
    }
    // Runs at each SetOutputVolume, to look at the window at that moment.
    std::function<void()> onVolume;
    void OutputReset() override { *log << QStringLiteral("OutputReset"); }
    void SetSpeed(int percent) override { *log << QStringLiteral("SetSpeed(%1)").arg(percent); }
    void SeekBy(int ms) override { *log << QStringLiteral("SeekBy(%1)").arg(ms); }
    void PlayClip(std::shared_ptr<const std::vector<float>> mono, int rate) override {
        *log << QStringLiteral("PlayClip(%1,%2)").arg(mono ? qsizetype(mono->size()) : 0).arg(rate);
    }
    void StopClip() override { *log << QStringLiteral("StopClip"); }
    QString ErrorString(int code) const override { return QStringLiteral("error %1").arg(code); }
    // The end of a window's gesture: counted, not logged; `onTakePending`
    // answers there as the engine's queued events would be.
    int pendingTaken = 0;
    std::function<void()> onTakePending;
    void TakePendingEvents() override {
        ++pendingTaken;
        if (onTakePending) onTakePending();
    }
};
