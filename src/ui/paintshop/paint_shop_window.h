#pragma once

#include "desktop.h"
#include "program_folder.h"
#include "settings_files.h"

#include <QString>
#include <QWidget>

#include "colour_catalogue.h"
#include "paint_job.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {

// The paint shop: a vehicle, two colour slots with their shades, the variants
// built so far, and the commands that add a variant or apply the paint job. No
// Q_OBJECT, as for the welcome window.
class форма_покраски final : public QWidget {
  public:
    enum class LoadOutcome { Loaded, ProgramEnded };

    форма_покраски(Desktop& desktop, QString programFolder, QWidget* parent = nullptr);

    // Fills the lists for the game the welcome window's options name. Ends the
    // program when that game's vehicle list is missing.
    LoadOutcome Load(const files::GameChoice& welcomeOptions);
    // The colour file and the game folder, handed over by the welcome window.
    void setPaths(const QString& colourFile, const QString& gameFolder);
    void showCentred();

  private:
    void Combo1_Click();
    bool LoadCarlistVC();
    bool LoadCarlistGTA3();
    bool LoadCarlist(files::Game game);
    void кнопка_отменить_Click();
    void ConfirmCloseShop();
    void FillColourList();
    void кнопка_применить_Click();
    void кнопка_след_раскраска_Click();
    void комбо_оттенки1_Click();
    void комбо_оттенки2_Click();
    void комбо_цвет1_Click();
    void FillShadeList1(core::ShadeRange range);
    void ApplyBasicColour();
    void комбо_цвет2_Click();
    void FillShadeList2(core::ShadeRange range);

    // Both colour lists' Click: the slot's controls, then its shade-list filler.
    void ColourPicked(QComboBox* colourList, QLineEdit* colourBox, QComboBox* shadeList,
                      void (форма_покраски::*fillShadeList)(core::ShadeRange));
    bool ValidateVariant();
    void AddVariant();
    void FillShadeList(QLineEdit* colourBox, QComboBox* shadeList, core::ShadeRange range);

    Desktop& m_desktop;
    const QString m_programFolder;

    QComboBox* active_colour_list = nullptr;
    QLineEdit* active_colour_box = nullptr;
    QComboBox* active_shade_list = nullptr;
    qint16 variant_number = 0;
    QString paint_job_vehicle;
    // What метка_что_выходит shows, kept as built: read back from the text box, a
    // no-break space in a vehicle name would come back as a plain one.
    QString m_summary = QString::fromUtf16(core::kNoVariantYet);

    QLabel* картинка_лого_покраска;
    QComboBox* Combo1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QComboBox* комбо_цвет1;
    QComboBox* комбо_цвет2;
    QComboBox* комбо_оттенки1;
    QComboBox* комбо_оттенки2;
    QLabel* Label4;
    QPlainTextEdit* метка_что_выходит;
    QWidget* Line1;
    QWidget* Line2;
    QPushButton* кнопка_отменить;
    QPushButton* кнопка_применить;
    QPushButton* кнопка_след_раскраска;

    // The working store: never shown, never reached by the keyboard.
    QFrame* рамка_невидимка;
    QLineEdit* txt_rezultat;
    QLineEdit* txt_car;
    QLineEdit* тхт_цвет1;
    QLineEdit* тхт_цвет2;
    QLineEdit* txt_path_to_file;
    QLineEdit* txt_path_to_GTA;
};

}  // namespace ui
