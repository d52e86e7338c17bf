// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/window/Jobs.h"

#include "atelier/align/Aligner.h"
#include "atelier/course/CourseFolder.h"
#include "atelier/window/BackgroundTask.h"
#include "check/Report.h"

#include <QDir>

namespace atelier::window {

// Reads, times and exports lessons away from the widgets, giving back plain results. readAndTime()
// decodes a recording unless it is given one, then has the aligner place the lines, which
// cueLinesOf() turns from sample positions into milliseconds: sample 24000 at 16000 Hz becomes
// 1500. exportAndCheck() writes a course and then checks the folder it wrote. Refusals and
// cancellation come back as fields of the result, so callers must look at those first.
std::vector<CueLine> cueLinesOf(const Alignment& alignment) {
    std::vector<CueLine> lines;
    const qint64 rate = std::max(1, alignment.rate);
    for (const AlignedLine& a : alignment.lines)
        lines.push_back({a.speaker, a.text, a.start * 1000 / rate, a.end * 1000 / rate});
    return lines;
}

ReadingResult readAndTime(const QString& path, std::shared_ptr<const Recording> known,
                          const QString& text, Timing timing, const TaskControl& control,
                          const Decoder& decoder) {
    ReadingResult r;
    r.recording = std::move(known);
    if (!r.recording) {
        const media::AudioInfo info = media::probe(path);
        if (!info.ok()) {
            r.error = info.error;
            return r;
        }
        r.tagTitle = info.title.trimmed();
        const TaskControl reading = partOf(control, 0.0, 0.6);
        media::Analysis a =
            decoder ? decoder(path, reading) : media::decodeForAnalysis(path, reading);
        // Cancellation is tested before the error, so a stopped reading is not shown as a refused
        // file.
        if (a.cancelled || control.cancelled()) {
            r.cancelled = true;
            return r;
        }
        if (!a.error.isEmpty()) {
            r.error = a.error;
            return r;
        }
        auto rec = std::make_shared<Recording>();
        rec->rate = a.rate;
        auto samples = std::make_shared<const std::vector<float>>(std::move(a.samples));
        // The peaks are computed before `samples` is moved into the recording, as the pointer is
        // null afterwards.
        rec->peaks = std::make_shared<const Peaks>(*samples, rec->rate);
        rec->samples = std::move(samples);
        r.recording = std::move(rec);
    }
    // `timed` stays false here, which tells the caller to leave the lesson's lines as they are.
    if (timing == Timing::Keep) return r;
    const TaskControl aligning = partOf(control, 0.6, 1.0);
    const std::vector<float>& s = *r.recording->samples;
    const Alignment al = text.trimmed().isEmpty()
                             ? splitAtPauses(s, r.recording->rate, aligning)
                             : alignLines(s, r.recording->rate, text, aligning);
    if (al.error == Alignment::Error::Cancelled || control.cancelled()) {
        r.cancelled = true;
        return r;
    }
    if (!al.ok()) {
        // A problem and not an error: the recording is already in the result and can still be
        // used.
        r.problem = al.message;
        return r;
    }
    r.timed = true;
    r.lines = cueLinesOf(al);
    return r;
}

ExportOutcome exportAndCheck(Course course, const QString& folder, const media::Mp3Choice& mp3,
                             const TaskControl& control) {
    ExportOutcome out;
    const ExportResult written = exportCourse(course, folder, mp3, partOf(control, 0.0, 0.9));
    // Handed back even when the export failed, since the caller gave its copy away.
    out.course = std::move(course);
    if (!written.ok()) {
        out.error = written.error;
        return out;
    }
    QString base = QDir(folder).absolutePath();
    // A root folder already ends with a slash, so none is added twice.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const check::Report report = check::checkFolder(base);
    control.report(1.0);
    out.report = check::textReport(report);
    // Faults found by the check are only counted; ok() depends on the export alone.
    out.errors = report.errors();
    out.warnings = report.warnings();
    return out;
}

} // namespace atelier::window
