// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Accuracy and speed of the lesson aligner. Each set is a list of utterances
// ("wav path<TAB>line", 16-bit PCM); they are trimmed to their voice, levelled
// to about -20 dBFS (give or take 3 dB) and joined in random order into
// lessons: sustained chords at the opening (5 to 12 s), pauses of 0.1 to 1 s,
// noise at -40 dBFS over everything. The truth is where each utterance's voice
// was put. Each set is split in two halves (even and odd rows of its list): a
// tuning half, on which the aligner's settings may be chosen, and a held-out
// half that only checks them. Prints, per set and half, the share of line
// starts within 150 ms and 400 ms over 12 lessons of 40 lines, then per set
// the same on a 60-minute lesson of the whole set and the time to align it.
// ALIGN_ERRORS=1 in the environment lists each start more than 150 ms off;
// ALIGN_PAUSES_ONLY=1 times the lines by their pauses alone (no synthesiser).
//   bench_align name:list.tsv [name:list.tsv ...]

#include "atelier/align/Aligner.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

namespace {

struct Utterance {
    std::vector<float> samples;
    QString line;
};

struct Lesson {
    std::vector<float> samples;
    std::vector<qint64> truth;
    QString text;
};

quint32 le(const char* p, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// 16-bit PCM WAV, channels mixed. Empty on anything else.
std::vector<float> readWav(const QString& path, int& rate) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return {};
    int channels = 0;
    int bits = 0;
    qsizetype at = 12;
    while (at + 8 <= d.size()) {
        const QByteArray id = d.mid(at, 4);
        const qsizetype size = qsizetype(le(d.constData() + at + 4, 4));
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16) {
            channels = int(le(d.constData() + body + 2, 2));
            rate = int(le(d.constData() + body + 4, 4));
            bits = int(le(d.constData() + body + 14, 2));
        } else if (id == "data" && channels > 0 && bits == 16) {
            const qsizetype bytes = std::min(size, d.size() - body);
            const qsizetype frames = bytes / (2 * channels);
            std::vector<float> out(std::size_t(frames), 0.0f);
            for (qsizetype i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c) {
                    const auto s = qint16(le(d.constData() + body + (i * channels + c) * 2, 2));
                    out[std::size_t(i)] += float(s) / 32768.0f / float(channels);
                }
            return out;
        }
        at = body + size + (size & 1);
    }
    return {};
}

// The voice only, levelled to `db` RMS: from the first to the last 10 ms
// frame within 35 dB of the loudest and above -36 dBFS (what stands out of
// the lesson's noise at -40 dBFS; quieter breath and room tone is dropped).
std::vector<float> trimmed(const std::vector<float>& s, int rate, double db) {
    double sum = 0;
    for (const float v : s)
        sum += double(v) * v;
    const double gain = std::pow(10.0, db / 20.0) / std::sqrt(sum / double(s.size()) + 1e-12);
    const std::size_t len = std::size_t(rate / 100);
    std::vector<double> level;
    for (std::size_t i = 0; i + len <= s.size(); i += len) {
        double frame = 0;
        for (std::size_t k = i; k < i + len; ++k)
            frame += double(s[k]) * s[k] * gain * gain;
        level.push_back(frame / double(len));
    }
    if (level.empty()) return {};
    const double top = std::max(
        *std::max_element(level.begin(), level.end()) * std::pow(10.0, -3.5), std::pow(10.0, -3.6));
    std::size_t a = 0;
    std::size_t b = level.size();
    while (a < b && level[a] < top)
        ++a;
    while (b > a && level[b - 1] < top)
        --b;
    std::vector<float> out(s.begin() + std::ptrdiff_t(a * len),
                           s.begin() + std::ptrdiff_t(b * len));
    for (float& v : out)
        v = float(std::clamp(v * gain, -1.0, 1.0));
    return out;
}

std::vector<Utterance> readSet(const QString& list, int& rate) {
    std::vector<Utterance> out;
    QFile f(list);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QStringList rows = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& row : rows) {
        const qsizetype tab = row.indexOf(QLatin1Char('\t'));
        if (tab < 0) continue;
        int r = 0;
        const std::vector<float> s = readWav(row.left(tab), r);
        if (s.empty() || (rate && r != rate)) {
            std::fprintf(stderr, "skipped %s\n", qPrintable(row.left(tab)));
            continue;
        }
        rate = r;
        out.push_back({s, row.mid(tab + 1).trimmed()});
    }
    return out;
}

void chords(std::vector<float>& out, double seconds, int rate) {
    static const double notes[][3] = {
        {261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}};
    const auto n = qint64(seconds * rate);
    for (qint64 i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        const auto* chord = notes[(i / qint64(0.5 * rate)) % 4];
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += std::sin(2 * std::numbers::pi * chord[k] * t) +
                 0.3 * std::sin(4 * std::numbers::pi * chord[k] * t);
        const double fade = std::min({1.0, t / 0.3, (seconds - t) / 0.5});
        out.push_back(float(0.07 * v * fade));
    }
}

Lesson makeLesson(const std::vector<Utterance>& set, int rate, std::mt19937& random, double minutes,
                  int maxLines) {
    Lesson l;
    auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution(a, b)(random);
    };
    auto silence = [&](double s) {
        l.samples.insert(l.samples.end(), std::size_t(s * rate), 0.0f);
    };
    chords(l.samples, uniform(5, 12), rate);
    silence(uniform(0.1, 1.0));
    QStringList lines;
    std::vector<std::size_t> order;
    while (int(l.truth.size()) < maxLines && double(l.samples.size()) < minutes * 60 * rate) {
        if (order.empty()) {
            for (std::size_t i = 0; i < set.size(); ++i)
                order.push_back(i);
            std::shuffle(order.begin(), order.end(), random);
        }
        const Utterance& u = set[order.back()];
        order.pop_back();
        const std::vector<float> voice = trimmed(u.samples, rate, -20 + uniform(-3, 3));
        l.truth.push_back(qint64(l.samples.size()));
        l.samples.insert(l.samples.end(), voice.begin(), voice.end());
        silence(uniform(0.1, 1.0));
        lines << u.line;
    }
    silence(1.0);
    const float a = float(std::pow(10.0, -40.0 / 20.0) * std::sqrt(3.0));
    std::uniform_real_distribution<float> noise(-a, a);
    for (float& s : l.samples)
        s += noise(random);
    l.text = lines.join(QLatin1Char('\n'));
    return l;
}

struct Score {
    int lines = 0;
    int near = 0; // within 150 ms
    int far = 0;  // within 400 ms
    int failed = 0;
    void add(const atelier::Alignment& a, const std::vector<qint64>& truth, int rate) {
        lines += int(truth.size());
        if (!a.ok() || a.lines.size() != truth.size()) {
            ++failed;
            return;
        }
        for (std::size_t i = 0; i < truth.size(); ++i) {
            const double ms = std::abs(double(a.lines[i].start - truth[i])) * 1000.0 / rate;
            near += ms <= 150;
            far += ms <= 400;
            if (ms > 150 && qEnvironmentVariableIsSet("ALIGN_ERRORS"))
                std::printf("  line %zu off %+.0f ms at %.2f s: %s\n", i,
                            double(a.lines[i].start - truth[i]) * 1000.0 / rate,
                            double(truth[i]) / rate, qPrintable(a.lines[i].text));
        }
    }
    double percent(int n) const { return lines ? 100.0 * n / lines : 0; }
};

atelier::Alignment align(const Lesson& l, int rate) {
    if (qEnvironmentVariableIsSet("ALIGN_PAUSES_ONLY"))
        return atelier::alignLines(l.samples, rate, l.text, {}, nullptr);
    return atelier::alignLines(l.samples, rate, l.text);
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_align name:list.tsv [name:list.tsv ...]\n");
        return 2;
    }
    std::printf("%-10s %-8s %6s %8s %8s\n", "set", "split", "lines", "<150ms", "<400ms");
    bool good = true;
    QStringList hours;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const QString name = arg.section(QLatin1Char(':'), 0, 0);
        int rate = 0;
        const std::vector<Utterance> set = readSet(arg.section(QLatin1Char(':'), 1), rate);
        if (set.size() < 2) {
            std::fprintf(stderr, "%s: too few utterances read\n", qPrintable(name));
            good = false;
            continue;
        }
        // The tuning half (even rows of the list) is what the aligner's
        // settings may be chosen on; the held-out half (odd rows) only checks
        // them, with lessons of its own seeds.
        const char* splits[] = {"tuning", "held-out"};
        for (int half = 0; half < 2; ++half) {
            std::vector<Utterance> part;
            for (std::size_t u = std::size_t(half); u < set.size(); u += 2)
                part.push_back(set[u]);
            std::mt19937 random(20260 + unsigned(i) + 1000u * unsigned(half));
            Score lessons;
            for (int k = 0; k < 12; ++k) {
                if (qEnvironmentVariableIsSet("ALIGN_ERRORS"))
                    std::printf("%s %s lesson %d\n", qPrintable(name), splits[half], k + 1);
                const Lesson l = makeLesson(part, rate, random, 1e9, 40);
                lessons.add(align(l, rate), l.truth, rate);
            }
            std::printf("%-10s %-8s %6d %7.1f%% %7.1f%%\n", qPrintable(name), splits[half],
                        lessons.lines, lessons.percent(lessons.near), lessons.percent(lessons.far));
            if (lessons.failed) {
                std::printf("  %d lesson(s) refused\n", lessons.failed);
                good = false;
            }
        }
        // The 60-minute lesson draws on the whole set.
        std::mt19937 random(20260 + unsigned(i) + 5000u);
        const Lesson hour = makeLesson(set, rate, random, 60, 1 << 30);
        const auto t0 = std::chrono::steady_clock::now();
        const atelier::Alignment a = align(hour, rate);
        const double took = seconds(std::chrono::steady_clock::now() - t0);
        Score whole;
        whole.add(a, hour.truth, rate);
        hours << QString::asprintf("%-10s %-8s %6d %7.1f%% %7.1f%% %8.2f", qPrintable(name),
                                   "60 min", whole.lines, whole.percent(whole.near),
                                   whole.percent(whole.far), took);
        if (whole.failed) {
            hours << QStringLiteral("  refused: ") + a.message;
            good = false;
        }
    }
    std::printf("%-10s %-8s %6s %8s %8s %8s\n", "set", "lesson", "lines", "<150ms", "<400ms",
                "seconds");
    for (const QString& h : hours)
        std::printf("%s\n", qPrintable(h));
    return good ? 0 : 1;
}
