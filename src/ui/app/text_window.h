#pragma once

#include <QDialog>

// The fixed text windows of the settings menu: version notes and frequent questions.
class TextWindow : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Version, Questions };
    explicit TextWindow(Kind kind, QWidget* parent = nullptr);
};
