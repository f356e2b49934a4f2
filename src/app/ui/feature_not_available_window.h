#pragma once
// Feature Not Available: shown when a feature needs the script library or a plugin that is
// missing or too old; offers that pack's download, all plugins, or nothing.

#include "app/ui/tool_window.h"
#include "app/version.h"

class QLabel;
class QPushButton;

class TForm35 : public TToolWindow {
    Q_OBJECT
public:
    explicit TForm35(QWidget* parent = nullptr);

    void ShowMissingLibrary(int Version, int SubVersion, int SubSubVersion);
    void ShowMissingPlugin(int SubType, int Version, int SubVersion, int SubSubVersion);
    // Kind 0: the library (no all-plugins offer), 1: a plugin. Fills the window and shows it
    // modally; the pack's online version fills the download button when it arrives.
    void ShowMissing(int Kind, int SubType, int Version, int SubVersion, int SubSubVersion);

    void Button1Click();  // this pack
    void Button2Click();  // all plugins
    void Button3Click();  // nothing

    // The pack offered and its online version (0.0.0 while unknown).
    int PluginDownload = 0;
    vx::TVersion VersionToBeDown;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

private:
    void SetButton1Text();
    int request_ = 0;
};
