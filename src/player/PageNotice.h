// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

class QTimer;

namespace player {

// A line of French at the foot of the page area, over the page, for a few
// seconds: a link the station does not follow, what a page's dialog says.
// It never takes the focus or a click from the page's controls around it.
class PageNotice : public QLabel {
    Q_OBJECT

public:
    explicit PageNotice(QWidget* pageArea);

    void say(const QString& text);

    static constexpr int kShownMs = 6000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    QTimer* hide_;
};

} // namespace player
