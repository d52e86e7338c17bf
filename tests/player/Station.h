// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RecordingAudioPlayer.h"
#include "audio/AudioRecorder.h"
#include "player/PlayerForm.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>
#include <memory>

// A main window on a recording stand-in for the audio component, started in
// a content folder of the test's making.
struct Station {
    std::unique_ptr<TPlayerForm> form;
    RecordingAudioPlayer* audio = nullptr;
    std::shared_ptr<QStringList> commands;
};

// With `microphone`, the window records from it as from the station's own.
inline Station startStationIn(const QString& folder, QSize screen = {1024, 768},
                              bool failInit = false,
                              std::unique_ptr<audio::AudioRecorder> microphone = nullptr) {
    auto recorder = std::make_unique<RecordingAudioPlayer>();
    recorder->failInit = failInit;
    Station station;
    station.audio = recorder.get();
    station.commands = recorder->log;
    station.form = std::make_unique<TPlayerForm>(std::move(recorder));
    if (microphone) station.form->setRecorder(std::move(microphone));
    station.form->setScreenSizeForLayout(screen);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    station.form->FormCreate();
    QDir::setCurrent(previous);
    return station;
}

// Writes a file of the content folder, making its folders.
inline void writeFile(const QString& root, const QString& name, const QByteArray& bytes) {
    const QString path = root + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// A small page whose text names it.
inline QByteArray page(const char* text, const char* body = "") {
    return QByteArray("<html><body><p>") + text + "</p>" + body + "</body></html>";
}
