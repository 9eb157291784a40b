/*
 * Finds windows by object name and works controls with simulated mouse clicks, refusing a control
 * the user could not use. A failed ASSERT here returns from the helper only, so the calling test
 * runs on after it.
 */
#include "widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

namespace test {

QWidget* topLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name) {
            return widget;
        }
    }
    return nullptr;
}

void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled())
        << "cannot click " << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

void pick(QComboBox* list, const QString& text) {
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString() << " is disabled";
    const int row = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(row, 0) << "no item \"" << text.toStdString() << "\" in "
                      << list->objectName().toStdString();
    list->showPopup();
    // The popup lays out its items on the next pass of the event loop; before
    // that, scrolling to an item far down the list misses it.
    QCoreApplication::processEvents();
    QAbstractItemView* view = list->view();
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A click outside the viewport would miss the row, so the failure is reported here with the
    // item's name.
    ASSERT_TRUE(view->viewport()->rect().contains(at))
        << "item \"" << text.toStdString() << "\" not shown in the popup";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(list->currentIndex(), row);
}

QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->itemText(i));
    }
    return texts;
}

void settle() {
    // processEvents alone can leave deleteLater requests pending when no event loop is running, as
    // in a test body, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace test
