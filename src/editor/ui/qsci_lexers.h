#pragma once
// QScintilla's lexer headers, included with the plain Qt keywords they use (the project
// switches those keywords off).

#ifndef signals
#define signals Q_SIGNALS
#define VX_LEXERS_UNDEF_SIGNALS
#endif
#ifndef slots
#define slots Q_SLOTS
#define VX_LEXERS_UNDEF_SLOTS
#endif
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertex.h>
#include <Qsci/qscilexerxml.h>
#ifdef VX_LEXERS_UNDEF_SIGNALS
#undef signals
#undef VX_LEXERS_UNDEF_SIGNALS
#endif
#ifdef VX_LEXERS_UNDEF_SLOTS
#undef slots
#undef VX_LEXERS_UNDEF_SLOTS
#endif
