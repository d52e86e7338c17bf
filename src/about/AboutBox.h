// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class MoveTimer;
class QTextEdit;
namespace widgets {
class Panel;
class SpeedButton;
} // namespace widgets

// The about box: a borderless window whose eight credit lines, restored once at creation,
// scroll upward without end in a black frame, with a close button and a button that opens a
// new mail message to the author. Each showing starts its own scroller thread; closing the
// box asks that thread to end without waiting for it, and the box joins every thread it
// started at the latest when it is destroyed.
class TFap : public QDialog {
    Q_OBJECT
public:
    // Builds the design and restores the credits (FormCreate); the box starts hidden.
    explicit TFap(QWidget* parent = nullptr);
    ~TFap() override;

    // The controls, named as in the design.
    widgets::Panel* P1 = nullptr;
    QTextEdit* Gen = nullptr;
    widgets::SpeedButton* SpeedButton1 = nullptr;
    widgets::SpeedButton* SpeedButton2 = nullptr;

    // The scroller of the latest showing, or none.
    MoveTimer* Defileur = nullptr;

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose();
    void GenClick();
    void SpeedButton2Click();

    // The credit lines shown, one per line of Gen.
    QStringList creditLines() const;

    // Scroller threads started and not yet released (the running one included).
    int scrollerCount() const { return static_cast<int>(scrollers_.size()); }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Design (AboutBoxDesign.cpp).
    void buildDesign();
    void bindHandlers();
    void setCreditLines(const QStringList& lines);
    // Releases the scrollers whose thread has ended.
    void releaseEnded();

    std::vector<std::unique_ptr<MoveTimer>> scrollers_;
    bool placed_ = false;
};
