// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays one MP3 file through the component's default (SDL2) output, as the
// station does: Play when the input is open, until the end of the stream.
// Exit status: 0 played to the end, 2 refused, 3 output lost, 4 timed out.

#include "audio/Mp3Player.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.mp3\n", argv[0]);
        return 1;
    }
    audio::Mp3Player player;
    QObject::connect(&player, &audio::AudioPlayer::NotifyInputState, &player,
                     [&](audio::InputState s) {
                         if (s == audio::InputState::Open) player.Play();
                     });
    QObject::connect(&player, &audio::AudioPlayer::NotifyPlayerState, &app,
                     [](audio::PlayerState s) {
                         std::fprintf(stderr, "player state %d\n", int(s));
                         if (s == audio::PlayerState::EndOfStream) QCoreApplication::exit(0);
                     });
    QObject::connect(&player, &audio::AudioPlayer::NotifyNack, &app,
                     [&](audio::Command c, qint16 code) {
                         std::fprintf(stderr, "refused: command %d (%s)\n", int(c),
                                      qPrintable(player.ErrorString(code)));
                         QCoreApplication::exit(2);
                     });
    QObject::connect(&player, &audio::AudioPlayer::NotifyOutputState, &app,
                     [](audio::OutputState s) {
                         std::fprintf(stderr, "output state %d\n", int(s));
                         if (s != audio::OutputState::Open) QCoreApplication::exit(3);
                     });
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(4); });
    try {
        player.Init();
        player.SetOutputVolume(50, 100, 100);
        player.InputOpen(QString::fromLocal8Bit(argv[1]));
    } catch (const audio::AudioError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return app.exec();
}
