#pragma once

#include "core/app/message.h"

#include <QString>

#include <optional>

// The one door to modal dialogs. Windows receive a Prompt; tests pass a scripted one that
// records every message and answers from a queue.
class Prompt {
public:
    enum class InputKind { Text, Masked, Decimal, Integer };

    struct InputRequest {
        QString title;
        QString label;
        QString initial;
        InputKind kind = InputKind::Text;
    };

    virtual ~Prompt() = default;

    // A message box; an empty title shows "信息：". Returns the button pressed.
    virtual MessageAnswer show(const Message& message) = 0;
    // The text entered, or nothing when the user cancelled.
    virtual std::optional<QString> input(const InputRequest& request) = 0;
    // A chosen path, or an empty text when the user cancelled.
    virtual QString openFile(const QString& title, const QString& filter,
                             const QString& folder) = 0;
    virtual QString saveFile(const QString& title, const QString& filter,
                             const QString& folder) = 0;
    virtual QString chooseFolder(const QString& label) = 0;
    virtual void setBusy(bool busy) = 0;

    MessageAnswer show(const QString& text, MessageIcon icon = MessageIcon::None,
                       const QString& title = {}, MessageButtons buttons = MessageButtons::Ok) {
        return show(Message{text, icon, title, buttons});
    }
};

// Shows the busy cursor for the lifetime of the guard.
class BusyCursor {
public:
    explicit BusyCursor(Prompt& prompt) : prompt_(prompt) { prompt_.setBusy(true); }
    ~BusyCursor() { prompt_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Prompt& prompt_;
};
