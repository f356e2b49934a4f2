#pragma once
// The editor component's headers use Qt's plain keywords, which this project switches off;
// include them through this header.

#ifndef signals
#define signals Q_SIGNALS
#define VX_UNDEF_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define VX_UNDEF_SLOTS
#endif

#include <Qsci/qsciscintilla.h>

#ifdef VX_UNDEF_SIGNALS
#undef signals
#undef VX_UNDEF_SIGNALS
#endif
#ifdef VX_UNDEF_SLOTS
#undef slots
#undef VX_UNDEF_SLOTS
#endif
