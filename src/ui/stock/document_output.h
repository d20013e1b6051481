#pragma once

#include "core/stock/document_numbers.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

struct AppContext;
class DocumentPanel;
class Prompt;
class QPushButton;

// The print and export buttons of a movement page: the lines of its document list under a
// title with the document's number and date, through the shared report preview and export.
class DocumentOutput : public QObject {
    Q_OBJECT
public:
    // `number` and `date` read the page's number and date boxes at the moment of the click.
    DocumentOutput(MovementKind kind, AppContext& app, Prompt& prompt, DocumentPanel* panel,
                   QPushButton* printButton, QPushButton* exportButton,
                   std::function<QString()> number, std::function<QDate()> date, QWidget* owner);

    void print();
    void exportList();

private:
    // The date in the number when it holds one, so a document picked from the tree prints
    // its own day; else the page's date.
    QDate documentDate(const QString& number) const;

    MovementKind kind_;
    AppContext& app_;
    Prompt& prompt_;
    DocumentPanel* panel_;
    std::function<QString()> number_;
    std::function<QDate()> date_;
    QWidget* owner_;
};
