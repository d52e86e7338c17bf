// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "player/CueIndex.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace player {

// Numbers the distinct cue ids in one pass over the cues, filling tables that lead from cue to
// number, from id to number and from number to first cue. idOfCue_ gets an entry for each cue,
// with or without an id, so idOf can check its bounds against it. The flags shownFrom returns
// follow the same numbers as the JSON list.
CueIndex::CueIndex(std::vector<sentences::VttCue> cues) : cues_(std::move(cues)) {
    idOfCue_.reserve(cues_.size());
    numberOfId_.reserve(qsizetype(cues_.size()));
    QJsonArray ids;
    for (std::size_t i = 0; i < cues_.size(); ++i) {
        const QString& id = cues_[i].id;
        if (id.isEmpty()) {
            idOfCue_.push_back(-1);
            continue;
        }
        const auto found = numberOfId_.constFind(id);
        if (found != numberOfId_.constEnd()) {
            idOfCue_.push_back(*found);
            continue;
        }
        // The count so far is the next number, so hash, table and JSON stay in step: ids a, empty,
        // b, a give numbers 0, -1, 1, 0 and first cues 0, 2.
        const int number = int(firstCueOfId_.size());
        numberOfId_.insert(id, number);
        firstCueOfId_.push_back(int(i));
        idOfCue_.push_back(number);
        ids.append(id);
    }
    idsJson_ = QJsonDocument(ids).toJson(QJsonDocument::Compact);
}

int CueIndex::idOf(int cue) const {
    if (cue < 0 || std::size_t(cue) >= idOfCue_.size()) return -1;
    return idOfCue_[std::size_t(cue)];
}

std::vector<char> CueIndex::shownFrom(const QString& answer) const {
    std::vector<char> shown(firstCueOfId_.size(), 0);
    if (answer.size() != qsizetype(shown.size())) return shown;
    for (qsizetype i = 0; i < answer.size(); ++i) {
        const QChar flag = answer.at(i);
        if (flag != QLatin1Char('0') && flag != QLatin1Char('1'))
            return std::vector<char>(shown.size(), 0);
        shown[std::size_t(i)] = flag == QLatin1Char('1') ? 1 : 0;
    }
    return shown;
}

} // namespace player
