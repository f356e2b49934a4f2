#pragma once
// What the text tool windows (Text Ex-Importer, OU Im/Exporter, OU Updater, Export Texts For
// Speakers) share: their language lines, code page and list folder, and their file messages.

#include <QByteArray>
#include <QString>

class QWidget;

// Line `line` of the language file; "L<line>" when no shell is there (a window on its own).
QString toolLang(int line);

// The system's ANSI code page, which the game's files are read and written in.
QByteArray toolCodePage();

// The folder of saved text lists (saves/texts/ in the program folder), made when missing.
QString textListsFolder();

// "<language line> <path> (<why>)": a file that could not be read or written.
QString fileFailureText(int line, const QString& path, const QString& why);

// Asks where to save `text` (starting in the text-list folder) and writes it as UTF-8; a failed
// write is said in a message. Nothing happens when the question is cancelled.
void saveTextListAs(QWidget* parent, const QString& caption, const QString& filter, const QString& text);
