/*
 * Connects the two buttons of a movement page to the shared report preview and export. Each click
 * reads the number afresh, trims it and passes it on with the rows now in the panel's list; only
 * printing also needs a date.
 */
#include "ui/stock/document_output.h"

#include "ui/reports/report_export.h"
#include "ui/reports/report_preview.h"
#include "ui/stock/document_panel.h"

#include <QPushButton>

// The owner is the QObject parent and deletes this object. The panel is only borrowed and must
// live as long as the buttons can be clicked.
DocumentOutput::DocumentOutput(MovementKind kind, AppContext& app, Prompt& prompt,
                               DocumentPanel* panel, QPushButton* printButton,
                               QPushButton* exportButton, std::function<QString()> number,
                               std::function<QDate()> date, QWidget* owner)
    : QObject(owner), kind_(kind), app_(app), prompt_(prompt), panel_(panel),
      number_(std::move(number)), date_(std::move(date)), owner_(owner) {
    connect(printButton, &QPushButton::clicked, this, &DocumentOutput::print);
    connect(exportButton, &QPushButton::clicked, this, &DocumentOutput::exportList);
}

QDate DocumentOutput::documentDate(const QString& number) const {
    const QDate inNumber = DocumentNumbers::documentDate(number);
    return inNumber.isValid() ? inNumber : date_();
}

void DocumentOutput::print() {
    // Trimmed first, so the title and the date lookup see the same number.
    const QString number = number_().trimmed();
    ReportPreview::printDocument(app_, prompt_, kind_, *panel_->list(), number,
                                 documentDate(number), owner_);
}

void DocumentOutput::exportList() {
    ReportExport::exportDocument(app_, prompt_, kind_, *panel_->list(), number_().trimmed(),
                                 owner_);
}
