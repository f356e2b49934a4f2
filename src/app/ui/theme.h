#pragma once
// The program's dark look: Fusion style with a dark palette, and check boxes whose box and
// tick stand out on every panel.

class QApplication;
class QStyle;

void ApplyDarkTheme(QApplication& app);

// The program's style (Fusion with the program's check boxes); owned by the caller.
QStyle* CreateProgramStyle();
