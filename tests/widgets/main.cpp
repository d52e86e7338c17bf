// SPDX-FileCopyrightText: 2026 The Vellacor developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QTest>

// Runs the drawn, button and list box suites in turn under one QApplication and sums their
// results, so zero means that all three passed.
int runDrawnTests(int argc, char** argv);
int runButtonTests(int argc, char** argv);
int runListBoxTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failures = 0;
    failures += runDrawnTests(argc, argv);
    failures += runButtonTests(argc, argv);
    failures += runListBoxTests(argc, argv);
    return failures;
}
