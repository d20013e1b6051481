#pragma once

#include <QString>

// A modal message as a rule wants it shown: services return these, the Prompt shows them.
enum class MessageIcon { None, Information, Exclamation, Question, Stop };

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };

enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    MessageIcon icon = MessageIcon::None;
    QString title; // empty: the toolkit's default title
    MessageButtons buttons = MessageButtons::Ok;
};

namespace Titles {
inline const QString friendlyFullWidth = QStringLiteral("Quorvex软件友情提示：");
inline const QString friendlyAscii = QStringLiteral("Quorvex软件友情提示:");
inline const QString friendlyPlain = QStringLiteral("Quorvex软件友情提示");
inline const QString friendlyShort = QStringLiteral("Quorvex友情提示");
inline const QString studio = QStringLiteral("Quorvex软件工作室");
inline const QString success = QStringLiteral("成功");
inline const QString failure = QStringLiteral("失败");
inline const QString deletion = QStringLiteral("删除提示");
inline const QString question = QStringLiteral("询问");
inline const QString backup = QStringLiteral("数据备份友情提示:");
inline const QString defaultTitle = QStringLiteral("信息：");
} // namespace Titles

// The outcome of an action that writes: whether it took effect and what the user is told.
struct Outcome {
    bool ok = false;
    Message message;

    static Outcome success(Message m) { return {true, std::move(m)}; }
    static Outcome refused(Message m) { return {false, std::move(m)}; }
};
