/*
 * Plays the user in tests: messages and input requests are recorded first and then answered from
 * queues in the order the test filled them.
 */
#include "scripted_prompt.h"

MessageAnswer ScriptedPrompt::show(const Message& message) {
    messages.append(message);
    // A queued answer is returned as it is, without comparing it with the buttons shown.
    if (!answers.isEmpty())
        return answers.dequeue();
    switch (message.buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

std::optional<QString> ScriptedPrompt::input(const InputRequest& request) {
    inputRequests.append(request);
    // A queued nullopt cancels too, so a test can cancel one input and answer the next.
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}

QString ScriptedPrompt::openFile(const QString&, const QString&, const QString&) {
    // The three file dialogs share one queue, so paths must be queued in the order the dialogs
    // open.
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompt::saveFile(const QString&, const QString&, const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompt::chooseFolder(const QString&) {
    return files.isEmpty() ? QString() : files.dequeue();
}

QStringList ScriptedPrompt::texts() const {
    QStringList list;
    for (const Message& m : messages)
        list.append(m.text);
    return list;
}
