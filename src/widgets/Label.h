// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

namespace widgets {

// A transparent label: draws only its text, on one line at the top, over whatever lies beneath
// it, clipped to its own fixed size. An `&` marks the next character as the accelerator: it is
// not shown and that character is underlined; `&&` shows one `&`.
class Label : public QWidget {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    // The text as shown, with the accelerator marks resolved.
    QString displayedText() const;

    // Horizontal alignment: Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    void setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const { return alignment_; }

    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QColor textColor_;
};

} // namespace widgets
