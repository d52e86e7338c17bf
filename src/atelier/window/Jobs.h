// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "atelier/align/Aligner.h"
#include "atelier/course/Course.h"
#include "atelier/media/AudioFile.h"
#include "atelier/window/CourseDraft.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// The window's long work, as plain functions run on a worker thread: they
// take copies and return values, and never touch a widget.
namespace atelier::window {

// How a recording is read: the media library's decoder unless replaced
// (tests slow it down or make it fail).
using Decoder = std::function<media::Analysis(const QString& path, const TaskControl&)>;

struct ReadingResult {
    QString error;   // the recording refused, in French
    QString problem; // read, but the text could not be aligned, in French
    bool cancelled = false;
    QString tagTitle; // the recording's title tag
    std::shared_ptr<const Recording> recording;
    bool timed = false; // `lines` is the new timing
    std::vector<CueLine> lines;
};

enum class Timing {
    Keep,  // read only: the lines are already timed (a course opened)
    Lines, // the text's lines aligned, or the pauses' sentences without a text
};

// Reads `path` (unless `known` is already its recording) and times `text` to
// it. Progress: reading to 60 %, the timing after.
ReadingResult readAndTime(const QString& path, std::shared_ptr<const Recording> known,
                          const QString& text, Timing timing, const TaskControl& control,
                          const Decoder& decoder = {});

// The aligner's lines as the course holds them, in milliseconds.
std::vector<CueLine> cueLinesOf(const Alignment& alignment);

struct ExportOutcome {
    QString error;  // the export's refusal, in French
    Course course;  // with the lessons' folders and sources as written
    QString report; // the course check's report, in French
    int errors = 0;
    int warnings = 0;
    bool ok() const { return error.isEmpty(); }
};

// Writes the course then checks the folder as the station will read it.
ExportOutcome exportAndCheck(Course course, const QString& folder, const media::Mp3Choice& mp3,
                             const TaskControl& control);

} // namespace atelier::window
