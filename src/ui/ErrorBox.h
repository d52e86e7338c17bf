// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

class QWidget;

namespace ui {

// The application's title: the caption of its error box.
inline constexpr char16_t kApplicationTitle[] = u"Vellacor";

// A failure whose text is shown to the pupil as it stands (UTF-8 in what()).
class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// A failure told to the pupil in plain French, its technical text behind
// "Détails" (PupilMessage.h): the guards show it as such.
class PupilFailure : public std::runtime_error {
public:
    PupilFailure(QString text, QString details)
        : std::runtime_error(details.toStdString()), text_(std::move(text)),
          details_(std::move(details)) {}
    const QString& text() const { return text_; }
    const QString& details() const { return details_; }

private:
    QString text_;
    QString details_;
};
void showPupilFailure(const PupilFailure& failure);

// The text of the error box: a full stop is appended when the last character
// has a code above that of the full stop ("Disque absent" -> "Disque absent.",
// "Erreur !" stays as it is).
QString errorBoxText(const QString& failure);

// Shows the application's error box (title "Vellacor", error icon, a single
// OK button) and returns when the pupil closes it. The box is modal, so the
// event loop keeps running under it.
void showErrorBox(const QString& failure);

// Replaces the box by another presenter (tests); an empty function restores it.
using ErrorPresenter = std::function<void(const QString& text)>;
void setErrorPresenter(ErrorPresenter presenter);
const ErrorPresenter& errorPresenter();

// Runs one handler or start-up step: a failure escaping it is shown in the
// error box and ends that step only. Returns false when the step failed.
template <typename Step> bool guarded(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const PupilFailure& f) {
        showPupilFailure(f);
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unexpected failure"));
    }
    return false;
}

// Runs a handler whose failures nobody is shown: going back or forward with
// nowhere to go, or to an article page not yet known, simply does nothing.
// Only the viewer's back, forward and "Sommaire article" buttons use it.
// Returns false when the step failed.
template <typename Step> bool ignoringFailures(Step&& step) noexcept {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace ui
