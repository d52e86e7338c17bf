// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Files written whole or not at all, and only when their bytes change.
namespace atelier::fileops {

enum class Outcome { Unchanged, Written, Failed };

struct Done {
    Outcome outcome = Outcome::Unchanged;
    QString error; // French, when Failed
};

// Writes `bytes` as `path` (through a temporary file renamed at the end),
// unless `path` is a regular file holding those bytes already.
Done writeIfChanged(const QString& path, const QByteArray& bytes);

// Copies the regular file `from` as `to` the same way, unless `to` holds the
// same bytes already (or is the same file).
Done copyIfChanged(const QString& from, const QString& to);

// Whether two paths name the same existing file.
bool sameFile(const QString& a, const QString& b);

// A name beside `path` that nothing uses: "index (avant l'atelier).htm",
// then "... 2)"; for keeping a file that is not ours before writing ours.
QString asideName(const QString& path);

} // namespace atelier::fileops
