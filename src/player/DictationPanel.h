// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QPushButton;

namespace player {

// The dictation's strip over the foot of the page area: which sentence, the
// field the pupil writes in, the check of what was written, and the buttons.
// In the field, Entrée checks (then goes on), Ctrl+Espace plays the sentence
// again and Échap leaves; every other key is the field's.
class DictationPanel : public QFrame {
    Q_OBJECT

public:
    explicit DictationPanel(QWidget* pageArea);

    // Sentence `index` (from 0) of `count`, the field emptied and focused.
    void askSentence(int index, int count);
    // The check of what was written: `html` to see, `spoken` for a screen
    // reader, which reads it at once.
    void showCheck(const QString& html, const QString& spoken);
    // The end: the score and the words most often missed.
    void showEnd(const QString& score, const QStringList& missed);
    // Placed over the foot of the page area, as wide as it.
    void place();

    QLineEdit* field() const { return field_; }

Q_SIGNALS:
    void checkAsked(const QString& typed);
    void nextAsked();
    void replayAsked();
    void leaveAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();
    void say(QLabel* label, const QString& html, const QString& spoken);

    QLabel* prompt_;
    QLineEdit* field_;
    QLabel* result_;
    QPushButton* replay_;
    QPushButton* go_;
    QPushButton* leave_;
    bool checked_ = false;
    bool ended_ = false;
};

} // namespace player
