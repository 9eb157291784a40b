#pragma once

#include "desktop.h"

namespace ui {

// The real desktop: Qt's message boxes, the platform's folder picker, exit.
class SystemDesktop final : public Desktop {
  public:
    BoxAnswer showMessage(QWidget* owner, const Message& message) override;
    std::optional<QString> pickFolder(WId owner, const QString& prompt) override;
    [[noreturn]] void endProgramNow() override;
};

}  // namespace ui
