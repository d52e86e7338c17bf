// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/align/Aligner.h"

#include "atelier/align/LessonText.h"
#include "atelier/align/PauseMatcher.h"
#include "atelier/align/VoiceEnvelope.h"
#include "atelier/align/VoiceMatch.h"
#include "audio/sentences/SentenceGate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace atelier {
namespace {

// Quiet runs shorter than this are no boundary (a stop consonant's closure).
constexpr int kMinPauseFrames = 3;
// A line starts this long before its voice, never before its pause.
constexpr int kLeadFrames = 5;
// How far before its voice a line's breath or weak first consonant is looked for.
constexpr int kOnsetFrames = 40;
// The shortest voice a line can have: below it, the text has too many lines.
constexpr int kMinLineFrames = 25;

Alignment failure(Alignment::Error error, QString message) {
    Alignment a;
    a.error = error;
    a.message = std::move(message);
    return a;
}

Alignment cancelled() {
    return failure(Alignment::Error::Cancelled, QStringLiteral("Calage annulé."));
}

Alignment noSpeech() {
    return failure(Alignment::Error::NoSpeech,
                   QStringLiteral("Aucune voix n'a été entendue dans l'enregistrement : il est "
                                  "vide, silencieux ou ne contient que du bruit."));
}

Alignment tooManyLines(int lines, int room) {
    return failure(Alignment::Error::TooManyLines,
                   QStringLiteral("Le texte a %1 lignes, mais la voix de l'enregistrement n'en "
                                  "tient qu'environ %2 : vérifiez que le texte et "
                                  "l'enregistrement vont ensemble.")
                       .arg(lines)
                       .arg(room));
}

// Measures the recording; an error when it cannot be used.
std::optional<Alignment> measure(VoiceEnvelope& envelope, std::span<const float> samples, int rate,
                                 const TaskControl& control, double share) {
    if (!envelope.measure(samples, rate, control, {0.0, share})) return cancelled();
    if (!envelope.hasSpeech()) return noSpeech();
    return std::nullopt;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The weights again, each scaled by how fast its kind of line turned out to
// be said in a first match: voices differ (a French teacher, English actors),
// and French spends fewer frames on a syllable than English. A kind is a
// language and a speaker, or the language alone when the speaker has few
// lines; medians keep a few misplaced lines from mattering.
std::vector<double> calibrated(const std::vector<LessonLine>& lines, std::vector<double> weights,
                               const VoiceEnvelope& envelope, const std::vector<Pause>& pauses,
                               const std::vector<int>& starts) {
    constexpr std::size_t kFewest = 6;
    const std::size_t n = lines.size();
    std::vector<double> ratio(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int from = pauses[std::size_t(starts[i])].to;
        const int stop = i + 1 < n ? pauses[std::size_t(starts[i + 1])].from : envelope.speechTo();
        ratio[i] = double(envelope.voicedBefore(stop) - envelope.voicedBefore(from)) / weights[i];
    }
    const double overall = median(ratio);
    std::map<QString, std::vector<double>> kinds;
    for (std::size_t i = 0; i < n; ++i) {
        const QString language = lines[i].french ? QStringLiteral("fr") : QStringLiteral("en");
        kinds[language].push_back(ratio[i]);
        kinds[language + QLatin1Char(':') + lines[i].speaker].push_back(ratio[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const QString language = lines[i].french ? QStringLiteral("fr") : QStringLiteral("en");
        const auto& own = kinds[language + QLatin1Char(':') + lines[i].speaker];
        const auto& tongue = kinds[language];
        const double r = own.size() >= kFewest      ? median(own)
                         : tongue.size() >= kFewest ? median(tongue)
                                                    : overall;
        weights[i] *= std::clamp(r / overall, 0.5, 2.0);
    }
    return weights;
}

// The lines' parts for the matcher, each line's weight shared out among them.
std::vector<MatchPart> partsOf(const std::vector<LessonLine>& lines,
                               const std::vector<double>& weights) {
    std::vector<MatchPart> parts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double sum = 0;
        for (const LinePart& part : lines[i].parts)
            sum += part.weight;
        for (const LinePart& part : lines[i].parts)
            parts.push_back({weights[i] * part.weight / sum, part.syllables, part.after});
    }
    return parts;
}

// The pause each line starts after: its first part's.
std::vector<int> lineStarts(const std::vector<LessonLine>& lines, const MatchResult& match) {
    std::vector<int> starts;
    std::size_t p = 0;
    for (const LessonLine& l : lines) {
        starts.push_back(match.starts[p]);
        p += l.parts.size();
    }
    return starts;
}

qint64 toSamples(const VoiceEnvelope& envelope, int frame, qint64 count) {
    return std::min(count, qint64(frame) * envelope.frameLength());
}

} // namespace

Alignment alignLines(std::span<const float> samples, int rate, const QString& text,
                     const TaskControl& control) {
    return alignLines(samples, rate, text, control, espeakSpeaker());
}

Alignment alignLines(std::span<const float> samples, int rate, const QString& text,
                     const TaskControl& control, LineSpeaker* speaker) {
    const std::vector<LessonLine> lines = parseLesson(text);
    if (lines.empty())
        return failure(Alignment::Error::EmptyText,
                       QStringLiteral("Le texte est vide : il n'y a aucune ligne à caler."));
    VoiceEnvelope envelope;
    if (auto error = measure(envelope, samples, rate, control, 0.25)) return *error;

    const std::vector<Pause> pauses = envelope.pauses(kMinPauseFrames);
    const int n = int(lines.size());
    const int voiced =
        envelope.voicedBefore(envelope.speechTo()) - envelope.voicedBefore(envelope.speechFrom());
    const int room = std::min(int(pauses.size()), std::max(1, voiced / kMinLineFrames));
    if (n > room) return tooManyLines(n, room);

    std::vector<double> weights;
    weights.reserve(lines.size());
    for (const LessonLine& l : lines)
        weights.push_back(std::max(0.5, l.weight));
    const MatchSettings ms;
    MatchResult match =
        matchPauses(envelope, pauses, partsOf(lines, weights), control, {0.25, 0.5}, ms);
    if (match.outcome == MatchResult::Outcome::Cancelled) return cancelled();
    if (match.outcome != MatchResult::Outcome::Matched) return tooManyLines(n, room);
    // Again with each kind of line's own speed.
    weights = calibrated(lines, std::move(weights), envelope, pauses, lineStarts(lines, match));
    MatchResult second =
        matchPauses(envelope, pauses, partsOf(lines, weights), control, {0.5, 0.75}, ms);
    if (second.outcome == MatchResult::Outcome::Cancelled) return cancelled();
    if (second.outcome == MatchResult::Outcome::Matched) {
        second.cells += match.cells;
        match = std::move(second);
    }
    std::vector<int> starts = lineStarts(lines, match);
    // Again with what the voice says near each start.
    if (speaker) {
        MatchGuide guide;
        const VoiceVerdict heard = hearVoice(samples, rate, envelope, pauses, lines, starts,
                                             *speaker, control, {0.75, 0.95}, guide);
        if (heard == VoiceVerdict::Cancelled) return cancelled();
        if (heard == VoiceVerdict::Heard) {
            MatchResult third = matchPauses(envelope, pauses, partsOf(lines, weights), control,
                                            {0.95, 1.0}, ms, &guide);
            if (third.outcome == MatchResult::Outcome::Cancelled) return cancelled();
            if (third.outcome == MatchResult::Outcome::Matched) {
                third.cells += match.cells;
                match = std::move(third);
                starts = lineStarts(lines, match);
            }
        }
    }
    control.report(1.0);

    Alignment result;
    result.rate = rate;
    result.cells = match.cells;
    const qint64 count = qint64(samples.size());
    result.speechStart = toSamples(envelope, envelope.speechFrom(), count);
    result.lines.reserve(lines.size());
    for (int i = 0; i < n; ++i) {
        const Pause& p = pauses[std::size_t(starts[std::size_t(i)])];
        const int stop =
            i + 1 < n ? pauses[std::size_t(starts[std::size_t(i + 1)])].from : envelope.speechTo();
        AlignedLine line;
        line.speaker = lines[std::size_t(i)].speaker;
        line.text = lines[std::size_t(i)].text;
        const int onset = envelope.onsetBefore(p.to, p.from, kOnsetFrames);
        line.start = toSamples(envelope, std::max(p.from, onset - kLeadFrames), count);
        line.end = toSamples(envelope, stop, count);
        result.lines.push_back(std::move(line));
    }
    return result;
}

Alignment splitAtPauses(std::span<const float> samples, int rate, const TaskControl& control) {
    VoiceEnvelope envelope;
    if (auto error = measure(envelope, samples, rate, control, 0.8)) return *error;

    // The station's own gate decides; the opening music is handed to it as
    // the noise floor, so that the first sentence starts with the voice.
    std::vector<float> levels = envelope.meanSquares();
    const float floor = float(std::pow(10.0, envelope.floorDb() / 10.0));
    std::fill_n(levels.begin(), envelope.introEnd(), floor);
    const qint64 count = qint64(samples.size());
    std::vector<qint64> starts =
        sentences::sentenceStarts(levels, envelope.frameLength(), rate, {}, count);
    if (control.cancelled()) return cancelled();

    Alignment result;
    result.rate = rate;
    result.speechStart = toSamples(envelope, envelope.speechFrom(), count);
    const qint64 length = envelope.frameLength();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int next = i + 1 < starts.size() ? int(starts[i + 1] / length) : envelope.speechTo();
        AlignedLine line;
        line.text = QStringLiteral("Phrase %1").arg(i + 1);
        line.start = starts[i];
        line.end = std::max(line.start, toSamples(envelope, envelope.voiceEndBefore(next), count));
        result.lines.push_back(std::move(line));
    }
    control.report(1.0);
    return result;
}

} // namespace atelier
