// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "atelier/course/CoursePages.h"

#include "atelier/course/HtmlText.h"
#include "atelier/course/SettingsFile.h"

#include <QRegularExpression>
#include <QUrl>

namespace atelier::pages {
namespace {

// head() writes this mark and isOurs() looks for it, so a new value would make pages already
// exported count as someone else's. It goes into a regular expression unescaped and must therefore
// hold no character that is special there.
constexpr char kGenerator[] = "Vellacor Atelier";

// Shared by both pages: plain, readable on a screen and on paper.
constexpr char kStyle[] = R"(<style>
body { font-family: Arial, Helvetica, sans-serif; font-size: 16px; color: #222;
       background: #fff; margin: 0 auto; padding: 16px 24px; max-width: 820px; }
h1 { color: #1d4f9a; font-size: 26px; margin: 4px 0 12px 0; }
h2 { color: #a0301e; font-size: 19px; margin: 18px 0 8px 0; }
a { color: #1d4f9a; }
.image img { max-width: 100%; max-height: 320px; }
.dialogue { border-collapse: collapse; }
.dialogue td { padding: 3px 8px; vertical-align: top; }
.dialogue .vellacor-cue-playing { background: #ffe98a; }
.qui { font-weight: bold; color: #a0301e; white-space: nowrap; }
.vocab { border-collapse: collapse; }
.vocab th, .vocab td { border: 1px solid #9db6d8; padding: 4px 12px; text-align: left; }
.vocab th { background: #dce8f8; }
.lecons li { margin: 6px 0; }
.pied { font-size: 13px; margin-top: 24px; }
@media print {
  body { max-width: none; padding: 0; font-size: 12pt; }
  h1, h2, .qui, a { color: #000; }
  .dialogue .vellacor-cue-playing { background: none; }
  tr { page-break-inside: avoid; }
  .pied { display: none; }
}
</style>
)";

// Opens the document and leaves the body open: the caller adds the content and the closing tags.
// The generator mark comes before the title and the style, which keeps it within the first bytes
// that isOurs() examines.
QString head(const QString& title, const QStringList& files) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n"
                                  "<meta charset=\"utf-8\">\n<meta name=\"generator\" content=\"") +
                   QLatin1String(kGenerator) + QStringLiteral("\">\n");
    // The names are joined with a bar, a character Windows refuses in file names, and readPage()
    // splits on it again. A name containing one would come back as two. The home page passes no
    // names and gets no such tag.
    if (!files.isEmpty())
        html += QStringLiteral("<meta name=\"vellacor-fichiers\" content=\"") +
                html::escape(files.join(u'|')) + QStringLiteral("\">\n");
    html += QStringLiteral("<title>") + html::escape(title) + QStringLiteral("</title>\n") +
            QLatin1String(kStyle) + QStringLiteral("</head>\n<body>\n");
    return html;
}

// A relative link to a file name, as a page writes it.
QString href(const QString& path) {
    // Percent-encoding comes first and leaves plain ASCII, so the Latin-1 conversion loses
    // nothing; slashes are kept as separators. "été 1.png" becomes "%C3%A9t%C3%A9%201.png".
    // readPage() undoes the two steps in reverse order.
    return html::escape(QString::fromLatin1(QUrl::toPercentEncoding(path, "/")));
}

QString oneLine(const QString& text) {
    return text.simplified();
}

using Options = QRegularExpression::PatternOption;
// The dot must match line breaks too, because a row or a cell of a page may run over several
// lines.
constexpr auto kOptions = Options::CaseInsensitiveOption | Options::DotMatchesEverythingOption;

// The value of attribute `name` in a start tag's text.
QString attribute(const QString& tag, const QString& name) {
    // The whitespace required before the name keeps "id" from matching inside "data-id". The three
    // groups stand for a value in double quotes, in single quotes and without quotes.
    const QRegularExpression re(
        QStringLiteral("\\s%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
        Options::CaseInsensitiveOption);
    const auto m = re.match(tag);
    if (!m.hasMatch()) return {};
    // At most one of the groups took part in the match. An attribute that is present but empty
    // gives the same empty string as a missing one.
    for (int i = 1; i <= 3; ++i)
        if (m.capturedLength(i) > 0) return html::plainText(m.capturedView(i));
    return {};
}

bool hasClass(const QString& tag, QStringView name) {
    // Compares whole class names: "qui gras" has the class "qui", while "quiz" does not.
    const QStringList classes =
        attribute(tag, QStringLiteral("class")).split(u' ', Qt::SkipEmptyParts);
    return classes.contains(name.toString(), Qt::CaseInsensitive);
}

// The cells of a row, up to the next cell, the row's end or the fragment's end.
QStringList cells(const QString& row, const QString& cellTag) {
    // The lookahead makes closing tags optional, as HTML allows: "<td>dog<td>chien" gives the two
    // cells "dog" and "chien". It consumes nothing, so the next match can begin at the tag that
    // ended this one.
    const QRegularExpression cell(
        QStringLiteral("<%1\\b[^>]*>(.*?)(?=</%1|<t[dhr]\\b|</tr|$)").arg(cellTag), kOptions);
    QStringList out;
    for (auto it = cell.globalMatch(row); it.hasNext();)
        out += html::plainText(it.next().capturedView(1));
    return out;
}

} // namespace

// Numbers from 1, so index 0 gives "l1". A course read back finds a cue's speaker by looking up
// the cue's id among the row ids, so the cue file and the page have to agree on this form.
QString cueId(qsizetype index) {
    return QStringLiteral("l%1").arg(index + 1);
}

QByteArray lessonPage(const QString& title, const std::vector<CueLine>& lines,
                      const QString& picture, const std::vector<VocabularyEntry>& vocabulary,
                      const LessonFiles& files) {
    // Only names that are set are listed. A later export reads this list to find the files it may
    // remove when the lesson's title or picture changes.
    QStringList written;
    for (const QString& f : {files.sound, files.cues, files.picture})
        if (!f.isEmpty()) written += f;
    QString html = head(oneLine(title), written);
    html += QStringLiteral("<h1>") + html::escape(oneLine(title)) + QStringLiteral("</h1>\n");
    if (!picture.isEmpty())
        html += QStringLiteral("<p class=\"image\"><img class=\"image\" src=\"") + href(picture) +
                QStringLiteral("\" alt=\"\"></p>\n");
    if (!lines.empty()) {
        // The speaker column appears as soon as one line names a speaker. Lines without one then
        // get an empty cell, so the texts stay aligned in the second column.
        bool speakers = false;
        for (const CueLine& line : lines)
            speakers = speakers || !oneLine(line.speaker).isEmpty();
        html += QStringLiteral("<h2>Le texte</h2>\n<table class=\"dialogue\">\n");
        for (size_t i = 0; i < lines.size(); ++i) {
            // The id comes from the position in `lines`, so the caller must pass the lines in the
            // order used for the cue file.
            html += QStringLiteral("<tr id=\"") + cueId(qsizetype(i)) + QStringLiteral("\">");
            if (speakers)
                html += QStringLiteral("<td class=\"qui\">") +
                        html::escape(oneLine(lines[i].speaker)) + QStringLiteral("</td>");
            html += QStringLiteral("<td>") + html::escape(oneLine(lines[i].text)) +
                    QStringLiteral("</td></tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    if (!vocabulary.empty()) {
        // The heading row uses "th" cells. readPage() collects "td" cells alone, so this row does
        // not come back as a vocabulary entry.
        html += QStringLiteral("<h2>Le vocabulaire</h2>\n<table class=\"vocab\">\n"
                               "<tr><th>Anglais</th><th>Français</th></tr>\n");
        for (const VocabularyEntry& entry : vocabulary)
            html += QStringLiteral("<tr><td>") + html::escape(oneLine(entry.word)) +
                    QStringLiteral("</td><td>") + html::escape(oneLine(entry.meaning)) +
                    QStringLiteral("</td></tr>\n");
        html += QStringLiteral("</table>\n");
    }
    // The link climbs one level because a lesson's page lies in a folder directly under the
    // course's.
    html += QStringLiteral("<p class=\"pied\"><a href=\"../") +
            QLatin1String(settingsfile::kHomePage) +
            QStringLiteral("\">Retour à l'accueil</a></p>\n</body>\n</html>\n");
    return html.toUtf8();
}

QByteArray homePage(const Course& course, const QStringList& folders) {
    const QString title =
        course.title.isEmpty() ? QStringLiteral("Les leçons") : oneLine(course.title);
    QString html = head(title, {});
    html += QStringLiteral("<h1>") + html::escape(title) + QStringLiteral("</h1>\n");
    if (course.lessons.empty()) {
        html += QStringLiteral("<p>Ce cours n'a pas encore de leçon.</p>\n");
    } else {
        html += QStringLiteral("<h2>Les leçons</h2>\n<ol class=\"lecons\">\n");
        // `folders` runs parallel to the lessons: entry i is the folder name of lesson i. The loop
        // stops at the shorter of the two, so a lesson without a folder name gets no link.
        for (size_t i = 0; i < course.lessons.size() && i < size_t(folders.size()); ++i)
            html += QStringLiteral("<li><a href=\"") + href(folders[qsizetype(i)]) +
                    QStringLiteral("/index.htm\">") +
                    html::escape(oneLine(course.lessons[i].title)) + QStringLiteral("</a></li>\n");
        html += QStringLiteral("</ol>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

bool isOurs(const QByteArray& page) {
    static const QRegularExpression generator(
        QStringLiteral("<meta\\s+name=\"generator\"\\s+content=\"%1\"")
            .arg(QLatin1String(kGenerator)));
    // Latin-1 maps each byte to one character, so the ASCII mark can be found before the page's
    // encoding is known, and cutting at 2048 bytes cannot break the conversion.
    return generator.match(QString::fromLatin1(page.left(2048))).hasMatch();
}

PageContent readPage(const QByteArray& bytes) {
    PageContent content;
    content.ours = isOurs(bytes);
    const QString page = html::decodePage(bytes);

    // A row with an id, to the next row or the table's end.
    static const QRegularExpression row(
        QStringLiteral("(<tr\\b[^>]*>)(.*?)(?=<tr\\b|</tr|</table|$)"), kOptions);
    static const QRegularExpression speakerCell(
        QStringLiteral("(<td\\b[^>]*>)(.*?)(?=</td|<td\\b|$)"), kOptions);
    for (auto it = row.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        const QString id = attribute(m.captured(1), QStringLiteral("id"));
        // An id counts as seen once a speaker has been stored for it. Of several rows with the
        // same id, the first with a "qui" cell wins.
        if (id.isEmpty() || content.speakers.contains(id)) continue;
        const QString body = m.captured(2);
        for (auto cell = speakerCell.globalMatch(body); cell.hasNext();) {
            const auto c = cell.next();
            if (hasClass(c.captured(1), u"qui")) {
                content.speakers.insert(id, html::plainText(c.capturedView(2)));
                break;
            }
        }
    }

    static const QRegularExpression table(QStringLiteral("<table\\b[^>]*>"), kOptions);
    for (auto it = table.globalMatch(page); it.hasNext();) {
        const auto m = it.next();
        if (!hasClass(m.captured(0), u"vocab")) continue;
        // The table ends at the next closing tag, or at the end of the page when it is not closed.
        // Rows beyond it are not taken for vocabulary.
        qsizetype end =
            page.indexOf(QLatin1String("</table"), m.capturedEnd(), Qt::CaseInsensitive);
        if (end < 0) end = page.size();
        const QString body = page.mid(m.capturedEnd(), end - m.capturedEnd());
        static const QRegularExpression vocabRow(
            QStringLiteral("<tr\\b[^>]*>(.*?)(?=<tr\\b|</tr|$)"), kOptions);
        for (auto r = vocabRow.globalMatch(body); r.hasNext();) {
            const QStringList c = cells(r.next().captured(1), QStringLiteral("td"));
            // Columns after the second are ignored, and rows with fewer than two "td" cells are
            // skipped.
            if (c.size() >= 2) content.vocabulary.push_back({c[0], c[1]});
        }
        break;
    }

    // On a page from elsewhere the title, picture and file list stay empty. This matters most for
    // the list, since the exporter removes files named in it.
    if (!content.ours) return content;
    static const QRegularExpression title(QStringLiteral("<h1\\b[^>]*>(.*?)</h1"), kOptions);
    content.title = html::plainText(title.match(page).capturedView(1));
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), kOptions);
    for (auto it = img.globalMatch(page); it.hasNext();) {
        const QString tag = it.next().captured(0);
        if (!hasClass(tag, u"image")) continue;
        // Reverses href(): attribute() has already undone the HTML escapes, and the
        // percent-encoding goes last.
        content.picture = QUrl::fromPercentEncoding(attribute(tag, QStringLiteral("src")).toUtf8());
        break;
    }
    // Expects exactly what head() writes, with the attributes in this order and in double quotes.
    // A change there needs the same change here, or the list reads back as empty.
    static const QRegularExpression files(
        QStringLiteral("<meta\\s+name=\"vellacor-fichiers\"\\s+content=\"([^\"]*)\""));
    const QString list = html::plainText(files.match(page).capturedView(1));
    content.files = list.split(u'|', Qt::SkipEmptyParts);
    return content;
}

} // namespace atelier::pages
