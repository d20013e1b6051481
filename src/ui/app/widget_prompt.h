#pragma once

#include "ui/app/prompt.h"

// The Prompt of the running program: Qt's message boxes and dialogs, owned by the window
// that is active when they open.
class WidgetPrompt final : public Prompt {
public:
    using Prompt::show;
    MessageAnswer show(const Message& message) override;
    std::optional<QString> input(const InputRequest& request) override;
    QString openFile(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& title, const QString& filter, const QString& folder) override;
    QString chooseFolder(const QString& label) override;
    void setBusy(bool busy) override;
};
