#pragma once

#include "desktop.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

inline constexpr char16_t kNoGameFolder[] = u"ПУТЬ К КАТАЛОГУ ИГРЫ НЕ ВЫБРАН";

// The welcome window: which game, where its folder is, and the hand-off to the
// paint shop. No Q_OBJECT: moc cannot read the Cyrillic names, and the window
// connects through member-function pointers only.
class форма_Привет final : public QWidget {
  public:
    форма_Привет(Desktop& desktop, QString programFolder, QWidget* parent = nullptr);

    // Shows the folder picker; the confirmed folder, or on cancel the last one.
    QString BrowseForFolder(WId hwndOwner, const QString& sPrompt);

    // Restores the game choice and that game's folder; runs once, before showing.
    void Load();
    // Centred on the screen, the focus on "Продолжить >".
    void showCentred();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Unload();
    void кнопка_выбери_путь_к_карколсу_Click();
    void кнопка_выход_Click();
    void кнопка_продолжить_Click();
    void оптион_вайс_сити_Click();
    void LoadGamePath(const QString& gameFolderFile);
    void оптион_гта_3_Click();

    // An option's Click is its being selected by the user: a click on the option
    // already pressed changes nothing.
    void connectOption(QPushButton* option, void (форма_Привет::*handler)());

    Desktop& m_desktop;
    const QString m_programFolder;
    QString path_to_game;

    QLabel* картинка_лого;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* txt_path_to_file_privet;
    QPushButton* кнопка_выбери_путь_к_карколсу;
    QPushButton* оптион_вайс_сити;
    QPushButton* оптион_гта_3;
    QButtonGroup* m_games;
    QWidget* Line1;
    QWidget* Line2;
    QPushButton* кнопка_выход;
    QPushButton* кнопка_продолжить;
};

}  // namespace ui
