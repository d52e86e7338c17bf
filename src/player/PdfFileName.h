// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QUrl;

namespace player {

// The name a page is known by: its title, or the base name of its file when
// the page has no title of its own (the viewer then gives its address).
QString pageName(const QString& title, const QUrl& address);

// A file name made of a page's name: no separators or characters that other
// systems refuse, no control or invisible format characters, no leading dot,
// at most 200 bytes in UTF-8, "page" when nothing is left; ends in ".pdf".
QString pdfFileName(const QString& name);

// The PDF file offered for a page named `name`: in the first of `folders`
// that exists, is a folder, can be written and is not the home folder itself;
// in the temporary folder when none is.
QString defaultPdfPath(const QString& name, const QStringList& folders);

// The folders a PDF file is offered in, first choice first: the Documents
// folder, the Desktop, the temporary folder.
QStringList pdfFolders();

// Where a PDF is written when the pupil typed `typed` in the print dialog's
// name field for the file offered at `offered`: in the offered file's folder,
// whatever folder was typed ("..", another folder, a full path), under the
// typed name made safe (pdfFileName, the ".pdf" typed or not).
QString pdfTarget(const QString& typed, const QString& offered);

// Offers `path` as the printer's output file name, changing nothing else:
// neither the printer nor the output format the pupil chose. Writes nothing.
void offerOutputFile(QPrinter& printer, const QString& path);

} // namespace player
