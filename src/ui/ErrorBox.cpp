// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {

namespace {
// Puts a failure text on screen, or hands it to a replaceable presenter kept in one function-local
// static that the setter, the getter and the box itself share.
ErrorPresenter& presenter() {
    static ErrorPresenter instance;
    return instance;
}
} // namespace

QString errorBoxText(const QString& failure) {
    // The empty test comes first because back() needs at least one character.
    if (!failure.isEmpty() && failure.back() > QLatin1Char('.')) return failure + QLatin1Char('.');
    return failure;
}

void showErrorBox(const QString& failure) {
    const QString text = errorBoxText(failure);
    // An empty function converts to false, so the real box is the default.
    if (presenter()) {
        presenter()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf16(kApplicationTitle), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void setErrorPresenter(ErrorPresenter p) {
    presenter() = std::move(p);
}

const ErrorPresenter& errorPresenter() {
    return presenter();
}

} // namespace ui
