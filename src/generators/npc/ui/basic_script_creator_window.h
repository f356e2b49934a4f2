#pragma once
// Basic Script Creator window: sets up the script folder of a new mod. It unpacks the basic
// scripts of the chosen game, kind and language from the script library into a folder the
// user picks, and can add the script packet, which copies two files into the unpacked tree
// and patches four of its scripts. Each step shows in the report line.

#include "app/ui/tool_window.h"

#include <array>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TForm24 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);

    int ScriptsType = 17;  // 1..20, see generators/npc/basic_scripts.h

    // The archive of the chosen type.
    QString GetPathOfArchive() const;
    // The folder chosen last (empty before the first install).
    const QString& Destination() const { return destination_; }

    // --- handlers ---
    void BitBtn1Click();  // close
    void BitBtn2Click();  // install
    void BitBtn3Click();  // show the folder
    void CheckBox1Change();
    void CheckBox2Change();
    void Label15Click();
    void Label18Click();  // the packet's read-me
    void Label19Click();  // the packet's web page
    void RadioButtonChange(int Type);

    // --- controls ---
    std::array<QRadioButton*, 20> RadioButtons{};  // RadioButton1 ... RadioButton20
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // top
    QCheckBox* CheckBox2 = nullptr;  // the script packet
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;  // the report line
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeReport(const QString& What);
    bool installPacket();

    QString destination_;
    QString packetNote_;  // what the packet left as it was
};
