#pragma once
// Plugins window: the script library and the four plugins, each with its installed and its
// online version and a Download button; the all-plugins pack; Rescan, Close and Top.

#include "app/ui/tool_window.h"
#include "app/version.h"
#include "platform/stopped_batches.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class TForm34 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm34(QWidget* parent = nullptr);

    // The pack's install folder below the program folder, ending with '/'; empty for any
    // other number.
    static QString GetPluginName(int Plugin);
    static QString GetPluginPath(int Plugin);
    // Unpacks an archive into a folder in this process (see vx::unpackArchive), on a thread
    // of its own behind a modal progress window whose Cancel stops it; returns when it has
    // ended. False when anything failed, was left out or was cancelled, with the reason in
    // the interface language.
    static bool Un7zip(const QString& InPathFile, const QString& OutDest, QString* Reason = nullptr);
    // Says, once the main window's start-up sequence has run, which unpackings stopped half way
    // by an earlier run the start undid, and which it could not (nothing when there were none).
    static void TellStoppedUnpacks(const QList<vx::StoppedBatch>& Stopped);

    void FormShow();      // also Rescan: installed versions now, online ones as they arrive
    void ButtonClick(int Plugin);  // Download of pack 0..4
    void Button6Click();  // all plugins
    void BitBtn1Click();  // Close
    void BitBtn2Click();  // Rescan
    void CheckBox7Change();

    // Online versions of the last showing (0.0.0 until read, or when the read failed).
    std::array<vx::TVersion, 5> Online;
    // Answers still awaited for the current showing.
    int Waiting = 0;

    QLabel* Label1 = nullptr;  // library name
    QLabel* Label2 = nullptr;  // Installed
    QLabel* Label3 = nullptr;  // Available
    QLabel* Label4 = nullptr;  // Plugins:
    QLabel* Label11 = nullptr; // Top
    QLabel* Label20 = nullptr; // All Plugins Pack
    std::array<QLabel*, 5> NameLabels{};       // Label1, Label5 .. Label8
    std::array<QLabel*, 5> InstalledLabels{};  // Label9, Label10, Label12, Label13, Label14
    std::array<QLabel*, 5> OnlineLabels{};     // Label15 .. Label19
    std::array<QPushButton*, 5> DownloadButtons{};  // Button1 .. Button5
    QPushButton* Button6 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QCheckBox* CheckBox7 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The window as large as its texts, with room in the online column for every answer.
    void FitWindow();
    void ShowOnlineVersion(int Plugin);
    void UpdateDownloadButton(int Plugin);
    // The online column of a row: "..." while the answer is awaited, the version read, or
    // that the check failed.
    QString OnlineText(int Plugin) const;
    int generation_ = 0;
    std::array<bool, 5> answered_{};
};
