// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFrame>

namespace widgets {

// A static text with a one-pixel sunken edge and a one-pixel margin inside it, its caption
// centred at the top, on an opaque background of its palette's window colour (the parent's by
// default). With auto size on, every change of text or font resizes it, keeping its top-left
// corner, to the text's width and height plus the edge and margin. Text is measured and drawn
// with whole-pixel glyph advances, as classic controls do.
class StaticText : public QFrame {
    Q_OBJECT
public:
    explicit StaticText(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }

    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }

    // Edge plus margin on each side.
    static constexpr int border = 2;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();

    QString text_;
    QColor textColor_;
    bool autoSize_ = true;
};

} // namespace widgets
