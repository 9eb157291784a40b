#include "widgets.h"

#include "qt_desktop.h"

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
    // Open the list, move to the item and take it with Enter. (A mouse release
    // right after the list opens is ignored by Qt, as a double click would be.)
    list->showPopup();
    QAbstractItemView* view = list->view();
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    view->setCurrentIndex(index);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(list->currentIndex(), row);
    ASSERT_FALSE(view->isVisible()) << "the list stayed open";
}

void type(QLineEdit* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible() && box->isEnabled() && !box->isReadOnly())
        << "cannot type into " << box->objectName().toStdString();
    box->selectAll();
    if (text.isEmpty()) {
        box->del();
    } else {
        box->insert(text);
    }
    ASSERT_EQ(box->text(), text);
}

QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts.append(list->itemText(i));
    }
    return texts;
}

QStringList qtTexts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

void settle() {
    ui::waitForBackgroundWork();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace test
