#pragma once
// Highlighting and auto-completion modes of the tabs: the two Settings submenus, the choice
// of a tab's modes from its file name, and the one completion popup that follows the
// active tab when its completion mode is on.

#include <QObject>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class TCodeEditor;
class TCompletionPopup;

class THighlighterMenus : public QObject {
    Q_OBJECT
public:
    // `window` holds (or gets) the menus; `lang` gives language lines; `activeIndex` the
    // active tab's index (-1 without tabs).
    THighlighterMenus(QMainWindow* window, std::function<QString(int)> lang, std::function<int()> activeIndex);

    void HighlighterOnStart();
    void Highlighter();
    void ChooseHighlighter(int Highlight, int AutoC);
    void ClearMenuHighlighter();
    void ClearMenuAutoCompletor();
    void SetHighlighterOfActiveTab(int Highlight);  // a Syntax Highlighter item
    void SetAutoCompletorOfActiveTab(int AutoC);    // an Auto Completor item
    void SetAllHighlighters();                      // the stock theme, once per start

    QAction* HighlighterMenuItem(int Highlight) const;
    QMenu* MenuItem78 = nullptr;   // Settings > Syntax Highlighter
    QMenu* MenuItem96 = nullptr;   // Settings > Auto Completor
    QAction* MenuItem97 = nullptr;
    QAction* MenuItem98 = nullptr;
    TCompletionPopup* SynCompletion1 = nullptr;

Q_SIGNALS:
    // A highlighter item was chosen (index) / an auto-completion item (mode).
    void highlighterChosen(int Highlight);
    void autoCompletorChosen(int AutoC);

private:
    void createMenus();

    QMainWindow* window_;
    std::function<QString(int)> lang_;
    std::function<int()> activeIndex_;
};
