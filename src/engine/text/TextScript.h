// The writing systems the text engine tells apart, and the few Unicode character properties that
// layout needs beyond bidi and line breaking: which script a character belongs to (so each run is
// shaped with the right font and shaping rules), which characters extend the one before them (so a
// word broken by force never splits a letter from its accents or an Indic conjunct), and which
// script and direction each interface language is written in. Pure functions over small tables.
#pragma once

#include <string_view>

enum class TextScript {
    Common,     // digits, punctuation, spaces: take the script of their neighbours
    Inherited,  // combining marks, joiners: take the script of the character before
    Latin,
    Greek,
    Cyrillic,
    Hebrew,
    Arabic,
    Devanagari,
    Bengali,
    Thai,
    Han,     // Chinese characters and Japanese kana, drawn by one CJK face per language
    Hangul,  // Korean syllables and jamo
    Other,   // any other script: drawn by whatever font covers it
};

// The script `cp` is written in (Common or Inherited for characters shared by many scripts).
TextScript ScriptOf(char32_t cp);

// ISO 15924 tag of `script` as shapers expect it ("Latn", "Arab", "Hani", ...).
const char* ScriptTag(TextScript script);

// The script the interface language `language` is mostly written in (Latin when unknown).
TextScript LanguageScript(std::string_view language);

// Whether `language` is written right to left.
bool IsRightToLeftLanguage(std::string_view language);

// Whether `cp` belongs to the character before it when a word must be broken inside: combining
// marks, Indic vowel signs, joiners, variation selectors.
bool ExtendsCluster(char32_t cp);

// Whether `cp` is an Indic virama, which binds the next consonant into one conjunct.
bool IsVirama(char32_t cp);

// Whether `cp` is drawn as nothing by every font (joiners, bidi marks, variation selectors, soft
// hyphens), so no font needs to have it.
bool IsDefaultIgnorable(char32_t cp);

// Whether `cp` is a space a line may end on without it being drawn.
bool IsCollapsibleSpace(char32_t cp);
