// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/course/Course.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Small courses and files for the course suites.
namespace coursefixtures {

// A fixture file of tests/fixtures ("cbr.mp3", "sentences/bursts.mp3").
QString fixture(const QString& name);

// Writes a WAV file: `seconds` of a 440 Hz tone, mono 16-bit at 16 kHz.
bool writeWav(const QString& path, double seconds);
// Writes `samples` (mono, -1 to 1) as a 16-bit WAV file at `rate`.
bool writeWav(const QString& path, const std::vector<float>& samples, int rate);

// Writes `bytes` as `path`, making its folder.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readAll(const QString& path);

// A lesson on an MP3 fixture with `count` lines of `speaker` a second apart.
atelier::Lesson lesson(const QString& title, int count, const QString& speaker = {});

// Two lessons: a dialogue with speakers, a picture and vocabulary (the
// picture written into `scratch`), and a plain one.
atelier::Course twoLessons(const QString& scratch);

} // namespace coursefixtures
