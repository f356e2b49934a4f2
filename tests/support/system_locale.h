#pragma once
// Stands in for the system's code pages while it lives, so that a test does not depend on the
// locale it runs in; the code pages before it come back at its end.

#include "platform/system_code_page.h"

#include <QString>

class SystemLocaleForTest {
public:
    explicit SystemLocaleForTest(const char* locale) : previous_(vx::systemCodePages())
    {
        vx::overrideSystemCodePagesForTests(vx::codePagesOfLocale(QString::fromLatin1(locale)));
    }
    ~SystemLocaleForTest() { vx::overrideSystemCodePagesForTests(previous_); }
    SystemLocaleForTest(const SystemLocaleForTest&) = delete;
    SystemLocaleForTest& operator=(const SystemLocaleForTest&) = delete;

private:
    vx::SystemCodePages previous_;
};
