#pragma once

#include "ui/app/prompt.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Records every message and dialog and answers from queues. A message with an unqueued
// answer gets the affirmative button (Ok or Yes); an input or a file dialog with nothing
// queued is cancelled.
class ScriptedPrompt final : public Prompt {
public:
    using Prompt::show;
    MessageAnswer show(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder) override;
    QString chooseFolder(const QString& label) override;
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    QQueue<MessageAnswer> answers;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> files; // for openFile, saveFile and chooseFolder

    QList<Message> messages;
    QList<InputRequest> inputRequests;
    int busyDepth = 0;

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() {
        messages.clear();
        inputRequests.clear();
    }
};
