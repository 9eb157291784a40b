#pragma once

#include "window.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class QButtonGroup;

namespace ui {

// One wizard window drawn in Qt widgets, built from its control table. It holds
// no behaviour: the user's doings go to the wizard, the wizard's state comes
// back through sync(). No Q_OBJECT: moc cannot read the Cyrillic names of the
// tables, so everything connects through member-function pointers and lambdas.
class QtWindow final : public QWidget {
  public:
    explicit QtWindow(std::unique_ptr<wizard::Window> window);
    ~QtWindow() override;

    wizard::Window& window() { return *m_window; }
    // Draws the control's state as the wizard has it now.
    void sync(std::string_view control);
    // Centred on the screen, the focus where the table puts it.
    void showCentred();
    // The wizard has closed the window: go without asking it again.
    void closeFromWizard();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* build(const wizard::ControlRow& def, QWidget* parent);
    void syncRow(std::size_t row);

    std::unique_ptr<wizard::Window> m_window;
    std::map<std::string, QWidget*, std::less<>> m_widgets;
    QButtonGroup* m_options = nullptr;
    bool m_closing = false;
};

}  // namespace ui
