// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/sentences/WebVtt.h"

#include <QHash>
#include <QString>
#include <vector>

namespace player {

// The cues of an album, indexed for the transcript: made once on the reader's
// thread, so that a cue file of a hundred thousand ids costs the UI thread
// nothing but a pointer.
//
// Each distinct id gets a number, in the order of its first cue; the page is
// asked about the ids in that order and answers with one character per id
// ('1': the page has an element of that id), which is cheap to carry back
// however many ids there are.
class CueIndex {
public:
    CueIndex() = default;
    explicit CueIndex(std::vector<sentences::VttCue> cues);

    const std::vector<sentences::VttCue>& cues() const { return cues_; }
    // The distinct ids, as a JSON array in their numbers' order.
    const QByteArray& idsJson() const { return idsJson_; }
    int idCount() const { return int(firstCueOfId_.size()); }

    // The number of a cue's id; -1 for a cue without one or out of range.
    int idOf(int cue) const;
    // The number of an id; -1 when no cue has it.
    int idNumber(const QString& id) const { return numberOfId_.value(id, -1); }
    // The first cue with the id numbered `number`.
    int firstCueOf(int number) const { return firstCueOfId_[std::size_t(number)]; }

    // The page's answer read as one flag per id number. An answer of another
    // length, or with other characters, counts as no element at all.
    std::vector<char> shownFrom(const QString& answer) const;

private:
    std::vector<sentences::VttCue> cues_;
    std::vector<int> idOfCue_;
    std::vector<int> firstCueOfId_;
    QHash<QString, int> numberOfId_;
    QByteArray idsJson_ = "[]";
};

} // namespace player
