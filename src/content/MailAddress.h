// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace content {

// A mail address from the settings file, to go after "mailto:". Only a plain
// address is taken: name@domain.tld in ASCII, the name made of letters,
// digits, dots and -_+ as the guide says (no dot first, last or twice in a
// row; a shell, a mail program or a page could read more into $ { } = / ' |
// ~ !), the
// domain of two or more dot-separated labels of letters, digits and hyphens
// (none first or last). Anything else would add recipients, headers or a body
// to the message, or not be an address at all.
struct MailAddress {
    QString address; // the address taken; empty when none or refused
    QString refusal; // why the text was refused (French); empty when taken or empty
};

MailAddress checkMailAddress(const QString& text);

} // namespace content
