// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/Accessible.h"

#include "widgets/Bevel.h"
#include "widgets/ImageBox.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/StaticText.h"

#include <QAccessibleValueInterface>
#include <QFontMetrics>

namespace widgets {

namespace {

// Describes the classic controls to Qt's accessibility layer. Once installAccessibleInterfaces has
// registered the factory, Qt calls classicInterface with a class name and an object, and gets back
// the matching interface, which reads its answers from the live control at each query. Panels
// answer through ShownChildren, which filters out the controls flagged by setDecorative under this
// property name. The hint helpers stand apart and split a hint into its name and its key.
const char* const kDecorative = "decorative";

// The position slider: its value and, when its owner gives one, the value as words.
class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderInterface(TSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters because the result is a void pointer: with two base classes, the value
        // part lies at another address than the object's widget part.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Value) return QAccessibleWidget::text(t);
        // The owner's wording wins when set; otherwise the bare position is read out as a number.
        if (slider()->AccessibleValueText) return slider()->AccessibleValueText();
        return QString::number(slider()->Position());
    }
    QVariant currentValue() const override { return slider()->Position(); }
    void setCurrentValue(const QVariant& value) override { slider()->moveTo(value.toInt()); }
    QVariant maximumValue() const override { return slider()->Maximum(); }
    QVariant minimumValue() const override { return slider()->Minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    // Sound because the constructor accepts nothing but a TSlider.
    TSlider* slider() const { return static_cast<TSlider*>(widget()); }
};

// A readout: named by its owner ("Durée"), its caption as its value and as read-only text.
class ReadoutInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadoutInterface(StaticText* readout)
        : QAccessibleWidget(readout, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return caption();
        // An owner's name takes precedence; without one the caption serves as both name and value.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return caption();
        return QAccessibleWidget::text(t);
    }

    // The readout has no caret and no selection, so this and the members below report zero or do
    // nothing.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Offsets are clamped rather than refused, and a negative end means the end of the text. With
    // "03:25", (1, 3) gives "3:", (3, -1) gives "25", and (4, 2) gives an empty string because the
    // end is raised to the start.
    QString text(int startOffset, int endOffset) const override {
        const QString all = caption();
        startOffset = qBound(0, startOffset, int(all.size()));
        endOffset =
            endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(caption().size()); }
    // Works out the place of a character in screen coordinates, taking the caption as one centred
    // line below the border. In a readout 100 pixels wide with a caption of 40, the text starts at
    // 30; a character after 8 pixels of text starts at 38. An offset outside the caption gives an
    // empty rectangle.
    QRect characterRect(int offset) const override {
        const QFontMetrics metrics(widget()->font());
        const QString all = caption();
        if (offset < 0 || offset >= all.size()) return {};
        const int left = (widget()->width() - metrics.horizontalAdvance(all)) / 2 +
                         metrics.horizontalAdvance(all.left(offset));
        const QRect local(left, StaticText::border, metrics.horizontalAdvance(all.at(offset)),
                          metrics.height());
        return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
    }
    // Tries each character's rectangle in turn, so it agrees with characterRect by construction;
    // -1 means the point is on no character.
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // Reports the whole caption as a single run without attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QString caption() const { return static_cast<StaticText*>(widget())->text(); }
};

// A label: its text as shown, accelerator marks resolved.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const QString shown = static_cast<Label*>(widget())->displayedText();
        if (t == QAccessible::Value) return shown;
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return shown;
        return QAccessibleWidget::text(t);
    }
};

// Qt asks with the class name, then with those of its base classes, so a subclass of a control
// listed here is served too. The names must match the meta-object's, namespace included. Qt takes
// over the interface returned.
QAccessibleInterface* classicInterface(const QString& key, QObject* object) {
    if (key == QLatin1String("widgets::TSlider"))
        return new SliderInterface(static_cast<TSlider*>(object));
    if (key == QLatin1String("widgets::StaticText"))
        return new ReadoutInterface(static_cast<StaticText*>(object));
    if (key == QLatin1String("widgets::Label"))
        return new LabelInterface(static_cast<Label*>(object));
    if (key == QLatin1String("widgets::Panel"))
        return new ShownChildren(static_cast<QWidget*>(object), QAccessible::Pane);
    if (key == QLatin1String("widgets::ImageBox"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (key == QLatin1String("widgets::Bevel"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    // A null answer tells Qt to go on looking elsewhere.
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // The static's initialiser runs on the first call only, which keeps the registration to one.
    static const bool installed = [] {
        QAccessible::installFactory(&classicInterface);
        return true;
    }();
    (void)installed;
}

void setDecorative(QWidget* control, bool on) {
    control->setProperty(kDecorative, on);
}

// A control never marked has no such property; the invalid variant reads as false.
bool isDecorative(const QWidget* control) {
    return control->property(kDecorative).toBool();
}

// Cuts at the first " (" and only when the hint ends with ")": "Lecture (Espace)" gives "Lecture".
// hintKey makes the same test, so both agree on whether there is a key.
QString hintName(const QString& hint) {
    const qsizetype open = hint.indexOf(QLatin1String(" ("));
    if (open < 0 || !hint.endsWith(QLatin1Char(')'))) return hint;
    return hint.left(open);
}

QString hintKey(const QString& hint) {
    const qsizetype open = hint.indexOf(QLatin1String(" ("));
    if (open < 0 || !hint.endsWith(QLatin1Char(')'))) return {};
    // The 3 stands for the space and the two parentheses. In "Lecture (Espace)", 16 characters
    // with the cut at 7, this takes 16 - 7 - 3 = 6 characters from 9: "Espace".
    return hint.mid(open + 2, hint.size() - open - 3);
}

ShownChildren::ShownChildren(QWidget* container, QAccessible::Role role)
    : QAccessibleWidget(container, role) {}

// Rebuilt at each call, as children may be shown, hidden or marked at any time. Count, child and
// index all use this list, so their numbering matches while the controls stay unchanged.
QList<QWidget*> ShownChildren::shown() const {
    QList<QWidget*> out;
    for (QObject* object : widget()->children()) {
        if (!object->isWidgetType()) continue;
        auto* child = static_cast<QWidget*>(object);
        // Child windows such as dialogs are not part of the container's surface. isHidden looks at
        // the child itself, so a hidden ancestor alone does not drop it.
        if (!child->isWindow() && !child->isHidden() && !isDecorative(child)) out.append(child);
    }
    return out;
}

int ShownChildren::childCount() const {
    return int(shown().size());
}

QAccessibleInterface* ShownChildren::child(int index) const {
    const QList<QWidget*> children = shown();
    // An index can outlive the list it was taken from, for instance after a control was hidden.
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ShownChildren::indexOfChild(const QAccessibleInterface* child) const {
    // The object is null once its widget is destroyed. A child that is filtered out also ends up
    // as -1, through indexOf.
    if (child == nullptr || !child->object() || !child->object()->isWidgetType()) return -1;
    return int(shown().indexOf(static_cast<QWidget*>(child->object())));
}

} // namespace widgets
