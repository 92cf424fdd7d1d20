#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include "forms/ui/form_widget.h"

namespace formtest {

/// The child of that object name; fails the test when there is none.
template <typename T>
T* child(const QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

/// Shows the form as the main window's work area would, active, so that focus moves.
inline void showActive(QWidget& form)
{
    form.resize(1100, 820);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // An X server without a window manager may not activate it; focus moves all the same.
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
}

/// Types into a box as a user does: focus in, replace what it holds, focus out.
inline void typeInto(QWidget* box, const QString& text, QWidget* next)
{
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

/// When CA_FORMS_SNAPSHOT_DIR is set, saves a picture of each page of the form there.
inline void snapshot(forms::ui::FormWidget& form, const QString& name)
{
    const QString dir = qEnvironmentVariable("CA_FORMS_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    const int shown = form.currentPage();
    for (int page = 0; page < form.pageCount(); ++page) {
        form.selectPage(page);
        QApplication::processEvents();
        form.grab().save(QDir(dir).filePath(QStringLiteral("%1_page%2.png").arg(name).arg(page + 1)));
    }
    form.selectPage(shown);
}

} // namespace formtest
