#pragma once

#include <QString>

// The pinyin code is the short search key of a catalogue name: one letter per Chinese
// character (the initial of its first reading), every other character kept as typed.
namespace PinyinCode {

// Upper-case code of `text`: 总蛋白 → "ZDB", "复制的 总蛋白" → "FZD ZDB", 安全液 → "安QY".
// Thread-safe.
QString of(const QString& text);

} // namespace PinyinCode
