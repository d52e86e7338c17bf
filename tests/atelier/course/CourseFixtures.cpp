// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CourseFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>

namespace coursefixtures {

// Builds the inputs that course tests feed to the exporter and reads files back. The courses refer
// to an MP3 found through the VELLACOR_FIXTURES environment variable, so that must be set before a
// course is built. The tone overload of writeWav makes samples and hands them to the other one,
// which lays out the WAV bytes and leaves the disk to writeFile. Nothing is cached between calls.
QString fixture(const QString& name) {
    return qEnvironmentVariable("VELLACOR_FIXTURES") + u'/' + name;
}

// The sample count is seconds times rate, cut to a whole number: 1.5 s gives 24000 samples. The
// amplitude of 0.25 stays well inside the range the other overload clamps to.
bool writeWav(const QString& path, double seconds) {
    const int rate = 16000;
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.25 * std::sin(2 * M_PI * 440 * double(i) / rate));
    return writeWav(path, samples, rate);
}

bool writeWav(const QString& path, const std::vector<float>& samples, int rate) {
    QByteArray data(qsizetype(samples.size()) * 2, Qt::Uninitialized);
    // Clamping comes before the scaling because a sample beyond 1.0 would not fit in 16 bits; 1.0
    // becomes 32767 and -1.0 becomes -32767.
    for (std::size_t i = 0; i < samples.size(); ++i)
        qToLittleEndian(qint16(qBound(-1.0f, samples[i], 1.0f) * 32767), data.data() + 2 * i);
    QByteArray wav("RIFF");
    const auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    const auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(quint32(36 + data.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(quint32(rate));
    // Bytes per second: one channel of 2 bytes a sample, so 32000 at 16 kHz.
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(data.size()));
    wav += data;
    return writeFile(path, wav);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    // QFile does not create folders, so the parents are made first. A failure here shows up as a
    // failed open below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array; a test that must tell
// them apart has to check existence itself.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

atelier::Lesson lesson(const QString& title, int count, const QString& speaker) {
    atelier::Lesson l;
    l.title = title;
    l.source = fixture(QStringLiteral("sentences/bursts.mp3"));
    for (int i = 0; i < count; ++i)
        l.lines.push_back({speaker, QStringLiteral("Sentence number %1.").arg(i + 1),
                           500 + i * 1000, 1300 + i * 1000});
    return l;
}

atelier::Course twoLessons(const QString& scratch) {
    atelier::Course course;
    course.title = QStringLiteral("Anglais 6e — écoute");
    course.listHeading = QStringLiteral("Choisis une leçon");
    course.authors = QStringLiteral("anglais.6e@college-exemple.fr");
    atelier::Lesson first;
    first.title = QStringLiteral("Hello and Goodbye");
    first.source = fixture(QStringLiteral("sentences/bursts.mp3"));
    first.lines = {{QStringLiteral("Tom"), QStringLiteral("Hello! My name is Tom."), 500, 1700},
                   {QStringLiteral("Anna"), QStringLiteral("Hi, Tom! I am Anna."), 1950, 3150},
                   {QStringLiteral("Tom"), QStringLiteral("Nice to meet you."), 3750, 4950},
                   {QString(), QStringLiteral("Now listen and repeat."), 6150, 7350}};
    first.picture = scratch + QStringLiteral("/bonjour.png");
    // The file starts with the PNG signature, but plain text follows it, so it suits code that
    // copies a picture and not code that decodes one.
    writeFile(first.picture, QByteArray("\x89PNG\r\n\x1a\n picture", 17));
    first.vocabulary = {{QStringLiteral("Hello!"), QStringLiteral("Bonjour !")},
                        {QStringLiteral("Goodbye!"), QStringLiteral("Au revoir !")}};
    course.lessons.push_back(first);
    course.lessons.push_back(lesson(QStringLiteral("At School"), 3));
    return course;
}

} // namespace coursefixtures
