// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/PdfFileName.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintEngine>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>
#include <string_view>

namespace player {

namespace {

constexpr qsizetype kMaxNameBytes = 200;
const QString kSuffix = QStringLiteral(".pdf");

bool invisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Each character kept, made blank or made a dash; separators become dashes.
QString cleanCharacters(const QString& name) {
    QString clean;
    for (char32_t c : QStringView(name).toUcs4()) {
        if (c == U'/' || c == U'\\' || c == U'|')
            clean += QLatin1Char('-');
        else if (invisible(c) ||
                 std::u32string_view(U":*?\"<>").find(c) != std::u32string_view::npos)
            clean += QLatin1Char(' ');
        else
            clean += QString::fromUcs4(&c, 1);
    }
    return clean.simplified();
}

// Leading dots would hide the file; trailing dots and blanks vanish on some systems.
QString trimDots(QString name) {
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front().isSpace()))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    return name;
}

// Whole characters only, up to kMaxNameBytes in UTF-8.
QString cutToBytes(const QString& name) {
    QString cut;
    qsizetype bytes = 0;
    for (char32_t c : QStringView(name).toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        bytes += one.toUtf8().size();
        if (bytes > kMaxNameBytes) break;
        cut += one;
    }
    return cut;
}

bool isHomeFolder(const QFileInfo& folder) {
    return folder.canonicalFilePath() == QFileInfo(QDir::homePath()).canonicalFilePath();
}

// The viewer gives a page without a title its address, in one form or another.
bool isAddress(const QString& title, const QUrl& address) {
    if (address.isEmpty()) return false;
    if (title.startsWith(address.scheme() + QLatin1Char(':'), Qt::CaseInsensitive)) return true;
    QString bare = address.toString(QUrl::RemoveScheme);
    if (bare.startsWith(QLatin1String("//"))) bare.remove(0, 2);
    return title == address.toDisplayString() || title == bare || title == address.path() ||
           title == address.fileName();
}

} // namespace

QString pageName(const QString& title, const QUrl& address) {
    if (!title.trimmed().isEmpty() && !isAddress(title, address)) return title;
    if (address.isLocalFile() || address.scheme().startsWith(QLatin1String("http")))
        return QFileInfo(address.fileName()).completeBaseName();
    return {};
}

QString pdfFileName(const QString& name) {
    QString base = cleanCharacters(name);
    if (base.endsWith(kSuffix, Qt::CaseInsensitive)) base.chop(kSuffix.size());
    base = trimDots(cutToBytes(trimDots(base)));
    if (base.isEmpty()) base = QStringLiteral("page");
    return base + kSuffix;
}

QString defaultPdfPath(const QString& name, const QStringList& folders) {
    const QString file = pdfFileName(name);
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable() && !isHomeFolder(info))
            return QDir(info.absoluteFilePath()).filePath(file);
    }
    return QDir::temp().filePath(file);
}

QStringList pdfFolders() {
    return {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QDir::tempPath()};
}

QString pdfTarget(const QString& typed, const QString& offered) {
    QString name = typed;
    name.replace(u'\\', u'/');
    return QFileInfo(offered).absoluteDir().filePath(pdfFileName(name.section(u'/', -1)));
}

void offerOutputFile(QPrinter& printer, const QString& path) {
    // QPrinter::setOutputFileName would also switch a printer to PDF output:
    // the name goes to the print engine alone. The print dialog shows it, and
    // sets or clears it according to what the pupil chooses.
    printer.printEngine()->setProperty(QPrintEngine::PPK_OutputFileName, path);
}

} // namespace player
