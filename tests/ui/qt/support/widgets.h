#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// The window's control by its name; fails the test when there is none.
template <typename W>
W* control(const QWidget* window, const QString& name) {
    W* widget = window->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << "no control " << name.toStdString();
    return widget;
}

// The open top-level window of that name, or null.
QWidget* topLevel(const QString& name);

// As a user does it: a mouse click on the button.
void click(QAbstractButton* button);
// Opens the list and takes the item with that text, as a user does.
void pick(QComboBox* list, const QString& text);
// Puts `text` in place of the box's text as a user's paste over all of it does:
// an edit by the user, which the box reports, unlike a setText.
void type(QLineEdit* box, const QString& text);
QStringList items(const QComboBox* list);
QStringList qtTexts(const std::vector<std::string>& texts);

// Lets deferred deletions happen, as the event loop would.
void settle();

}  // namespace test
