// Script faults: an OK box over the main window; the script then goes on.
#pragma once

#include "app/common.h"

namespace zel {

// Captions of the script engine's boxes.
inline constexpr const char kCapDebug[] = "デバッグ";
inline constexpr const char kCapError[] = "エラー";
inline constexpr const char kCapScript[] = "スクリプトエラー";
inline constexpr const char kCapSyntax[] = "文法エラー";
inline constexpr const char kCapZeroDiv[] = "ゼロ除算エラー";
inline constexpr const char kCapMacro[] = "マクロ名設定エラー";
inline constexpr const char kCapToken[] = "トークン取得エラー";
inline constexpr const char kCapString[] = "文字列取得エラー";
inline constexpr const char kCapNumber[] = "数値取得エラー";
inline constexpr const char kCapIndex[] = "インデクス検索エラー";
inline constexpr const char kCapBadText[] = "表示文字列が不正です";
inline constexpr const char kCapBadChar[] = "表示文字列が不正です。";

// Shows text with caption and an OK button; returns the answer.
int ScriptFault(const char* caption, const char* text);
// The same with a printf-style text (any length).
int ScriptFaultF(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace zel
