// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays one long MP3 file through the component's default (SDL2) output while
// the sound server is stopped and started again by the calling script.
//
// It plays as the station does (Play when the input is open), waits until the
// component reports the output lost (output state 1, then player state 2),
// then presses Play every 500 ms, as a pupil would, until the output is open
// and the player plays again, and goes on playing for a few seconds so that
// the restarted server can be recorded. Refusals of Play while the server is
// away are expected. Progress lines on stderr ("playing", "lost",
// "recovered") let the script time its steps.
//
// Exit status: 0 playing again after the loss, 2 the file was refused,
// 3 the stream ended before sound came back, 4 timed out, 5 playing again but
// the playing point did not move on, 6 playing again but not from where the
// sound was lost.

#include "audio/Mp3Player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

enum class Phase { Starting, Playing, Lost, Recovered };

// How long to play on once sound came back, and how long to wait for it all.
constexpr int kPlayOnMs = 5000;
constexpr int kRetryMs = 500;
constexpr int kTimeoutMs = 45000;

void say(const char* line) {
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.mp3\n", argv[0]);
        return 1;
    }
    audio::Mp3Player player;
    Phase phase = Phase::Starting;
    int outputState = -1;
    quint32 lastOffset = 0;
    int advances = 0;   // position events moving forward since recovery
    quint32 lostAt = 0; // the last position heard before the loss
    qint64 resumedAt = -1;
    QElapsedTimer sinceLoss;

    QTimer retry;
    retry.setInterval(kRetryMs);
    QObject::connect(&retry, &QTimer::timeout, &player, [&] {
        std::fprintf(stderr, "play again (%lld ms after the loss)\n",
                     static_cast<long long>(sinceLoss.elapsed()));
        player.Play();
    });

    QObject::connect(&player, &audio::AudioPlayer::NotifyInputState, &player,
                     [&](audio::InputState s) {
                         if (s == audio::InputState::Open && phase == Phase::Starting)
                             player.Play();
                     });
    QObject::connect(&player, &audio::AudioPlayer::NotifyOutputState, &app,
                     [&](audio::OutputState s) {
                         std::fprintf(stderr, "output state %d\n", int(s));
                         outputState = int(s);
                     });
    QObject::connect(
        &player, &audio::AudioPlayer::NotifyPlayerState, &app, [&](audio::PlayerState s) {
            std::fprintf(stderr, "player state %d\n", int(s));
            if (s == audio::PlayerState::EndOfStream && phase != Phase::Recovered)
                QCoreApplication::exit(3);
            if (s == audio::PlayerState::Playing && phase == Phase::Starting && outputState == 0) {
                phase = Phase::Playing;
                say("playing");
            } else if (s == audio::PlayerState::Paused && phase == Phase::Playing &&
                       outputState == 1) {
                phase = Phase::Lost;
                sinceLoss.start();
                say("lost");
                retry.start();
            } else if (s == audio::PlayerState::Playing && phase == Phase::Lost &&
                       outputState == 0) {
                phase = Phase::Recovered;
                retry.stop();
                say("recovered");
                QTimer::singleShot(kPlayOnMs, &app, [&] {
                    // Sound came back if the playing point moved on since, from
                    // where the loss left it rather than from the start.
                    std::fprintf(stderr, "%d position advances after recovery\n", advances);
                    const bool inPlace = lostAt > 0 && resumedAt >= qint64(lostAt) * 9 / 10;
                    QCoreApplication::exit(advances == 0 ? 5 : inPlace ? 0 : 6);
                });
            }
        });
    QObject::connect(&player, &audio::AudioPlayer::NotifyInputPosition, &app,
                     [&](quint32 offset, quint32 range) {
                         if (phase == Phase::Recovered && resumedAt < 0) {
                             resumedAt = offset;
                             std::fprintf(stderr, "lost at %u, resumed at %u of %u\n", lostAt,
                                          offset, range);
                         }
                         if (phase == Phase::Recovered && offset > lastOffset) ++advances;
                         if (phase == Phase::Playing) lostAt = offset;
                         lastOffset = offset;
                     });
    QObject::connect(&player, &audio::AudioPlayer::NotifyNack, &app,
                     [&](audio::Command c, qint16 code) {
                         std::fprintf(stderr, "refused: command %d (%s)\n", int(c),
                                      qPrintable(player.ErrorString(code)));
                         // While the server is away, Play is refused: the next press tries again.
                         if (!(phase == Phase::Lost && c == audio::Command::Play))
                             QCoreApplication::exit(2);
                     });
    QTimer::singleShot(kTimeoutMs, &app, [] {
        say("timed out");
        QCoreApplication::exit(4);
    });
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
