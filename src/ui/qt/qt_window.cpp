#include "qt_window.h"

#include "colour_views.h"
#include "layout.h"
#include "picture_view.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>
#include <vector>

namespace ui {

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

QString qt(const char* text) {
    return QString::fromUtf8(text);
}

// Made in its window from the start: a list styled before it has a parent keeps
// the application's font instead of the window's.
QComboBox* makeList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    // A drop-down below its box with eight rows, as desktop lists open, rather
    // than a menu over the whole screen.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    list->setMaxVisibleItems(8);
    list->setIconSize(kSwatchSize);
    return list;
}

void syncList(QComboBox* list, const wizard::ControlState& state) {
    const QSignalBlocker blocker(list);
    // Most changes add items at the end; anything else builds the list anew.
    bool prefix = static_cast<std::size_t>(list->count()) <= state.items.size();
    for (int i = 0; prefix && i < list->count(); ++i) {
        prefix = list->itemText(i) == qt(state.items[static_cast<std::size_t>(i)]);
    }
    if (!prefix) {
        list->clear();
    }
    QStringList added;
    for (std::size_t i = static_cast<std::size_t>(list->count()); i < state.items.size(); ++i) {
        added.append(qt(state.items[i]));
    }
    if (!added.isEmpty()) {
        list->addItems(added);
    }
    // The palette's swatches; the texts stay as they are.
    for (int i = 0; i < list->count(); ++i) {
        const auto row = static_cast<std::size_t>(i);
        list->setItemIcon(i,
                          row < state.swatches.size() ? swatchIcon(state.swatches[row]) : QIcon());
    }
    // Qt selects the first item added to an empty list; the wizard's lists
    // start with nothing picked.
    list->setCurrentIndex(state.selected);
}

}  // namespace

QtWindow::QtWindow(std::unique_ptr<wizard::Window> window) : m_window(std::move(window)) {
    const wizard::WindowTable& def = m_window->table();
    setObjectName(qt(def.name));
    setAttribute(Qt::WA_DeleteOnClose);
    setUpFixedWindow(this, qt(def.title), def.width, def.height);

    for (const wizard::ControlRow& row : def.controls) {
        QWidget* parent = this;
        if (row.frame != nullptr) {
            parent = m_widgets.at(row.frame);
        }
        QWidget* widget = build(row, parent);
        widget->setObjectName(qt(row.name));
        widget->setGeometry(pixelRect(row.box));
        if (row.kind != wizard::Kind::Line && row.kind != wizard::Kind::Frame) {
            widget->setToolTip(qt(row.tooltip));
        }
        m_widgets.emplace(row.name, widget);
    }
    for (std::size_t row = 0; row < def.controls.size(); ++row) {
        syncRow(row);
    }
    // The pictures are drawn at their size in the screen's pixels.
    for (const wizard::ControlRow& row : def.controls) {
        if (row.kind == wizard::Kind::VehiclePicture) {
            static_cast<PictureView*>(m_widgets.at(row.name))->tellSize();
        }
    }

    std::vector<const wizard::ControlRow*> tabbed;
    for (const wizard::ControlRow& row : def.controls) {
        if (row.tabIndex >= 0) {
            tabbed.push_back(&row);
        }
    }
    std::sort(tabbed.begin(), tabbed.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < tabbed.size(); ++i) {
        setTabOrder(m_widgets.at(tabbed[i - 1]->name), m_widgets.at(tabbed[i]->name));
    }
    fitCaptionsToBoxes(this);
}

QtWindow::~QtWindow() = default;

QWidget* QtWindow::build(const wizard::ControlRow& def, QWidget* parent) {
    const std::string name = def.name;
    switch (def.kind) {
        case wizard::Kind::Picture: {
            auto* banner = new QLabel(parent);
            banner->setPixmap(QPixmap(QStringLiteral(":/banner.jpg")));
            banner->setScaledContents(true);
            return banner;
        }
        case wizard::Kind::Label: {
            auto* label = new QLabel(qt(def.caption), parent);
            const Qt::Alignment align =
                def.align == wizard::Align::Centre
                    ? (def.font == wizard::FontRole::Greeting ? Qt::AlignCenter
                                                              : Qt::AlignHCenter | Qt::AlignTop)
                    : Qt::AlignLeft | Qt::AlignTop;
            label->setAlignment(align);
            if (def.font == wizard::FontRole::Greeting) {
                QFont greeting(QStringLiteral("Courier New"), 12, QFont::Bold);
                greeting.setStyleHint(QFont::TypeWriter);
                label->setFont(greeting);
            }
            if (def.wraps) {
                label->setWordWrap(true);
                label->setGeometry(pixelRect(def.box));
                fitParagraph(label, label->text());
            }
            return label;
        }
        case wizard::Kind::TextBox: {
            auto* box = new QLineEdit(parent);
            box->setMaxLength(std::numeric_limits<int>::max());
            if (def.frame != nullptr) {
                box->setFocusPolicy(Qt::NoFocus);
            }
            connect(box, &QLineEdit::textEdited, this, [this, name](const QString& text) {
                m_window->edit(name, text.toStdString());
            });
            return box;
        }
        case wizard::Kind::Button:
        case wizard::Kind::Option: {
            auto* button = new CommandButton(qt(def.caption), parent);
            button->setAutoDefault(false);
            if (def.kind == wizard::Kind::Option) {
                button->setCheckable(true);
                if (m_options == nullptr) {
                    m_options = new QButtonGroup(this);
                }
                m_options->addButton(button);
            }
            connect(button, &QPushButton::clicked, this, [this, name] {
                m_window->click(name);
                // A press on the option already selected changes nothing, and
                // Qt must not have it otherwise.
                if (m_window->isOpen()) {
                    sync(name);
                }
            });
            return button;
        }
        case wizard::Kind::List: {
            QComboBox* list = makeList(parent);
            // A list's Click is a pick by the user, with the mouse or the keyboard.
            connect(list, &QComboBox::activated, this,
                    [this, name](int row) { m_window->pick(name, row); });
            return list;
        }
        case wizard::Kind::Summary: {
            auto* summary = new QPlainTextEdit(parent);
            summary->setReadOnly(true);
            summary->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                             Qt::TextSelectableByKeyboard);
            summary->setFocusPolicy(Qt::StrongFocus);
            summary->setTabChangesFocus(true);
            summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return summary;
        }
        case wizard::Kind::Line: {
            auto* line = new QWidget(parent);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, lineColour(this, def.lineColour));
            line->setPalette(palette);
            line->setAutoFillBackground(true);
            return line;
        }
        case wizard::Kind::Frame: {
            auto* frame = new QFrame(parent);
            frame->setFrameShape(QFrame::NoFrame);
            return frame;
        }
        case wizard::Kind::ColourChips: {
            auto* chips = new ColourChips(parent);
            chips->onPress = [this, name](std::size_t chip) { m_window->pressChip(name, chip); };
            return chips;
        }
        case wizard::Kind::VehiclePicture:
            return new PictureView(parent, *m_window, name);
    }
    return new QWidget(parent);
}

void QtWindow::sync(std::string_view control) {
    const auto& rows = m_window->table().controls;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (control == rows[row].name) {
            syncRow(row);
            return;
        }
    }
}

void QtWindow::syncRow(std::size_t row) {
    const wizard::ControlRow& def = m_window->table().controls[row];
    const wizard::ControlState& state = m_window->state(row);
    QWidget* widget = m_widgets.at(def.name);
    widget->setEnabled(state.enabled);
    // Shown again only once the wizard hid it: every other widget shows with
    // its window, or stays within its hidden frame.
    if (!state.visible) {
        widget->hide();
    } else if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
        widget->show();
    }
    switch (def.kind) {
        case wizard::Kind::TextBox: {
            auto* box = static_cast<QLineEdit*>(widget);
            if (box->text() != qt(state.text)) {
                const QSignalBlocker blocker(box);
                box->setText(qt(state.text));
            }
            break;
        }
        case wizard::Kind::Option: {
            // Both options off is a state the wizard may restore, which an
            // exclusive group does not allow by itself.
            auto* option = static_cast<QPushButton*>(widget);
            const QSignalBlocker blocker(option);
            m_options->setExclusive(false);
            option->setChecked(state.checked);
            m_options->setExclusive(true);
            break;
        }
        case wizard::Kind::List:
            syncList(static_cast<QComboBox*>(widget), state);
            break;
        case wizard::Kind::Summary: {
            auto* summary = static_cast<QPlainTextEdit*>(widget);
            if (summary->toPlainText() != qt(state.text)) {
                summary->setPlainText(qt(state.text));
            }
            break;
        }
        case wizard::Kind::ColourChips:
            static_cast<ColourChips*>(widget)->setChips(state.chips);
            break;
        case wizard::Kind::VehiclePicture:
            static_cast<PictureView*>(widget)->sync(state);
            break;
        default:
            break;
    }
}

void QtWindow::showCentred() {
    centreOnScreen(this);
    show();
    m_widgets.at(m_window->table().focus)->setFocus();
}

void QtWindow::closeFromWizard() {
    if (!m_closing) {
        m_closing = true;
        close();
    }
}

void QtWindow::closeEvent(QCloseEvent* event) {
    if (!m_closing) {
        // The title bar's close box: the wizard runs its closing step.
        m_closing = true;
        m_window->closeByUser();
    }
    event->accept();
}

}  // namespace ui
