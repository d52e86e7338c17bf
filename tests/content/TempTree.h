// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A temporary folder tree made with raw byte names, so that tests can hold
// names that are not UTF-8 and links, as a content folder copied from any
// system may.
#include "content/Paths.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TempTree {
public:
    TempTree() : root_(QFile::encodeName(dir_.path()) + '/') {}

    bool isValid() const { return dir_.isValid(); }
    // The content folder as the module sees it, ending in '/'.
    QString base() const { return content::fromNativeName(root_); }
    QByteArray root() const { return root_; }
    QByteArray path(const QByteArray& rel) const { return root_ + rel; }

    // Makes the folder and any missing folders above it.
    void mkdir(const QByteArray& rel) const {
        for (qsizetype at = rel.indexOf('/'); at >= 0; at = rel.indexOf('/', at + 1))
            ::mkdir(path(rel.first(at)).constData(), 0755);
        QVERIFY2(::mkdir(path(rel).constData(), 0755) == 0 || errno == EEXIST, rel.constData());
    }

    void file(const QByteArray& rel, const QByteArray& content = {}) const {
        const qsizetype slash = rel.lastIndexOf('/');
        if (slash > 0) mkdir(rel.first(slash));
        const int fd = ::open(path(rel).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY2(fd >= 0, rel.constData());
        const auto written = ::write(fd, content.constData(), static_cast<size_t>(content.size()));
        ::close(fd);
        QCOMPARE(written, content.size());
    }

    void symlink(const QByteArray& target, const QByteArray& rel) const {
        QVERIFY2(::symlink(target.constData(), path(rel).constData()) == 0, rel.constData());
    }

private:
    QTemporaryDir dir_;
    QByteArray root_;
};

// Content of a file named by a module path, read through its native name.
inline QByteArray readNative(const QString& path) {
    const int fd = ::open(content::nativeName(path).constData(), O_RDONLY);
    if (fd < 0) return QByteArray("<cannot open>");
    QByteArray data(4096, Qt::Uninitialized);
    const auto n = ::read(fd, data.data(), static_cast<size_t>(data.size()));
    ::close(fd);
    data.truncate(n < 0 ? 0 : n);
    return data;
}
