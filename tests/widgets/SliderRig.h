// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/Slider.h"

#include <QColor>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Fixture of the slider suite: plain one-colour pictures, so that every pixel of the Buffer
// tells which picture was drawn there, and a shown window whose paints are counted.
namespace sliderrig {

inline const QColor trackInk{0, 0, 255};
inline const QColor normalInk{0, 255, 0};
inline const QColor highlightedInk{255, 255, 0};
inline const QColor clickedInk{255, 0, 255};
inline const QColor windowInk{128, 64, 0};

inline QImage solid(QSize size, const QColor& ink) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(ink);
    return img;
}

inline QColor pixel(const QImage& img, int x, int y) {
    return QColor(img.pixel(x, y));
}

// Counts the paint and mouse-button events that reach the widgets it watches.
class EventCounter : public QObject {
public:
    void watch(QWidget* w) { w->installEventFilter(this); }
    int paints(const QObject* w) const { return paints_.value(w); }
    int presses(const QObject* w) const { return presses_.value(w); }
    void reset() {
        paints_.clear();
        presses_.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Paint:
            ++paints_[watched];
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            ++presses_[watched];
            break;
        default:
            break;
        }
        return false;
    }

private:
    QHash<const QObject*, int> paints_;
    QHash<const QObject*, int> presses_;
};

// A 400 x 200 window with a slider at (20, 20), sized to its track, and a sibling widget below.
// The pictures are written in the main window's order. The slider's hooks append to `log`:
// "down L 0" (button, Dragging at the call), "move 1", "up L 1", "change 240 0" (Position,
// Dragging).
struct Rig {
    explicit Rig(QSize track = {240, 39}, QSize thumb = {30, 38}, qint32 maximum = 400,
                 qint32 position = 0) {
        window.resize(400, 200);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, windowInk);
        window.setPalette(pal);
        window.setAutoFillBackground(true);

        slider = new widgets::TSlider(&window);
        slider->setThumbNormal(solid(thumb, normalInk));
        slider->setThumbHighlighted(solid(thumb, highlightedInk));
        slider->setThumbClicked(solid(thumb, clickedInk));
        slider->setTrack(solid(track, trackInk));
        slider->setMinimum(0);
        slider->setMaximum(maximum);
        slider->setPosition(position);
        slider->setGeometry(QRect(QPoint(20, 20), track));

        sibling = new QWidget(&window);
        sibling->setAutoFillBackground(true);
        sibling->setGeometry(20, 120, 100, 30);

        slider->OnMouseDown = [this](widgets::TSlider*, const QMouseEvent& e) {
            log << QStringLiteral("down %1 %2").arg(name(e.button())).arg(slider->dragging());
        };
        slider->OnMouseMove = [this](widgets::TSlider*, const QMouseEvent&) {
            log << QStringLiteral("move %1").arg(slider->dragging());
        };
        slider->OnMouseUp = [this](widgets::TSlider*, const QMouseEvent& e) {
            log << QStringLiteral("up %1 %2").arg(name(e.button())).arg(slider->dragging());
        };
        slider->OnChange = [this](widgets::TSlider* sender) {
            log << QStringLiteral("change %1 %2").arg(sender->Position()).arg(sender->dragging());
        };

        window.show();
        exposed = QTest::qWaitForWindowExposed(&window, 5000);
        QTest::qWait(20); // let the paints of showing pass before counting
        events.watch(slider);
        events.watch(&window);
        events.watch(sibling);
    }

    static QString name(Qt::MouseButton b) {
        switch (b) {
        case Qt::LeftButton:
            return QStringLiteral("L");
        case Qt::RightButton:
            return QStringLiteral("R");
        case Qt::MiddleButton:
            return QStringLiteral("M");
        default:
            return QStringLiteral("?");
        }
    }

    // Widget-level gestures. QTest takes a null point for "the centre": never pass (0, 0).
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(slider, b, {}, at);
    }
    void move(QPoint at) { QTest::mouseMove(slider, at); }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(slider, b, {}, at);
    }

    // The colour of the Buffer at a column, on the thumb's top row.
    QColor column(int x) const { return pixel(slider->buffer(), x, 0); }

    QWidget window;
    widgets::TSlider* slider = nullptr;
    QWidget* sibling = nullptr;
    EventCounter events;
    QStringList log;
    bool exposed = false;
};

} // namespace sliderrig
