#pragma once
// The program's dark look: Fusion style with a dark palette.

class QApplication;

void ApplyDarkTheme(QApplication& app);
